// Start-up of the desktop program: settings folder and "recent.txt", the defaults for new runs,
// the translation table, File Open's proposal, the single-instance guard, the distance text.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <atomic>
#include <fstream>

#include "UiFixture.h"
#include "ZweiterStart.h"
#include "document/NivoraDoc.h"
#include "document/RecentVerwaltung.h"
#include "document/VorabLesen.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/EinzelInstanz.h"
#include "document/ui/MainFrame.h"
#include "base/Text.h"
#include "resources/Befehle.h"
#include "base/Version.h"

namespace {

// Exercises the program's start and what hangs on it. The Startup tests prepare files in a
// temporary environment, call Start, look at app_ and the messages collected in meldungen_, and
// often Stop and start again to see what a second start makes of changed files. The EinzelInstanz
// tests work on the guard object itself, each with a settings folder of its own, and use
// ZweiterStart for the rival start. The remaining ones test the parsing of the recent list and the
// distance text without a running application.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives "<missing>", so that it is not mistaken for an empty one
// where a test expects empty content.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Startup : public UiTest {};

TEST_F(Startup, CreatesTheSettingsFolderWithAnEmptyRecentFile)
{
    Start();
    const QString recent = AppData() + QStringLiteral("/Nivora4/recent.txt");
    EXPECT_TRUE(QFileInfo(recent).isFile());
    EXPECT_EQ(Read(recent), QByteArray());
    EXPECT_TRUE(app_->recent.geladen);
    EXPECT_TRUE(meldungen_.empty());
}

TEST_F(Startup, CopiesThePreviousGenerationsListOnceAndNeverReplacesIt)
{
    // The middle line has an empty name. It is copied with the rest byte for byte, but does not
    // appear in the loaded list.
    Write(AppData() + QStringLiteral("/Nivora3/recent.txt"), "[Pruefer][Zizir]\r\n[][x]\r\n[Strasse][K 12]\r\n");
    Start();
    const QString neu = AppData() + QStringLiteral("/Nivora4/recent.txt");
    EXPECT_EQ(Read(neu), QByteArray("[Pruefer][Zizir]\r\n[][x]\r\n[Strasse][K 12]\r\n"));
    EXPECT_EQ(app_->recent.listen, (std::map<std::string, std::string>{{"Pruefer", "Zizir"}, {"Strasse", "K 12"}}));

    Stop();
    // The older generation's list is still there with "Zizir", so a second copy would show up at
    // once in place of "Neu".
    Write(neu, "[Pruefer][Neu]\n");
    Start();
    EXPECT_EQ(Read(neu), QByteArray("[Pruefer][Neu]\n"));
    EXPECT_EQ(app_->recent.listen, (std::map<std::string, std::string>{{"Pruefer", "Neu"}}));
}

TEST(RecentVerwaltung, LaterLinesReplaceEarlierOnesAndEmptyNamesAreSkipped)
{
    CRecentVerwaltung r;
    // "Pruefer" is first "Zizir" and ends as "B"; the line with the empty name and the one without
    // brackets leave no entry. Both kinds of line ending are mixed on purpose.
    r.LoadContent("[Pruefer][Zizir]\n[][x]\n[Ort][A]\r\n[Pruefer][B]\nkein Eintrag\n");
    EXPECT_EQ(r.listen, (std::map<std::string, std::string>{{"Ort", "A"}, {"Pruefer", "B"}}));
}

TEST_F(Startup, ARecentFileThatCannotBeCreatedIsReportedAndStartGoesOn)
{
    // The application-data "folder" is a file: nothing can be created below it.
    Write(AppData(), "kein Ordner");
    Start();
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0].titel, QStringLiteral("Fehler 3377"));
    EXPECT_EQ(meldungen_[0].icon, QMessageBox::Critical);
    const QString kopf = QString::fromUtf8("Fehler 3377:\nDie folgende Datei konnte nicht geöffnet werden:\n") +
                         AppData() + QStringLiteral("/Nivora4/recent.txt\n\nGetLastError(): ");
    // Only the beginning is compared, because the error code that follows depends on the system.
    EXPECT_TRUE(meldungen_[0].text.startsWith(kopf)) << meldungen_[0].text.toStdString();
    EXPECT_TRUE(app_->recent.listen.empty());
    EXPECT_FALSE(app_->recent.geladen);
    EXPECT_NE(app_->MainFrame(), nullptr);
}

