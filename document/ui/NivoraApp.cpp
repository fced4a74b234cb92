/*
 * Starts the program, opens and prints files, and holds what the windows share: settings, printer,
 * prompts, dialog callbacks and the recent-file list. The start reads the command line, hands the
 * files to a running instance or becomes the first one, loads the settings and only then creates
 * the main window, without which no file can open. Files from the command line, the open dialog
 * and other instances all take the same route, which activates a window already showing the file
 * or builds a document and a child window for it. That route collects failures, and its callers
 * tell them. On the way out the windows go before the settings are synced.
 */
#include "document/ui/NivoraApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <utility>
#include <vector>

#include "document/AnwendungsEinstellungen.h"
#include "document/NivoraDoc.h"
#include "document/OeffnenZiel.h"
#include "document/VorabLesen.h"
#include "document/ui/AboutDlg.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/EinzelInstanz.h"
#include "document/ui/MainFrame.h"
#include "document/ui/VorabanpassungenDlg.h"
#include "evaluation/ui/AuswertungDlg.h"
#include "evaluation/ui/BereichOhneErkennungDlg.h"
#include "evaluation/ui/BreitenaendernDlg.h"
#include "base/Util.h"
#include "platform/qt/QtSettings.h"
#include "platform/qt/QtText.h"
#include "resources/Befehle.h"
#include "resources/OeffnenTexte.h"

namespace {

using platform::qt::ToQt;

using platform::qt::FromQt;
using platform::qt::NativerPfad;
using platform::qt::PfadText;

// Part of the stored keys: a change here would leave the lists already saved unread.
const QString kLetzteDateienGruppe = QStringLiteral("Letzte Dateien");

}  // namespace

CNivoraApp::CNivoraApp(const AnwendungsOptionen& optionen) : optionen_(optionen)
{
    LoadQtTranslations();
    // Without a file name both settings objects use their default stores; with one, both work on
    // that same INI file.
    if (optionen_.einstellungsDatei.isEmpty()) {
        einstellungen_ = std::make_unique<platform::qt::QtSettings>();
        rohEinstellungen_ = std::make_unique<QSettings>(QStringLiteral("Quendar GmbH"), QStringLiteral("Nivora"));
    } else {
        einstellungen_ = std::make_unique<platform::qt::QtSettings>(optionen_.einstellungsDatei.toStdString());
        rohEinstellungen_ = std::make_unique<QSettings>(optionen_.einstellungsDatei, QSettings::IniFormat);
    }
    kontext_.vorgabenNeueFahrten.SetDefaults();
    // With no user present a message box would wait for a click forever, so its text goes to
    // stderr. The dialog for the first load is not connected in this case.
    if (optionen_.ohneBenutzer) {
        prompts_.anzeigen = [](QMessageBox& box) {
            std::fprintf(stderr, "nivora: warning: %s\n", box.text().toUtf8().constData());
        };
    } else {
        prompts_.erstesLaden = [](QWidget* parent, int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis) {
            ShowVorabanpassungenDlg(parent, startOrig, endeOrig, spiegeln, ergebnis);
        };
    }
    // These callbacks capture this and read einstellungen_ when they are called, so they must not
    // be run after the application object is gone.
    dialoge.auswertung = [this](QWidget* parent, CNivoraDoc& doc) { ShowAuswertungDlg(parent, doc, einstellungen_.get()); };
    // The result tells the caller whether the dialog was accepted; the other two callbacks report
    // nothing.
    dialoge.abschnitte = [this](QWidget* parent, CNivoraDoc& doc) {
        CBreitenaendernDlg dlg(doc, einstellungen_.get(), parent);
        return dlg.exec() == QDialog::Accepted;
    };
    dialoge.bereichOhneErkennung = [](QWidget* parent, CNivoraDoc& doc, int bereich) {
        ShowBereichOhneErkennungDlg(parent, doc, bereich);
    };
}

CNivoraApp::~CNivoraApp()
{
    // A read nobody took is stopped; the windows go next: their views still write their settings.
    vorab_.reset();
    mainFrame_.reset();
    // Synced only now, so that what the views wrote while closing reaches the store as well.
    if (rohEinstellungen_) rohEinstellungen_->sync();
    if (einstellungen_) einstellungen_->Sync();
}

