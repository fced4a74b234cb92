/*
 * Runs the desktop program inside the test process, with its settings and data in a temporary
 * folder and its message boxes recorded. SetUp makes sure of the application object that widgets
 * need, Start builds and initialises a program object, and Stop, which Start and TearDown both
 * call, destroys it again. The fixture runs no lasting event loop, so Start, Open and Stop pump
 * the events themselves, and Open also paints the new view before handing its frame back.
 */
#include "UiFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "DialogTestApp.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "view/ui/NivoraView.h"

void EnsureUiApp()
{
    dlgtest::App();   // one application object for the whole suite
}

QString Example(const char* name)
{
    return QDir(QStringLiteral(NIVORA_EXAMPLES)).filePath(QString::fromUtf8(name));
}

QProcessEnvironment ProgrammUmgebung(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.remove(QStringLiteral("APPDATA"));
    return env;
}

int PdfPages(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray d = f.readAll();
    // The delimiter after the name keeps the page tree node "/Type /Pages" out of the count: one
    // tree node and two page objects give 2.
    return static_cast<int>(d.count("/Type /Page\n") + d.count("/Type /Page\r") + d.count("/Type /Page ") +
                            d.count("/Type /Page/") + d.count("/Type /Page>"));
}

void UiTest::SetUp()
{
    EnsureUiApp();
    ASSERT_TRUE(dir_.isValid());
}

void UiTest::TearDown()
{
    Stop();
}

void UiTest::Start(AnwendungsOptionen optionen)
{
    Stop();
    if (optionen.einstellungsDatei.isEmpty()) optionen.einstellungsDatei = SettingsFile();
    if (optionen.appDatenOrdner.isEmpty()) optionen.appDatenOrdner = AppData();
    // The guard stays on, in a folder of this test, so that tests never meet each other.
    if (optionen.einzelInstanzOrdner.isEmpty()) optionen.einzelInstanzOrdner = GuardFolder();
    if (optionen.langDatei == QStringLiteral("lang.txt")) optionen.langDatei = TempPath(QStringLiteral("lang.txt"));
    app_ = std::make_unique<CNivoraApp>(optionen);
    // The first-load window would wait for a user: OK without changes.
    erstesLadenVerdrahtet_ = static_cast<bool>(app_->Prompts().erstesLaden);
    // Cleared only after the flag was taken from it; in the other order the flag would be false
    // for every program.
    app_->Prompts().erstesLaden = nullptr;
    app_->Prompts().anzeigen = [this](QMessageBox& box) {
        // Recorded before the hook runs, so the hook finds its own message last in the list.
        meldungen_.push_back({box.icon(), box.windowTitle(), box.text()});
        if (beiMeldung_) beiMeldung_();
    };
    ASSERT_TRUE(app_->InitInstance({}));
    ProcessEvents();
}

void UiTest::Stop()
{
    if (!app_) return;
    app_.reset();
    ProcessEvents();
}

CMainFrame& UiTest::Frame()
{
    return *app_->MainFrame();
}

CChildFrame* UiTest::Open(const QString& path)
{
    CChildFrame* frame = app_->OpenDocumentFile(path);
    ProcessEvents();
    if (frame) Paint(View(frame));
    return frame;
}

CNivoraView& UiTest::View(CChildFrame* frame)
{
    return *frame->View();
}

void UiTest::Paint(CNivoraView& view)
{
    view.viewport()->repaint();
}

void UiTest::ProcessEvents()
{
    // Handling an event may schedule a deletion and a deletion may post new events, so a single
    // round may leave work behind.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        // Closed windows are deleted once control is back in an event loop; tests have none.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
