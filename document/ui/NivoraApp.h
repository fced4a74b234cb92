#pragma once
// The application object of the desktop program: start-up (single instance, settings folder,
// translation table, defaults for new runs, main frame, command line), opening files, the
// about box and the application's printer settings. It lives next to the QApplication.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/RecentVerwaltung.h"
#include "document/ui/Anwendung.h"
#include "platform/qt/widgets/QtPrompts.h"
#include "view/ui/NivoraView.h"

class CChildFrame;
class CEinzelInstanz;
class CMainFrame;
class CNivoraDoc;
class CVorabLesen;
class QPrinter;
class QSettings;

namespace platform::qt { class QtSettings; }

struct AnwendungsOptionen {
    // An INI file in place of the per-user settings (tests); empty: the per-user settings.
    QString einstellungsDatei;
    // The application-data folder that holds Nivora4; empty: the system's.
    QString appDatenOrdner;
    bool appDatenBekannt = true;
    QString langDatei = QStringLiteral("lang.txt");
    bool einzelInstanz = true;
    // The per-user folder of the single-instance guard; empty: the runtime folder.
    QString einzelInstanzOrdner;
    // How long a second start waits for the running one to take its files.
    int einzelInstanzWarteMs = 10000;
    // No user at the screen: messages go to stderr, the first-load question is answered with
    // OK without changes.
    bool ohneBenutzer = false;
};

class CNivoraApp : public QObject, public CAnwendung {
    Q_OBJECT
public:
    explicit CNivoraApp(const AnwendungsOptionen& optionen = {});
    ~CNivoraApp() override;

    // Start-up; false ends the program. arguments: the command line without the program.
    bool InitInstance(const QStringList& arguments);
    // InitInstance returned false without a failure: another instance runs (it has been
    // brought to the front), or the command line only printed.
    bool OhneFehlerBeendet() const { return ohneFehlerBeendet_; }

    // File Open: proposes "LastFileOpen", opens the choice and remembers it, also when the
    // opening failed.
    void OnFileOpen() override;
    // How File Open asks for the file (given the proposal; empty: cancelled). Replaceable.
    std::function<QString(QWidget* parent, const QString& vorschlag)> dateiAuswahl = &CNivoraApp::DateiDialog;
    static QString DateiDialog(QWidget* parent, const QString& vorschlag);
    void OnAbout() override;
    // Opens a file, or activates its window when it is open already; a processing-state file
    // ("FILE.zi4") opens the measurement beside it. Null when it could not be opened (the
    // message has been shown).
    CChildFrame* OpenDocumentFile(const QString& path) override;
    // Opens files one after the other (command line, drop, hand-over from a second start);
    // how many were opened. What failed is told in one message.
    int OpenDocumentFiles(const QStringList& paths) override;
    // A file that could not be opened: its path and the message about it (Windows-1252).
    struct Fehlschlag {
        std::string pfad, meldung;
    };
    // The one message for the failures of one opening of files.
    static std::string FehlerZusammen(const std::vector<Fehlschlag>& fehler);
    // Qt's own German texts for the framework's dialogs and buttons, whatever the locale;
    // once per process. False when they are not installed.
    static bool LoadQtTranslations();
    // Starts reading the file a start with this first command-line file opens first, on a
    // thread, before the application object exists (it needs none); null when the path
    // opens no measurement. The first open of the program takes it (SetVorabLesen).
    static std::unique_ptr<CVorabLesen> VorabLesenStarten(const QString& datei);
    // Whether a start with these options will hand its files to a running viewer (a look, as
    // the guard is taken in InitInstance).
    static bool UebergibtWohl(const AnwendungsOptionen& optionen);
    void SetVorabLesen(std::unique_ptr<CVorabLesen> vorab);
    // An empty document window.
    CChildFrame* NewDocument() override;
    // A further window on the document of a frame.
    CChildFrame* NewWindow(CChildFrame& frame) override;

    void SetPrinterLandscape() override;
    void SetPrinterPortrait() override;
    QPrinter& Drucker() override;

    const CUebersetzung& uebersetzung() const { return kontext_.uebersetzung; }
    const std::string& versionText() const { return kontext_.versionText; }
    const VORGABEN& vorgabenNeueFahrten() const { return kontext_.vorgabenNeueFahrten; }
    AnwendungsKontext& Kontext() { return kontext_; }
    const AnwendungsOptionen& Optionen() const { return optionen_; }

    platform::qt::QtSettings& Einstellungen();
    // The same settings for what Qt keeps itself (window layout, recent files, paths).
    QSettings& RohEinstellungen() override;
    platform::qt::QtPrompts& Prompts() { return prompts_; }
    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CRecentVerwaltung recent;
    // The evaluation, section and range dialogs the views open.
    AnsichtDialoge dialoge;
    // What a new view is given.
    AnsichtUmgebung Umgebung();

    // The folder that holds Nivora4 (empty when not known).
    QString AppDatenOrdner() const;


    // Recent-file list of the framework, newest first, at most ten.
    QStringList LetzteDateien() override;
    void LetzteDateiMerken(const QString& path);
    // Takes a file out of the list (it could not be opened from there).
    void LetzteDateiVergessen(const QString& path) override;

signals:
    void letzteDateienGeaendert();

private:
    void PrepareSettings();
    void LetzteDateienSchreiben(const QStringList& dateien);
    // False when the device refused to print.
    bool PrintFromCommandLine(CChildFrame& frame, const QString& drucker);
    // OpenDocumentFile with the failure's message added to fehler instead of shown.
    CChildFrame* Oeffnen(const QString& path, std::vector<Fehlschlag>& fehler);
    // A second start handed over files: open them and come to the front.
    void Uebernehmen(const QStringList& dateien);

    AnwendungsOptionen optionen_;
    AnwendungsKontext kontext_;
    std::unique_ptr<platform::qt::QtSettings> einstellungen_;
    std::unique_ptr<QSettings> rohEinstellungen_;
    std::unique_ptr<CEinzelInstanz> einzelInstanz_;
    // The read ahead until the first open (VorabLesenStarten).
    std::unique_ptr<CVorabLesen> vorab_;
    platform::qt::QtPrompts prompts_;
    // Made when first asked for: setting a printer up loads the print system, which a start
    // that never prints need not wait for; the orientation asked for meanwhile is kept here.
    std::unique_ptr<QPrinter> drucker_;
    bool druckerQuer_ = true;
    std::unique_ptr<CMainFrame> mainFrame_;
    // Files handed over while start-up was still under way (a message box of it was open).
    QStringList uebergebenVorStart_;
    int neueDokumente_ = 0;
    bool ohneFehlerBeendet_ = false;
};