platform::qt::QtSettings& CNivoraApp::Einstellungen()
{
    return *einstellungen_;
}

QSettings& CNivoraApp::RohEinstellungen()
{
    return *rohEinstellungen_;
}

// An empty result means that no folder is to be used. Otherwise a folder given in the options wins
// over the APPDATA variable, and that wins over Qt's generic data folder.
QString CNivoraApp::AppDatenOrdner() const
{
    if (!optionen_.appDatenBekannt) return {};
    if (!optionen_.appDatenOrdner.isEmpty()) return optionen_.appDatenOrdner;
    // The roaming application-data folder where there is one, the generic data folder elsewhere.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty()) return appData;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void CNivoraApp::PrepareSettings()
{
    const QString basis = AppDatenOrdner();
    // With no folder known, nothing is prepared or loaded, and this is not reported as an error.
    if (basis.isEmpty()) return;
    const std::string recentPfad = PrepareEinstellungsOrdner(NativerPfad(basis));
    int fehler = 0;
    // A failed load is told to the user, but the start goes on.
    if (!recent.Load(recentPfad, fehler)) {
        prompts_.MessageMitTitel(platform::MessageKind::Error, shelltexte::kFehler3377Titel,
                                 Sprintf(shelltexte::kFehler3377, FromQt(PfadText(recentPfad)).c_str(),
                                         static_cast<long>(fehler)));
    }
}

// False does not have to mean failure: a hand-over to the running instance and a command-line
// print return it too, and ohneFehlerBeendet_ tells these from an error.
bool CNivoraApp::InitInstance(const QStringList& arguments)
{
    // The command line: files to open; "/p FILE" prints it, "/pt FILE PRINTER" on a printer.
    QStringList dateien;
    bool drucken = false;
    QString druckerName;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A print switch replaces the files collected so far and stops further collecting: "a /p b
        // c" prints only b. It counts only when another argument follows. For "/pt b" without a
        // printer the name stays empty and the printer is left as it is.
        if ((a == QLatin1String("/p") || a == QLatin1String("-p")) && i + 1 < arguments.size()) {
            drucken = true;
            dateien = {arguments[++i]};
        } else if ((a == QLatin1String("/pt") || a == QLatin1String("-pt")) && i + 1 < arguments.size()) {
            drucken = true;
            dateien = {arguments[++i]};
            if (i + 1 < arguments.size()) druckerName = arguments[++i];
        } else if (!drucken) {
            dateien.append(a);
        }
    }

    // Printing from the command line shows no window and ends: it needs no guard, and so
    // works while the program runs.
    if (optionen_.einzelInstanz && !drucken) {
        // Relative paths are resolved here, because the running instance may have a different
        // working directory.
        QStringList absolut;
        for (const QString& d : dateien) absolut.append(QFileInfo(d).absoluteFilePath());
        einzelInstanz_ = std::make_unique<CEinzelInstanz>(ToQt(shelltexte::kEinzelInstanzName),
                                                          optionen_.einzelInstanzOrdner);
        einzelInstanz_->SetWartezeit(optionen_.einzelInstanzWarteMs);
        // The running one opens the files: a read ahead for this start stops at once.
        einzelInstanz_->vorUebergabe = [this] { vorab_.reset(); };
        // Only Erste lets the start go on. The other outcomes return before the main window is
        // made, so the messages shown here have no parent window yet.
        switch (einzelInstanz_->Erwerben(absolut)) {
        case CEinzelInstanz::Ergebnis::Erste:
            // Queued: the files open after the channel has answered, outside its handler.
            // What arrives before the main window exists waits for it.
            connect(einzelInstanz_.get(), &CEinzelInstanz::aktivierungGewuenscht, this, &CNivoraApp::Uebernehmen,
                    Qt::QueuedConnection);
            break;
        case CEinzelInstanz::Ergebnis::Uebergeben: ohneFehlerBeendet_ = true; return false;
        case CEinzelInstanz::Ergebnis::Abgelehnt:
            std::fprintf(stderr, "nivora: error: %s\n", einzelInstanz_->FehlerText().toUtf8().constData());
            prompts_.Message(platform::MessageKind::Error,
                             Sprintf(oeffnentexte::kAbgelehnt, einzelInstanz_->Grund().c_str()));
            return false;
        case CEinzelInstanz::Ergebnis::KeineAntwort:
            std::fprintf(stderr, "nivora: error: %s\n", einzelInstanz_->FehlerText().toUtf8().constData());
            prompts_.Message(platform::MessageKind::Error, oeffnentexte::kKeineAntwort);
            return false;
        case CEinzelInstanz::Ergebnis::Fehler:
            std::fprintf(stderr, "nivora: error: single-instance guard: %s\n", einzelInstanz_->FehlerText().toUtf8().constData());
            prompts_.Message(platform::MessageKind::Error, shelltexte::kFensterklasseFehlt);
            return false;
        }
    }

    PrepareSettings();
    LoadAnwendungsKontext(kontext_, einstellungen_.get(), NativerPfad(optionen_.langDatei));
    // The settings file joins the list of files read by the program, which Oeffnen passes on to
    // each document it opens.
    kontext_.gelesen.Add(NativerPfad(rohEinstellungen_->fileName()));

    // Made after the context is loaded, since documents opened into this window start from the
    // defaults in it.
    mainFrame_ = std::make_unique<CMainFrame>(*this);
    connect(this, &CNivoraApp::letzteDateienGeaendert, mainFrame_.get(), &CMainFrame::LetzteDateienGeaendert);
    prompts_.SetParent(mainFrame_.get());

    // A command-line print needs the frame too, because Oeffnen refuses to work without one, but
    // it stays hidden.
    if (!drucken) mainFrame_->show();
    // Done before any file opens, so a command-line print also starts from landscape.
    SetPrinterLandscape();
    if (!drucken) {
        // No files at all counts as success, and so does one opened file out of several. If every
        // file fails, the start fails too, unless files handed over in the meantime are waiting.
        const bool geoeffnet = dateien.isEmpty() || OpenDocumentFiles(dateien) > 0;
        // The waiting files open from the event loop, after this function has returned. The list
        // is emptied only when the timer fires, so it is still filled for the return value below.
        if (!uebergebenVorStart_.isEmpty())
            QTimer::singleShot(0, this, [this] { Uebernehmen(std::exchange(uebergebenVorStart_, {})); });
        return geoeffnet || !uebergebenVorStart_.isEmpty();
    }
    // drucken is only ever set together with exactly one file, so first() has an element.
    CChildFrame* frame = OpenDocumentFile(dateien.first());
    if (!frame) return false;
    // A printout the device refused ends as a failure.
    ohneFehlerBeendet_ = PrintFromCommandLine(*frame, druckerName);
    return false;
}

