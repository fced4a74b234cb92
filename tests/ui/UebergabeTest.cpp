// Files reaching the running program: a second start hands its files over the single-instance
// channel, files are dropped onto the main window, a processing-state file opens its
// measurement. The guard lives in a folder of its own, so a blocked settings folder does not
// stop the program. Framework dialogs speak German.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLocalSocket>
#include <QLockFile>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>

#include "UiFixture.h"
#include "ZweiterStart.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "base/Util.h"
#include "platform/qt/QtText.h"
#include "resources/Befehle.h"
#include "base/Version.h"

namespace {

using Ergebnis = CEinzelInstanz::Ergebnis;

// Creates the missing parent folders first, because QFile::open makes none. A failed ASSERT_TRUE
// leaves just this helper: the test is marked failed, but the caller goes on with its next line.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The document names of the open windows, in order.
std::vector<std::string> Titel(CMainFrame& frame)
{
    std::vector<std::string> t;
    for (CChildFrame* k : frame.Children()) t.push_back(k->Document()->dokumentName);
    return t;
}

using Namen = std::vector<std::string>;

// Lets queued work run until cond holds or a few seconds passed.
template <class F>
bool Warten(F cond)
{
    // The condition is checked before each round, so one that already holds costs no event
    // processing. The bound is 300 rounds, each spending at most about 10 ms on pending events.
    for (int i = 0; i < 300 && !cond(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents does not deliver DeferredDelete events. Without this line, objects handed
        // to deleteLater would stay alive while the test waits for them to go.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks once more, so that a condition met in the last round still counts.
    return cond();
}

TEST(EinzelInstanz, ASecondStartHandsItsFilesToTheFirst)
{
    EnsureUiApp();
    QTemporaryDir dir;
    CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    ASSERT_EQ(erste.Erwerben(), Ergebnis::Erste);
    // The spy has to exist before the second start, because the signal can already arrive while
    // ZweiterStart runs.
    QSignalSpy gerufen(&erste, &CEinzelInstanz::aktivierungGewuenscht);
    // A blank in one name and a non-ASCII letter in the other show that names cross the channel
    // whole and unchanged.
    const QStringList dateien{QStringLiteral("/a/b c.txt"), QString::fromUtf8("/d/Straße.dat.zi4")};
    EXPECT_EQ(ZweiterStart(dir.path(), dateien), Ergebnis::Uebergeben);
    // QSignalSpy::wait sees only emissions that come after the call. The count is asked first, or
    // a signal that has already arrived would be waited for until the timeout.
    ASSERT_TRUE(gerufen.count() > 0 || gerufen.wait(5000));
    // The first emission and its first argument; comparing whole lists checks the order of the
    // files too.
    EXPECT_EQ(gerufen.first().first().toStringList(), dateien);
    // The lock and the channel lie in the guard's folder.
    EXPECT_TRUE(erste.KanalName().startsWith(dir.path()));
    // QDir::System makes the listing include special files such as sockets. Of all entries,
    // exactly one may carry the lock's ending.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).filter(QStringLiteral(".lock")).size(), 1);
}

TEST(EinzelInstanz, ARunningInstanceThatDoesNotAnswerIsAFailureNotASilentEnd)
{
    EnsureUiApp();
    QTemporaryDir dir;
    // Held by a live process (this one), but nobody listens on the channel.
    CEinzelInstanz probe(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    // The lock shares folder and base name with the channel and differs in its ending:
    // completeBaseName cuts just the last suffix, so a channel file "a.b.c" would give "a.b.lock".
    // The probe never acquires the guard; it just supplies the name.
    const QString lock = QDir(dir.path()).filePath(QFileInfo(probe.KanalName()).completeBaseName() + QStringLiteral(".lock"));
    QLockFile gehalten(lock);
    // A timeout of 0 tries once without waiting. The lock stays held until gehalten goes out of
    // scope, so it covers the second start below.
    ASSERT_TRUE(gehalten.tryLock(0));
    // The result must differ from Uebergeben, or the second start would end as if its files had
    // been taken.
    EXPECT_EQ(ZweiterStart(dir.path(), {QStringLiteral("/x.txt")}, 300), Ergebnis::KeineAntwort);
}

TEST(EinzelInstanz, GarbageOnTheChannelIsDroppedAndTheChannelStaysUsable)
{
    EnsureUiApp();
    QTemporaryDir dir;
    CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    ASSERT_EQ(erste.Erwerben(), Ergebnis::Erste);
    QSignalSpy gerufen(&erste, &CEinzelInstanz::aktivierungGewuenscht);
    {
        QLocalSocket s;
        s.connectToServer(erste.KanalName());
        ASSERT_TRUE(s.waitForConnected(2000));
        // Bytes that form no hand-over message. They must neither raise the signal nor stop the
        // guard from serving the next caller.
        s.write(QByteArray(64, '\x7f'));
        s.waitForBytesWritten(2000);
        // The guard lives in this same thread, so events have to run before it can read the bytes
        // and hang up. The outcome of the wait is not checked; what counts is the signal count and
        // the hand-over below.
        Warten([&] { return s.state() == QLocalSocket::UnconnectedState; });
    }
    EXPECT_EQ(gerufen.count(), 0);
    EXPECT_EQ(ZweiterStart(dir.path(), {QStringLiteral("/y.txt")}), Ergebnis::Uebergeben);
    ASSERT_TRUE(gerufen.count() > 0 || gerufen.wait(5000));
    EXPECT_EQ(gerufen.last().first().toStringList(), QStringList{QStringLiteral("/y.txt")});
}

class Uebergabe : public UiTest {};

TEST_F(Uebergabe, ASecondStartWhoseFilesAreNotTakenSaysSoAndFails)
{
    // The guard is held (by this process) but nobody serves the channel.
    CEinzelInstanz probe(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), GuardFolder());
    // QLockFile creates no folders, so tryLock would fail without this one.
    QDir().mkpath(GuardFolder());
    QLockFile gehalten(QDir(GuardFolder()).filePath(QFileInfo(probe.KanalName()).completeBaseName() + QStringLiteral(".lock")));
    ASSERT_TRUE(gehalten.tryLock(0));

    AnwendungsOptionen o;
    o.einstellungsDatei = SettingsFile();
    o.appDatenOrdner = AppData();
    // The same folder as the lock above, so the second program runs into the held guard.
    o.einzelInstanzOrdner = GuardFolder();
    o.einzelInstanzWarteMs = 300;
    CNivoraApp zweite(o);
    std::vector<QString> texte;
    // Records the text instead of showing the box; a modal box would stop the test here.
    zweite.Prompts().anzeigen = [&](QMessageBox& box) { texte.push_back(box.text()); };
    EXPECT_FALSE(zweite.InitInstance({Example("f3-birkenweg.txt")}));
    // Refusing to run is not enough: the end must also count as a failure, since the file was not
    // passed on.
    EXPECT_FALSE(zweite.OhneFehlerBeendet());
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_EQ(texte[0], QString::fromUtf8("Nivora läuft bereits, antwortet aber nicht.\nDie Dateien wurden nicht übergeben."));
    EXPECT_EQ(zweite.MainFrame(), nullptr);
}

TEST_F(Uebergabe, ABlockedSettingsFolderIsReportedAndTheGuardedProgramRuns)
{
    // A plain file where the settings folder belongs.
    Write(AppData() + QStringLiteral("/Nivora4"), "kein Ordner");
    // A second start while the message is still open: its file waits for the main window.
    Ergebnis waehrendMeldung = Ergebnis::Fehler;
    beiMeldung_ = [&] {
        beiMeldung_ = nullptr;
        waehrendMeldung = ZweiterStart(GuardFolder(), {Example("f7-lindenallee.txt")});
    };
    // The blocking file and the hook have to be in place before this call, because the message
    // comes up while the program starts.
    Start();   // the guard is on
    // The variable begins as Fehler, so this also fails if no message appeared and the hook never
    // ran.
    EXPECT_EQ(waehrendMeldung, Ergebnis::Uebergeben);
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0].titel, QStringLiteral("Fehler 3377"));
    EXPECT_TRUE(meldungen_[0].text.contains(AppData() + QStringLiteral("/Nivora4/recent.txt")));
    ASSERT_NE(app_->MainFrame(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
    // The list of recent files counts as not loaded, although the program runs on.
    EXPECT_FALSE(app_->recent.geladen);

    // The file was accepted while the message was open, but its window appears only once events
    // run.
    ASSERT_TRUE(Warten([&] { return Frame().Children().size() == 1; }));
    EXPECT_EQ(Titel(Frame()), Namen{"f7-lindenallee.txt"});

    // Still one instance: a second start hands its file over.
    EXPECT_EQ(ZweiterStart(GuardFolder(), {Example("f3-birkenweg.txt")}), Ergebnis::Uebergeben);
    ASSERT_TRUE(Warten([&] { return Frame().Children().size() == 2; }));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Titel(Frame()), (Namen{"f7-lindenallee.txt", "f3-birkenweg.txt"}));
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " - f3-birkenweg.txt")))
        << Frame().windowTitle().toStdString();
}

