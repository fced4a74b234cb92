#pragma once
// The desktop program's commands as plain data: ids, who handles each, the prompts of the
// string table, the menus 128 (no document) and 129 (a document window), the tool bar and the
// accelerators. The widgets build their menus and bars from these tables and nothing else.
// Texts are Windows-1252 bytes; "\t" in a menu text separates the shown key.

#include <span>
#include <string>
#include <vector>

#include "base/Version.h"

namespace befehl {

constexpr int kNeu = 57600;
constexpr int kOeffnen = 57601;
constexpr int kSchliessen = 57602;
constexpr int kDruckereinrichtung = 57606;
constexpr int kDrucken = 57607;              // Ctrl+P: print in the current kind
constexpr int kDruckenDirekt = 57608;
constexpr int kDruckvorschau = 57609;
constexpr int kLetzteDatei = 57616;          // first entry of the recent-file list
constexpr int kLetzteDateiAnzahl = 10;
constexpr int kFensterNeu = 57648;
constexpr int kSymboleAnordnen = 57649;
constexpr int kUeberlappend = 57650;
constexpr int kUebereinander = 57651;
constexpr int kNebeneinander = 57652;
constexpr int kInfo = 57664;
constexpr int kBeenden = 57665;
constexpr int kSymbolleiste = 59392;
constexpr int kStatusleiste = 59393;

constexpr int kStreifenUmschalten = 30001;
constexpr int kFensterlayoutZuruecksetzen = 30002;
constexpr int kSeiteZurueckTaste = 32775;
constexpr int kSeiteWeiterTaste = 32777;
constexpr int kMessungskommentare = 32780;
constexpr int kSeiteZurueck = 32785;
constexpr int kSeiteWeiter = 32786;
constexpr int kZoom = 32787;
constexpr int kUeberschriften = 32788;
constexpr int kDateiViewer = 32789;
constexpr int kMessstellen = 32790;
constexpr int kVorgabenNeueFahrten = 32791;
constexpr int kAutomatischeErkennung = 32796;
constexpr int kAuswertungDrucken = 32798;
constexpr int kFreieTexte = 32799;
constexpr int kMassstab100 = 32803;
constexpr int kMassstab200 = 32804;
constexpr int kMassstab400 = 32805;
constexpr int kEditorBearbeitungsstand = 32806;   // Scroll Lock
constexpr int kFreienTextEinfuegen = 32807;
constexpr int kBereichstextEinfuegen = 32808;
constexpr int kBereichstexte = 32809;
constexpr int kMessungskopfdaten = 32813;
constexpr int kStreckenabschnitte = 32815;
constexpr int kKopfFusstexte = 32816;
constexpr int kExportieren = 32818;
constexpr int kKorrekturwert = 32821;
constexpr int kSeitenansichtAuswertung = 32822;
constexpr int kDiagrammDrucken = 32823;
constexpr int kSeitenansicht = 32824;
constexpr int kBearbeitungsstandZuruecksetzen = 32826;
constexpr int kRaster2m = 32827;
constexpr int kSymbol32830 = 32830;
constexpr int kMassstab1000 = 32831;
constexpr int kMassstab2000 = 32833;
constexpr int kMassstab5000 = 32834;
constexpr int kVergleichsfahrten = 32837;
constexpr int kAuswertung = 32838;
constexpr int kEinstellungenFahrt = 32898;
constexpr int kMenueleistenRepositionieren = 4000;

constexpr int kFahrbahnoberflaecheErste = 1500;   // + index of the road surface name
constexpr int kFahrbahnoberflaecheLetzte = 1566;

}  // namespace befehl

// Who carries out a command. Commands without one are shown disabled.
enum class Zustaendig { Keiner, Anwendung, Rahmen, Ansicht };

struct BefehlInfo {
    int id;
    Zustaendig zustaendig;
    // String table entry: status prompt, "\n", tool tip; null when there is none.
    const char* prompt;
};

// Every command id of the tables below; the road surfaces and the recent files are ranges.
std::span<const BefehlInfo> Befehle();
// The entry of a command; road surface and recent-file ids give their range's entry.
// Null for an unknown id.
const BefehlInfo* FindeBefehl(int id);
Zustaendig ZustaendigFuer(int id);
// The status prompt (first line) and the tool tip (second line); empty when none.
std::string StatusPrompt(int id);
std::string ToolTip(int id);

enum class MenueArt {
    Eintrag,              // id, text
    Trenner,
    Untermenue,           // text; the entries up to the matching UntermenueEnde
    UntermenueEnde,
    LetzteDateien,        // the recent-file list (id kLetzteDatei, text when empty)
    Fahrbahnoberflaechen, // the road surface names, grouped by their first word
};

struct MenueZeile {
    MenueArt art;
    int id;
    const char* text;
};

// The two menu bars by their resource numbers: 128 without any document, 129 with a
// document window.
enum class Menue { OhneDokument = 128, MitDokument = 129 };
std::span<const MenueZeile> MenueZeilen(Menue menue);
// The menu entry text of a command in menu 129 (the one of 128 when 129 lacks it); empty
// when neither has it.
std::string MenueText(int id);

// The tool bar (resource 128), left to right; 0 is a separator.
std::span<const int> SymbolleistenBefehle();

struct Tastenkuerzel {
    int id;
    const char* taste;   // portable key text: "Ctrl+O", "PgUp", "ScrollLock"
};
std::span<const Tastenkuerzel> Tastenkuerzel128();

// The road surface sub-menu: groups "AC", "MA", "PA", "SMA", "Sonstige" with the names of
// Strassenoberflaechen, each name with the id kFahrbahnoberflaecheErste + its index.
struct FahrbahnGruppe {
    std::string name;
    std::vector<int> indizes;
};
std::vector<FahrbahnGruppe> FahrbahnoberflaechenGruppen();

// Texts of the shell.
namespace shelltexte {
inline constexpr const char* kTitel = "Nivora " NIVORA_VERSION_KURZ;             // first line of string 128
inline constexpr const char* kFensterText = "Nivora-Viewer " NIVORA_VERSION_KURZ; // main window before a document
inline constexpr const char* kEinzelInstanzName = "Nivora " NIVORA_VERSION_KURZ " Class";
inline constexpr const char* kDokumentName = "NivorA";              // name of new documents
inline constexpr const char* kDateifilter = "Rezuzureduzarizo";     // open dialog, pattern "*.*"
inline constexpr const char* kAlleDateien = "Alle Dateien (*.*)";
inline constexpr const char* kOeffnenTitel = "\xD6" "ffnen";        // string 61440
inline constexpr const char* kKeineDatei = "keine Datei geladen";
inline constexpr const char* kMomentBitte = "Moment bitte ...";
inline constexpr const char* kUnerwartetesFormat = "Unerwartetes Dateiformat.";
inline constexpr const char* kInfoTitel = "Info \xFC" "ber Nivora";
inline constexpr const char* kInfoProgramm = "Programm zur Darstellung und Auswertung der \nMessdaten von Zodureduven";
inline constexpr const char* kInfoEntwicklung = "Entwicklung, Vertrieb und Service:";
inline constexpr const char* kInfoEMail = "E-Mail:";
inline constexpr const char* kInfoWebsite = "direkt zur Website:";
inline constexpr const char* kFehler3377Titel = "Fehler 3377";
inline constexpr const char* kFehler3377 =
    "Fehler 3377:\nDie folgende Datei konnte nicht ge\xF6" "ffnet werden:\n%s\n\nGetLastError(): %ld";
inline constexpr const char* kFensterklasseFehlt = "Failed to register window class!";
}  // namespace shelltexte