// Before the main window exists the paths are only collected, and several hand-overs add up;
// InitInstance opens them later. An empty list still brings the window to the front, as when the
// program is started a second time without a file.
void CNivoraApp::Uebernehmen(const QStringList& dateien)
{
    if (!mainFrame_) {
        uebergebenVorStart_ += dateien;
        return;
    }
    mainFrame_->InDenVordergrund();
    OpenDocumentFiles(dateien);
}

bool CNivoraApp::PrintFromCommandLine(CChildFrame& frame, const QString& drucker)
{
    // Set before the command, because the job starts from this printer's settings.
    if (!drucker.isEmpty()) Drucker().setPrinterName(drucker);
    frame.View()->OnCommand(befehl::kDruckenDirekt);
    // The outcome is read straight after the command, so the job has to be over when OnCommand
    // returns.
    return !frame.View()->letzterAuftrag.fehlgeschlagen;
}

// ---------------------------------------------------------------------------------------------
// Files

QStringList CNivoraApp::LetzteDateien()
{
    // The keys count from 1, with the newest file first. Empty entries are skipped, so the list
    // has no gaps even if the stored keys do.
    QStringList dateien;
    QSettings& s = RohEinstellungen();
    for (int i = 1; i <= befehl::kLetzteDateiAnzahl; ++i) {
        const QString p = s.value(kLetzteDateienGruppe + QStringLiteral("/Datei%1").arg(i)).toString();
        if (!p.isEmpty()) dateien.append(p);
    }
    return dateien;
}