TEST_F(Uebergabe, HandedOverFilesOpenAndAProcessingStateOpensItsMeasurement)
{
    Start();
    // A processing state whose measurement, allein.txt, does not exist.
    Write(TempPath(QStringLiteral("allein.txt.zi4")), "MASSSTAB=1\r\n");
    // A folder that merely carries the ending of a processing state.
    QDir().mkpath(TempPath(QStringLiteral("ordner.zi4")));
    // Uebergeben is expected although two of the four paths cannot be opened: the result tells
    // that the files were received, not that they opened.
    EXPECT_EQ(ZweiterStart(GuardFolder(), {Example("f3-birkenweg.txt"), Example("f7-lindenallee.txt.zi4"),
                                           TempPath(QStringLiteral("allein.txt.zi4")),
                                           TempPath(QStringLiteral("ordner.zi4"))}),
              Ergebnis::Uebergeben);
    // The two that failed are told in one message.
    ASSERT_TRUE(Warten([&] { return Frame().Children().size() == 2 && meldungen_.size() == 1; }));
    EXPECT_EQ(Titel(Frame()), (Namen{"f3-birkenweg.txt", "f7-lindenallee.txt"}));
    // The state f7-lindenallee.txt.zi4 leads to f7-lindenallee.txt: the document's path is the
    // measurement, and the state is loaded along with it.
    EXPECT_EQ(Frame().ActiveChild()->Document()->dokumentPfad, platform::qt::NativerPfad(Example("f7-lindenallee.txt")));
    EXPECT_TRUE(Frame().ActiveChild()->Document()->bearbeitungsstand.vorhanden);
    EXPECT_EQ(meldungen_[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(meldungen_[0].text.startsWith(QString::fromUtf8("2 Dateien konnten nicht geöffnet werden.")));
    EXPECT_TRUE(meldungen_[0].text.contains(QStringLiteral("allein.txt\nfehlt.")));
    EXPECT_TRUE(meldungen_[0].text.contains(QStringLiteral("ist ein Ordner und kein Bearbeitungsstand")));
    // The recent list takes the measurement's path, not that of the state that was handed over.
    EXPECT_EQ(app_->LetzteDateien().first(), Example("f7-lindenallee.txt"));

    // The same file again only activates its window.
    EXPECT_EQ(ZweiterStart(GuardFolder(), {Example("f3-birkenweg.txt")}), Ergebnis::Uebergeben);
    ASSERT_TRUE(Warten([&] { return Frame().ActiveChild()->Document()->dokumentName == "f3-birkenweg.txt"; }));
    // The count stays at two, so no second window was made for the same file.
    EXPECT_EQ(Frame().Children().size(), 2);
}

TEST_F(Uebergabe, FilesDroppedOntoTheMainWindowOpen)
{
    Start();
    Frame().resize(900, 600);
    QMimeData daten;
    // The web address sits between two local files: it has to be left out without disturbing the
    // order of the others.
    daten.setUrls({QUrl::fromLocalFile(Example("f3-birkenweg.txt")), QUrl(QStringLiteral("https://example.invalid/a.txt")),
                   QUrl::fromLocalFile(Example("f7-lindenallee.txt.zi4"))});
    EXPECT_EQ(CMainFrame::GezogeneDateien(daten),
              (QStringList{Example("f3-birkenweg.txt"), Example("f7-lindenallee.txt.zi4")}));

    const QPoint mitte = Frame().rect().center();
    // QApplication passes a drop to the widget that accepted the drag enter before it, so this
    // event has to be sent first.
    QDragEnterEvent hinein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &hinein);
    EXPECT_TRUE(hinein.isAccepted());
    QDropEvent ablegen(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &ablegen);
    EXPECT_TRUE(ablegen.isAccepted());
    ASSERT_TRUE(Warten([&] { return Frame().Children().size() == 2; }));
    EXPECT_EQ(Titel(Frame()), (Namen{"f3-birkenweg.txt", "f7-lindenallee.txt"}));

    // Text without files is not taken.
    QMimeData text;
    text.setText(QStringLiteral("f3-birkenweg.txt"));
    QDragEnterEvent nurText(mitte, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so that an accepted event could only come from the frame.
    nurText.setAccepted(false);
    QApplication::sendEvent(&Frame(), &nurText);
    EXPECT_FALSE(nurText.isAccepted());
}

TEST_F(Uebergabe, FileOpenOfAProcessingStateOpensItsMeasurementOrSaysWhy)
{
    Start();
    QString antwort = Example("f7-lindenallee.txt.zi4");
    // Captures antwort by reference, so assigning a new path below changes what the next file
    // choice returns.
    app_->dateiAuswahl = [&](QWidget*, const QString&) { return antwort; };
    Frame().OnCommand(befehl::kOeffnen);
    EXPECT_EQ(Titel(Frame()), Namen{"f7-lindenallee.txt"});
    EXPECT_TRUE(meldungen_.empty());

    // The name is nothing but the ending; cutting it off leaves no measurement name.
    Write(TempPath(QStringLiteral(".zi4")), "");
    antwort = TempPath(QStringLiteral(".zi4"));
    Frame().OnCommand(befehl::kOeffnen);
    EXPECT_EQ(Frame().Children().size(), 1);
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_TRUE(meldungen_[0].text.contains(QStringLiteral("ihr Name nennt keine Messung.")));
}

TEST_F(Uebergabe, FrameworkDialogsAndButtonsAreGerman)
{
    Start();
    EXPECT_TRUE(CNivoraApp::LoadQtTranslations());
    QDialogButtonBox knoepfe(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close |
                             QDialogButtonBox::Save | QDialogButtonBox::Open | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    // The ampersand marks the shortcut letter and is removed, so that the comparison covers the
    // wording alone.
    auto text = [&](QDialogButtonBox::StandardButton b) { return knoepfe.button(b)->text().remove(QLatin1Char('&')); };
    EXPECT_EQ(text(QDialogButtonBox::Ok), QStringLiteral("OK"));
    EXPECT_EQ(text(QDialogButtonBox::Cancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(text(QDialogButtonBox::Close), QString::fromUtf8("Schließen"));
    EXPECT_EQ(text(QDialogButtonBox::Save), QStringLiteral("Speichern"));
    EXPECT_EQ(text(QDialogButtonBox::Open), QString::fromUtf8("Öffnen"));
    EXPECT_EQ(text(QDialogButtonBox::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(text(QDialogButtonBox::No), QStringLiteral("Nein"));

    // Qt's dialogs write dates the German way; numbers of the core stay with the decimal point.
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("Montag"));
    // A German number format in the C library would give "4,0" here.
    EXPECT_EQ(Sprintf("%.1f", 4.0), "4.0");

    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));

    // Qt's own file dialog: its labels and buttons.
    QFileDialog dlg(nullptr, QStringLiteral("t"), dir_.path());
    // A native dialog has no Qt child widgets, so the search for the button box below would find
    // nothing.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    const auto* box2 = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(box2, nullptr);
    QStringList texte;
    // The order of the buttons depends on the platform, so all texts are collected and searched.
    for (QAbstractButton* b : box2->buttons()) texte << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(texte.contains(QStringLiteral("Speichern"))) << texte.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Abbrechen"))) << texte.join(QLatin1Char('|')).toStdString();
    // The source text is the lookup key, ampersand included; it must match Qt's own string
    // exactly.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
}

}  // namespace