TEST_F(Startup, WithoutApplicationDataTheFolderStepIsSkipped)
{
    AnwendungsOptionen o;
    o.appDatenBekannt = false;
    Start(o);
    EXPECT_FALSE(app_->recent.geladen);
    EXPECT_TRUE(meldungen_.empty());
    // The folder must not even be created when its place is unknown.
    EXPECT_FALSE(QFileInfo::exists(AppData()));
}

TEST_F(Startup, DefaultsForNewRunsComeFromTheSettings)
{
    Start();
    // The built-in values serve as the yardstick, both for a start without settings and for the
    // keys left unset later.
    VORGABEN eingebaut;
    eingebaut.SetDefaults();
    EXPECT_EQ(app_->vorgabenNeueFahrten().Farbe[0], eingebaut.Farbe[0]);
    EXPECT_EQ(app_->vorgabenNeueFahrten().linkerRand, eingebaut.linkerRand);
    Stop();
    {
        // The block ends the QSettings object before the next Start; its destructor writes pending
        // changes to the file.
        QSettings s(SettingsFile(), QSettings::IniFormat);
        s.setValue("Farben/Farbe0", 255);
        s.setValue("Druck/linkerRand", 700);
        s.setValue("Sonstiges/NrDiagramme", "4.1");
    }
    Start();
    EXPECT_EQ(app_->vorgabenNeueFahrten().Farbe[0], 255);
    // Farbe1 was not set in the file, so it keeps its built-in value beside the changed Farbe0.
    EXPECT_EQ(app_->vorgabenNeueFahrten().Farbe[1], eingebaut.Farbe[1]);
    EXPECT_EQ(app_->vorgabenNeueFahrten().linkerRand, 700);
    EXPECT_EQ(app_->vorgabenNeueFahrten().NrDiagramme, "4.1");
    EXPECT_EQ(app_->versionText(), NIVORA_VERSION_TEXT);
}

TEST_F(Startup, LangFileInTheWorkingFolderTranslatesThePageLabels)
{
    Start();
    EXPECT_EQ(app_->uebersetzung().Lookup("PLOTPAGE_DATE", false), "Messung vom");
    Stop();
    // The table is put in place between two starts: the first shows the built-in label, the second
    // the one from the file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVORA_FIXTURES "/state/lang_en.txt"), TempPath(QStringLiteral("lang.txt"))));
    Start();
    EXPECT_EQ(app_->uebersetzung().Lookup("PLOTPAGE_DATE", false), "Date");
}

TEST_F(Startup, FileOpenProposesThePathChosenLastAlsoAfterAFailedOpening)
{
    Start();
    QStringList vorschlaege;
    QString antwort = Example("f1002-imexport001-weidenweg.exp");
    // The lambda holds antwort by reference, so changing the variable later changes what the next
    // selection returns.
    app_->dateiAuswahl = [&](QWidget*, const QString& vorschlag) {
        vorschlaege << vorschlag;
        return antwort;
    };
    Frame().OnCommand(befehl::kOeffnen);
    // The chosen file was refused and no window opened, yet its path must be proposed next time.
    EXPECT_TRUE(Frame().Children().isEmpty());
    antwort.clear();   // cancelled: nothing is stored
    Frame().OnCommand(befehl::kOeffnen);
    Frame().OnCommand(befehl::kOeffnen);
    // One proposal per call: nothing at first, then the refused file, then the same again, since
    // the cancelled selection in between did not replace it.
    EXPECT_EQ(vorschlaege, (QStringList{QString(), Example("f1002-imexport001-weidenweg.exp"),
                                        Example("f1002-imexport001-weidenweg.exp")}));
}