// Removing the path before putting it in front keeps it from appearing twice: with A, B, C stored,
// opening B gives B, A, C. Paths are compared as exact text, so callers should pass the absolute
// form that Oeffnen uses.
void CNivoraApp::LetzteDateiMerken(const QString& path)
{
    QStringList dateien = LetzteDateien();
    dateien.removeAll(path);
    dateien.prepend(path);
    LetzteDateienSchreiben(dateien);
}

void CNivoraApp::LetzteDateiVergessen(const QString& path)
{
    QStringList dateien = LetzteDateien();
    // Nothing is written when the path was not in the list, which also spares the menu a needless
    // rebuild.
    if (dateien.removeAll(path) > 0) LetzteDateienSchreiben(dateien);
}

// Goes through all the slots, not just the filled ones: with two paths, Datei1 and Datei2 are
// written and the later keys removed, so no old entry stays behind. Paths beyond the last slot are
// dropped. The signal comes after the writing, so a listener that reads the list gets the new one.
void CNivoraApp::LetzteDateienSchreiben(const QStringList& dateien)
{
    QSettings& s = RohEinstellungen();
    for (int i = 1; i <= befehl::kLetzteDateiAnzahl; ++i) {
        const QString key = kLetzteDateienGruppe + QStringLiteral("/Datei%1").arg(i);
        if (i <= dateien.size()) s.setValue(key, dateien[i - 1]);
        else s.remove(key);
    }
    emit letzteDateienGeaendert();
}

int CNivoraApp::OpenDocumentFiles(const QStringList& paths)
{
    // What failed is told once for the whole call, not in a box for every file.
    std::vector<Fehlschlag> fehler;
    int geoeffnet = 0;
    // Adds 1 for every path that ends up with a window. A file that was already open counts too,
    // since Oeffnen returns its window.
    for (const QString& p : paths) geoeffnet += Oeffnen(p, fehler) != nullptr;
    if (!fehler.empty()) prompts_.Message(platform::MessageKind::Error, FehlerZusammen(fehler));
    return geoeffnet;
}

// Expects at least one failure. A single one keeps its own message, without the heading and
// without being shortened.
std::string CNivoraApp::FehlerZusammen(const std::vector<Fehlschlag>& fehler)
{
    if (fehler.size() == 1) return fehler.front().meldung;
    // The first few, each cut to a few lines' length; a box of thousands would be unreadable.
    constexpr std::size_t kGezeigt = 10, kLaengste = 200;
    std::string text = Sprintf(oeffnentexte::kMehrereFehlgeschlagen, static_cast<int>(fehler.size()));
    for (std::size_t i = 0; i < fehler.size() && i < kGezeigt; ++i) {
        // Each names its file; "Unerwartetes Dateiformat." does not by itself.
        const std::string f = fehler[i].meldung.find(fehler[i].pfad) != std::string::npos
                                  ? fehler[i].meldung
                                  : fehler[i].pfad + "\n" + fehler[i].meldung;
        text += "\n\n";
        // Lengths are in bytes. An entry of 260 bytes becomes its first 100, an ellipsis (0x85 in
        // Windows-1252) and its last 100, so the start of the path and the end of the message both
        // remain.
        if (f.size() <= kLaengste) text += f;
        else text += f.substr(0, kLaengste / 2) + "\x85" + f.substr(f.size() - kLaengste / 2);
    }
    // With 13 failures the heading says 13, ten are listed and this line accounts for the other 3.
    if (fehler.size() > kGezeigt)
        text += "\n\n" + Sprintf(oeffnentexte::kWeitereFehlgeschlagen, static_cast<int>(fehler.size() - kGezeigt));
    return text;
}

// For a single file: Oeffnen adds at most one failure, so at most one box comes from here. Null
// without a message means that there is no main window.
CChildFrame* CNivoraApp::OpenDocumentFile(const QString& path)
{
    std::vector<Fehlschlag> fehler;
    CChildFrame* frame = Oeffnen(path, fehler);
    for (const Fehlschlag& f : fehler) prompts_.Message(platform::MessageKind::Error, f.meldung);
    return frame;
}