TEST(EinzelInstanz, ASecondStartIsRefusedAndAsksTheFirstToComeForward)
{
    EnsureUiApp();
    QTemporaryDir dir;
    CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    ASSERT_EQ(erste.Erwerben(), CEinzelInstanz::Ergebnis::Erste);
    QSignalSpy gerufen(&erste, &CEinzelInstanz::aktivierungGewuenscht);
    EXPECT_EQ(ZweiterStart(dir.path(), {}), CEinzelInstanz::Ergebnis::Uebergeben);
    // The signal may have arrived while ZweiterStart was running. wait() looks only for a further
    // one, so the count is asked first.
    EXPECT_TRUE(gerufen.count() > 0 || gerufen.wait(5000));

    // Another user (another settings folder) has an instance of its own.
    QTemporaryDir andererOrdner;
    CEinzelInstanz andere(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), andererOrdner.path());
    EXPECT_EQ(andere.Erwerben(), CEinzelInstanz::Ergebnis::Erste);
}

TEST_F(Startup, TheFirstOpenTakesTheFileReadAheadUnderTheNameGiven)
{
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), TempPath(QStringLiteral("lauf.txt"))));
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt.zi4"), TempPath(QStringLiteral("lauf.txt.zi4"))));
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), TempPath(QStringLiteral("zweiter.txt"))));
    // The working folder belongs to the whole process, so it is noted here and set back at the end
    // for the tests that follow.
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // A name relative to the working folder, and a processing-state name for its measurement.
    for (const QString& name : {QStringLiteral("lauf.txt"), QStringLiteral("lauf.txt.zi4")}) {
        Start();
        // The reading ahead has to be handed over before the open, which is what takes it.
        app_->SetVorabLesen(CNivoraApp::VorabLesenStarten(name));
        CChildFrame* kind = app_->OpenDocumentFile(name);
        ASSERT_NE(kind, nullptr) << name.toStdString();
        // Shows that the document came from the reading ahead and was not simply read anew, which
        // the measurements alone could not tell.
        EXPECT_TRUE(kind->Document()->vorabGenommen) << name.toStdString();
        EXPECT_GT(kind->Document()->messfahrt.messungen.size(), 1000u);
        EXPECT_TRUE(kind->Document()->messfahrt.zeilen.AlleGehalten()) << "the file viewer shows them";
    }
    // The first open is of another file: it reads that, and the read is let go.
    Start();
    app_->SetVorabLesen(CNivoraApp::VorabLesenStarten(QStringLiteral("lauf.txt")));
    CChildFrame* zweiter = app_->OpenDocumentFile(QStringLiteral("zweiter.txt"));
    CChildFrame* lauf = app_->OpenDocumentFile(QStringLiteral("lauf.txt"));
    ASSERT_TRUE(zweiter && lauf);
    EXPECT_FALSE(zweiter->Document()->vorabGenommen);
    EXPECT_FALSE(lauf->Document()->vorabGenommen);
    // Both files are copies of the same example, so equal counts show that the ordinary reading
    // gives a complete result too.
    EXPECT_EQ(lauf->Document()->messfahrt.messungen.size(), zweiter->Document()->messfahrt.messungen.size());
    // A processing state without its measurement opens nothing, so nothing is read.
    Write(TempPath(QStringLiteral("waise.txt.zi4")), "[Allgemein]\r\n");
    EXPECT_EQ(CNivoraApp::VorabLesenStarten(QStringLiteral("waise.txt.zi4")), nullptr);
    Stop();
    QDir::setCurrent(vorher);
    EXPECT_TRUE(meldungen_.empty());
}