std::unique_ptr<CVorabLesen> CNivoraApp::VorabLesenStarten(const QString& datei)
{
    // The same path Oeffnen gives the document, so that its open can take the read.
    const OeffnenZiel ziel = ZielZumOeffnen(NativerPfad(QFileInfo(datei).absoluteFilePath()));
    // A target that cannot be opened gives no read ahead and no message; the later open reports
    // it.
    if (!ziel.Oeffnen()) return nullptr;
    // The viewer keeps the lines, for its file viewer.
    return std::make_unique<CVorabLesen>(ziel.pfad, kProgrammSchalter, true);
}

// Only asks whether the guard is taken and acquires nothing. The answer is a forecast: another
// instance can start or end before InitInstance asks in earnest.
bool CNivoraApp::UebergibtWohl(const AnwendungsOptionen& optionen)
{
    return optionen.einzelInstanz &&
           CEinzelInstanz(ToQt(shelltexte::kEinzelInstanzName), optionen.einzelInstanzOrdner).Belegt();
}

// Has to be called before the first open, because that one takes the read out of vorab_ whether it
// can use it or not.
void CNivoraApp::SetVorabLesen(std::unique_ptr<CVorabLesen> vorab) { vorab_ = std::move(vorab); }

// Returns the window showing the file, or null. A failure is added to fehler instead of being
// shown, so that the caller can put several into one message.
CChildFrame* CNivoraApp::Oeffnen(const QString& path, std::vector<Fehlschlag>& fehler)
{
    // Only the program's first open may take the read ahead; a read it does not take ends here.
    const std::unique_ptr<CVorabLesen> vorab = std::move(vorab_);
    if (!mainFrame_) return nullptr;
    const OeffnenZiel ziel = ZielZumOeffnen(NativerPfad(QFileInfo(path).absoluteFilePath()));
    if (!ziel.Oeffnen()) {
        fehler.push_back({FromQt(QFileInfo(path).absoluteFilePath()), ziel.meldung});
        return nullptr;
    }
    const QString absolut = PfadText(ziel.pfad);
    const std::string& nativ = ziel.pfad;
    // A file that is already open gets its window activated instead of a second document. The
    // comparison is by exact path, which is why both sides use the path from ZielZumOeffnen. The
    // recent-file list is not touched in this case.
    for (CChildFrame* kind : mainFrame_->Children()) {
        if (kind->Document()->dokumentPfad == nativ) {
            mainFrame_->MdiArea()->setActiveSubWindow(kind);
            return kind;
        }
    }
    // Held by a shared pointer, because NewWindow can show the same document in further windows.
    auto doc = std::make_shared<CNivoraDoc>(kontext_.vorgabenNeueFahrten, &prompts_);
    // The document only borrows the read. The pointer is cleared again after opening, since vorab
    // is destroyed when this function ends.
    doc->vorab = vorab.get();
    const bool offen = doc->OnOpenDocument(nativ);
    doc->vorab = nullptr;
    if (!offen) {
        // Only a wrong format has a text of its own; all other errors get the general message with
        // the path.
        if (doc->letzterFehler == CNivoraDoc::OpenError::InvalidFormat)
            fehler.push_back({FromQt(absolut), shelltexte::kUnerwartetesFormat});
        else
            fehler.push_back({FromQt(absolut), Sprintf("%s\nDie Datei kann nicht ge\xF6" "ffnet werden.", FromQt(absolut).c_str())});
        return nullptr;
    }
    doc->geleseneDateien.Add(kontext_.gelesen);
    auto* frame = new CChildFrame(Umgebung(), doc);
    mainFrame_->AddChild(frame);
    // Reached only after a successful open, so a file that failed does not enter the list.
    LetzteDateiMerken(absolut);
    return frame;
}

// The number is raised for each new document and nothing here lowers it: after NivorA1 is closed,
// the next one is NivorA2.
CChildFrame* CNivoraApp::NewDocument()
{
    if (!mainFrame_) return nullptr;
    auto doc = std::make_shared<CNivoraDoc>(kontext_.vorgabenNeueFahrten, &prompts_);
    // A new document's name, as its window title and the view's title show it: "NivorA1", ...
    doc->dokumentName = Sprintf("%s%d", shelltexte::kDokumentName, ++neueDokumente_);
    auto* frame = new CChildFrame(Umgebung(), doc);
    mainFrame_->AddChild(frame);
    return frame;
}

// The new frame shows the same document, not a copy. It takes over the title of the window it was
// made from.
CChildFrame* CNivoraApp::NewWindow(CChildFrame& vorlage)
{
    if (!mainFrame_) return nullptr;
    auto* frame = new CChildFrame(Umgebung(), vorlage.Document());
    frame->setWindowTitle(vorlage.windowTitle());
    mainFrame_->AddChild(frame);
    return frame;
}

void CNivoraApp::OnFileOpen()
{
    QSettings& s = RohEinstellungen();
    const QString key = QStringLiteral("Sonstiges/LastFileOpen");
    const QString vorschlag = s.value(key).toString();
    const QString gewaehlt = dateiAuswahl ? dateiAuswahl(mainFrame_.get(), vorschlag) : QString();
    // A cancelled dialog leaves the stored path as it was.
    if (gewaehlt.isEmpty()) return;
    OpenDocumentFile(gewaehlt);
    // Stored even when the file could not be opened, so the next dialog starts in the same folder.
    s.setValue(key, gewaehlt);
}

QString CNivoraApp::DateiDialog(QWidget* parent, const QString& vorschlag)
{
    QFileDialog dlg(parent, ToQt(shelltexte::kOeffnenTitel));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilters({ToQt(shelltexte::kDateifilter) + QStringLiteral(" (*)"), ToQt(shelltexte::kAlleDateien)});
    // The last path is split: "/daten/a" opens the folder /daten with a selected.
    if (!vorschlag.isEmpty()) {
        const QFileInfo info(vorschlag);
        dlg.setDirectory(info.absolutePath());
        dlg.selectFile(info.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

void CNivoraApp::OnAbout()
{
    CAboutDlg dlg(mainFrame_.get());
    dlg.exec();
}

bool CNivoraApp::LoadQtTranslations()
{
    // The static variable makes the search run once per process, so further calls neither install
    // a second translator nor repeat the warning; they get the first result.
    static const bool geladen = [] {
        // Owned by the Qt application object, which therefore has to exist before the first
        // CNivoraApp is constructed.
        auto* uebersetzer = new QTranslator(QCoreApplication::instance());
        const QLocale deutsch(QLocale::German, QLocale::Germany);
        // Dates and sizes in Qt's own dialogs too; the C library's locale stays "C".
        QLocale::setDefault(deutsch);
        // Debian's translations, or a "translations" folder beside the program (Windows).
        for (const QString& ordner : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
            // The first folder with a matching file wins. Qt tries the full locale name first and
            // then shorter ones, so de_DE also finds qtbase_de.qm.
            if (uebersetzer->load(deutsch, QStringLiteral("qtbase"), QStringLiteral("_"), ordner)) {
                QCoreApplication::installTranslator(uebersetzer);
                return true;
            }
        }
        // The program runs on without the file; only the texts of Qt's own dialogs stay
        // untranslated.
        delete uebersetzer;
        std::fprintf(stderr, "nivora: warning: Qt's German translations (qtbase_de.qm) are not installed\n");
        return false;
    }();
    return geladen;
}

// ---------------------------------------------------------------------------------------------
// Printer

AnsichtUmgebung CNivoraApp::Umgebung()
{
    // The frame may be null here, so the callers check mainFrame_ before they ask for this.
    return {kontext_, Einstellungen(), prompts_, dialoge, mainFrame_.get()};
}

QPrinter& CNivoraApp::Drucker()
{
    // The printer is made on first use and then kept, so settings left by one job are there for
    // the next. An orientation chosen earlier is remembered in druckerQuer_ and applied here, so
    // it does not matter which comes first.
    if (!drucker_) {
        drucker_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        drucker_->setPageOrientation(druckerQuer_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    return *drucker_;
}

void CNivoraApp::SetPrinterLandscape()
{
    druckerQuer_ = true;
    // A printer that does not exist yet is not created just to be turned; Drucker does that later
    // from the flag.
    if (drucker_) drucker_->setPageOrientation(QPageLayout::Landscape);
}

void CNivoraApp::SetPrinterPortrait()
{
    // The flag is set even when there is a printer already, so that it keeps matching the last
    // choice.
    druckerQuer_ = false;
    if (drucker_) drucker_->setPageOrientation(QPageLayout::Portrait);
}

// ---------------------------------------------------------------------------------------------
// Program symbol: a strip with a deviation curve.