TEST(EinzelInstanz, ASecondStartLearnsOfTheFirstBeforeItHandsItsFilesOver)
{
    EnsureUiApp();
    QTemporaryDir dir;
    CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    bool ersteGerufen = false;
    // The callback is set before Erwerben, so that a call during it would be caught.
    erste.vorUebergabe = [&] { ersteGerufen = true; };
    ASSERT_EQ(erste.Erwerben(), CEinzelInstanz::Ergebnis::Erste);
    EXPECT_FALSE(ersteGerufen) << "the first start has nobody to hand over to";

    // schritt numbers the events in the order they happen: the second start's callback must get 1
    // and the first one's signal 2. The counters are atomic, so they can be read and raised from
    // different threads.
    std::atomic<int> schritt{0}, vorher{0}, uebergeben{0};
    QObject::connect(&erste, &CEinzelInstanz::aktivierungGewuenscht, [&] { uebergeben = ++schritt; });
    EXPECT_EQ(ZweiterStart(dir.path(), {QStringLiteral("/x/a.txt")}, 10000, nullptr, [&] { vorher = ++schritt; }),
              CEinzelInstanz::Ergebnis::Uebergeben);
    // Keeps the event loop going until the signal has been delivered, with an upper bound of 250
    // rounds of up to 20 ms, about 5 seconds.
    for (int i = 0; i < 250 && uebergeben == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(vorher, 1);
    EXPECT_EQ(uebergeben, 2);
}

TEST(EinzelInstanz, ALookAtTheGuardTakesNothing)
{
    EnsureUiApp();
    QTemporaryDir dir;
    const QString name = QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class");
    EXPECT_FALSE(CEinzelInstanz(name, dir.filePath(QStringLiteral("fehlt"))).Belegt()) << "no folder yet";
    // The object lives only for this statement, so nothing of the look remains when the first
    // start follows.
    EXPECT_FALSE(CEinzelInstanz(name, dir.path()).Belegt());
    {
        // The block sets how long the first instance lives: inside it the guard is taken, after it
        // the guard must be free again.
        CEinzelInstanz erste(name, dir.path());
        ASSERT_EQ(erste.Erwerben(), CEinzelInstanz::Ergebnis::Erste) << "the look left the guard free";
        EXPECT_TRUE(CEinzelInstanz(name, dir.path()).Belegt());
        EXPECT_TRUE(CEinzelInstanz(name, dir.path()).Belegt()) << "and a look does not end the first";
        AnwendungsOptionen optionen;
        optionen.einzelInstanzOrdner = dir.path();
        EXPECT_TRUE(CNivoraApp::UebergibtWohl(optionen));
        // With the single-instance rule switched off no handing over is expected, although the
        // first still holds the guard.
        optionen.einzelInstanz = false;
        EXPECT_FALSE(CNivoraApp::UebergibtWohl(optionen));
    }
    EXPECT_FALSE(CEinzelInstanz(name, dir.path()).Belegt());
}

TEST(EinzelInstanz, TheGuardIsFreeAgainWhenTheFirstEnds)
{
    EnsureUiApp();
    QTemporaryDir dir;
    {
        // The first instance ends with this block, before the next one asks for the guard in the
        // same folder.
        CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
        ASSERT_EQ(erste.Erwerben(), CEinzelInstanz::Ergebnis::Erste);
    }
    CEinzelInstanz danach(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    EXPECT_EQ(danach.Erwerben(), CEinzelInstanz::Ergebnis::Erste);
}

TEST(Distanz, StatusTextOfThePickedStations)
{
    // Stations come as text in tenths of a metre. "456" and "123" are shown as 45.6 and 12.3, and
    // their difference of 333 as 33.3m. The distance has no sign: -150 and 250 give 40.0m. It
    // appears only when both stations are picked.
    struct Fall {
        const char* a;
        const char* b;
        const char* text;
    } faelle[] = {
        {"", "", "[ ] [ ]"},
        {"123", "", "[ 12.3 ] [ ]"},
        {"456", "123", "[ 45.6 ] [ 12.3 ]  Distanz 33.3m"},
        {"2000", "1234", "[ 200.0 ] [ 123.4 ]  Distanz 76.6m"},
        {"-150", "250", "[ -15.0 ] [ 25.0 ]  Distanz 40.0m"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(CMainFrame::DistanzText(f.a, f.b), f.text) << f.a << "/" << f.b;
}

}  // namespace
