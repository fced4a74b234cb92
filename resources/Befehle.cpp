/*
 * Holds the command set as constant tables and answers lookups on them. Questions about a
 * command's handler, prompt or tool tip run through FindeBefehl, which folds the id ranges of road
 * surfaces and recent files onto one entry; MenueText searches the menu rows instead. The spans
 * and pointers handed out refer to static tables, so they stay valid for the whole run and nobody
 * frees them. Nothing here changes state, so the functions can be called in any order.
 */
#include "resources/Befehle.h"

#include <cstring>

#include "state/Bearbeitungsstand.h"

namespace {

using namespace befehl;
using Z = Zustaendig;

// A literal is split after a hex escape where the next letter is itself a hex digit, because the
// escape takes in all hex digits that follow: "\xD6ffnet" would read as \xD6ff, which does not fit
// a char, while "f\xFCr" can stay whole. The newline parts status prompt and tool tip; a null
// prompt yields neither. Ids must stay unique, since the search stops at the first match.
constexpr BefehlInfo kBefehle[] = {
    {kNeu, Z::Rahmen, "Erstellt ein leeres Dokumentfenster\nNeu"},
    {kOeffnen, Z::Anwendung, "\xD6" "ffnet eine Messfahrtdatei\n\xD6" "ffnen"},
    {kSchliessen, Z::Rahmen, "Schlie\xDF" "t das aktive Dokument\nSchlie\xDF" "en"},
    {kExportieren, Z::Ansicht, "Exportiert die Messdaten\nMessdaten exportieren"},
    {kDiagrammDrucken, Z::Ansicht, "Diagramm Drucken\nDiagramm Drucken"},
    {kDrucken, Z::Ansicht, "Druckt das aktive Dokument\nDrucken"},
    {kDruckenDirekt, Z::Ansicht, "Druckt das aktive Dokument ohne Druckdialog\nDirekt drucken"},
    {kDruckvorschau, Z::Ansicht, "Zeigt die ganzen Seiten an\nSeitenansicht"},
    {kSeitenansicht, Z::Ansicht, "Seitenansicht f\xFCr Diagramm \xF6" "ffnen\nSeitenansicht"},
    {kDruckereinrichtung, Z::Rahmen, "\xC4ndert die Druckeroptionen\nDruckereinrichtung"},
    {kVorgabenNeueFahrten, Z::Keiner, "Vorgaben f\xFCr neue Fahrten\nVorgaben"},
    {kBearbeitungsstandZuruecksetzen, Z::Keiner, "Setzt den Bearbeitungsstand auf den Ursprung zur\xFC" "ck\nZur\xFC" "cksetzen"},
    {kLetzteDatei, Z::Rahmen, "\xD6" "ffnet dieses Dokument\nLetzte Datei"},
    {kBeenden, Z::Rahmen, "Beendet das Programm\nBeenden"},
    {kSymbolleiste, Z::Rahmen, "Blendet die Symbolleiste ein oder aus\nSymbolleiste"},
    {kStatusleiste, Z::Rahmen, "Blendet die Statusleiste ein oder aus\nStatusleiste"},
    {kFensterlayoutZuruecksetzen, Z::Ansicht, "Setzt die gespeicherten Spaltenbreiten zur\xFC" "ck\nFensterlayout zur\xFC" "cksetzen"},
    {kEinstellungenFahrt, Z::Keiner, "Einstellungen f\xFCr die Fahrt\nEinstellungen"},
    {kVergleichsfahrten, Z::Keiner, "Vergleichsfahrten\nVergleichsfahrten"},
    {kMessungskommentare, Z::Keiner, "Messungskommentare bearbeiten\nMessungskommentare"},
    {kMessungskopfdaten, Z::Keiner, "Messungskopfdaten bearbeiten\nMessungskopfdaten"},
    {kFreienTextEinfuegen, Z::Keiner, "freien Text einf\xFCgen\nfreien Text einf\xFCgen"},
    {kFreieTexte, Z::Keiner, "freie Texte bearbeiten\nfreie Texte"},
    {kBereichstextEinfuegen, Z::Keiner, "Bereichstext einf\xFCgen\nBereichstext einf\xFCgen"},
    {kBereichstexte, Z::Keiner, "Bereichstexte bearbeiten\nBereichstexte"},
    {kUeberschriften, Z::Keiner, "\xDC" "berschriften bearbeiten\n\xDC" "berschriften"},
    {kFahrbahnoberflaecheErste, Z::Keiner, "Fahrbahnoberfl\xE4" "che der Fahrt\nFahrbahnoberfl\xE4" "che"},
    {kMessstellen, Z::Keiner, "darzustellende Messstellen\nMessstellen"},
    {kMassstab100, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 100\n1 : 100"},
    {kMassstab200, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 200\n1 : 200"},
    {kMassstab400, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 400\n1 : 400"},
    {kMassstab1000, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 1000\n1 : 1000"},
    {kMassstab2000, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 2000\n1 : 2000"},
    {kMassstab5000, Z::Keiner, "Ma\xDFstab der L\xE4nge 1 : 5000\n1 : 5000"},
    {kKorrekturwert, Z::Keiner, "Korrekturwert f\xFCr Messwerte\nKorrekturwert"},
    {kStreckenabschnitte, Z::Ansicht, "Streckenabschnitte bearbeiten\nStreckenabschnitte"},
    {kAutomatischeErkennung, Z::Keiner, "Automatische Erkennung\nAutomatische Erkennung"},
    {kAuswertung, Z::Ansicht, "Auswertung anzeigen/bearbeiten\nAuswertung"},
    {kKopfFusstexte, Z::Keiner, "Kopf-/Fu\xDFtexte f\xFCr den Ausdruck\nKopf-/Fu\xDFtexte"},
    {kSeitenansichtAuswertung, Z::Ansicht, "Seitenansicht der Auswertung \xF6" "ffnen\nSeitenansicht Auswertung"},
    {kAuswertungDrucken, Z::Ansicht, "Auswertung drucken\nAuswertung drucken"},
    {kFensterNeu, Z::Rahmen, "\xD6" "ffnet ein weiteres Fenster f\xFCr das aktive Dokument\nNeues Fenster"},
    {kUeberlappend, Z::Rahmen, "Ordnet die Fenster \xFC" "berlappend an\n\xDC" "berlappend"},
    {kNebeneinander, Z::Rahmen, "Ordnet die Fenster nebeneinander an\nNebeneinander"},
    {kUebereinander, Z::Rahmen, "Ordnet die Fenster \xFC" "bereinander an\n\xDC" "bereinander"},
    {kSymboleAnordnen, Z::Rahmen, "Ordnet die Symbole am unteren Fensterrand an\nSymbole anordnen"},
    {kInfo, Z::Anwendung, "Zeigt Programminformationen an\nInfo"},
    {kDateiViewer, Z::Rahmen, "Datei-Viewer ein-/ausblenden.\nDatei-Viewer ein-/ausblenden"},
    {kZoom, Z::Ansicht, "Zoomstufe weiter schalten\nZoom"},
    {kSeiteZurueck, Z::Ansicht, "Eine Seite zur\xFC" "ck\nSeite zur\xFC" "ck"},
    {kSeiteWeiter, Z::Ansicht, "Eine Seite weiter\nSeite weiter"},
    {kSeiteZurueckTaste, Z::Ansicht, "Eine Seite zur\xFC" "ck\nSeite zur\xFC" "ck"},
    {kSeiteWeiterTaste, Z::Ansicht, "Eine Seite weiter\nSeite weiter"},
    {kRaster2m, Z::Ansicht, "2m-Raster ein-/ausblenden\n2m-Raster ein-/ausblenden"},
    {kStreifenUmschalten, Z::Ansicht,
     "Diagrammansicht mit 2 oder 3 Streifen umschalten\nDiagrammansicht 2/3 Streifen"},
    {kEditorBearbeitungsstand, Z::Ansicht, nullptr},
    {kSymbol32830, Z::Keiner, nullptr},
    {kMenueleistenRepositionieren, Z::Rahmen, "Repositioniert die beiden Men\xFCleisten an ihre normale Stelle."},
};

using A = MenueArt;

// The "&Datei" items of menu 128 are those of menu 129 that need no document.
constexpr MenueZeile kMenue128[] = {
    {A::Untermenue, 0, "&Datei"},
    {A::Eintrag, kOeffnen, "\xD6&ffnen...\tStrg+O"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kDruckereinrichtung, "Drucker&einrichtung..."},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kVorgabenNeueFahrten, "Vorgaben f\xFCr neue Fahrten"},
    {A::Trenner, 0, nullptr},
    {A::LetzteDateien, kLetzteDatei, "Letzte Datei"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kBeenden, "&Beenden"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&Ansicht"},
    {A::Eintrag, kSymbolleiste, "&Symbolleiste"},
    {A::Eintrag, kStatusleiste, "S&tatusleiste"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&?"},
    {A::Eintrag, kInfo, "Inf&o \xFC" "ber Nivora..."},
    {A::UntermenueEnde, 0, nullptr},
};

// The rows form a flat bracket structure: Untermenue opens a level and its UntermenueEnde closes
// it, so removing one alone puts the rows after it on the wrong level. The scale menu is the
// nested case, inside "&Messfahrt". The key after a tab is not the binding: Strg+P is shown with
// kDiagrammDrucken, while kTasten ties Ctrl+P to kDrucken.
constexpr MenueZeile kMenue129[] = {
    {A::Untermenue, 0, "&Datei"},
    {A::Eintrag, kOeffnen, "\xD6&ffnen...\tStrg+O"},
    {A::Eintrag, kSchliessen, "&Schlie\xDF" "en"},
    {A::Eintrag, kExportieren, "Messdaten e&xportieren"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kDiagrammDrucken, "&Drucken...\tStrg+P"},
    {A::Eintrag, kSeitenansicht, "Sei&tenansicht"},
    {A::Eintrag, kDruckereinrichtung, "Drucker&einrichtung..."},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kVorgabenNeueFahrten, "Vorgaben f\xFCr neue Fahrten"},
    {A::Eintrag, kBearbeitungsstandZuruecksetzen, "Bearbeitungsstand  auf Ursprung zur\xFC" "cksetzen ..."},
    {A::Trenner, 0, nullptr},
    {A::LetzteDateien, kLetzteDatei, "Letzte Datei"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kBeenden, "&Beenden"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&Ansicht"},
    {A::Eintrag, kSymbolleiste, "&Symbolleiste"},
    {A::Eintrag, kStatusleiste, "S&tatusleiste"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kFensterlayoutZuruecksetzen, "&Fensterlayout zur\xFC" "cksetzen"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&Messfahrt"},
    {A::Eintrag, kEinstellungenFahrt, "Einstellungen f\xFCr die Fahrt"},
    {A::Eintrag, kVergleichsfahrten, "&Vergleichsfahrten"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kMessungskommentare, "Messungskommentare bearbeiten"},
    {A::Eintrag, kMessungskopfdaten, "Messungskopfdaten bearbeiten"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kFreienTextEinfuegen, "freien Text einf\xFCgen"},
    {A::Eintrag, kFreieTexte, "freie Texte bearbeiten"},
    {A::Eintrag, kBereichstextEinfuegen, "Bereichstext einf\xFCgen"},
    {A::Eintrag, kBereichstexte, "Bereichstexte bearbeiten"},
    {A::Eintrag, kUeberschriften, "\xDC" "berschriften bearbeiten"},
    {A::Trenner, 0, nullptr},
    {A::Fahrbahnoberflaechen, kFahrbahnoberflaecheErste, "Fahrbahnoberfl\xE4" "che"},
    {A::Eintrag, kMessstellen, "darzustellende Messstellen"},
    {A::Untermenue, 0, "Ma\xDFstab der L\xE4nge"},
    {A::Eintrag, kMassstab100, "1 : 100"},
    {A::Eintrag, kMassstab200, "1 : 200"},
    {A::Eintrag, kMassstab400, "1 : 400"},
    {A::Eintrag, kMassstab1000, "1 : 1000"},
    {A::Eintrag, kMassstab2000, "1 : 2000"},
    {A::Eintrag, kMassstab5000, "1 : 5000"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Eintrag, kKorrekturwert, "Korrekturwert f\xFCr Messwerte"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "A&uswertung"},
    {A::Eintrag, kStreckenabschnitte, "Streckenabschnitte bearbeiten"},
    {A::Eintrag, kAutomatischeErkennung, "Automatische Erkennung"},
    {A::Eintrag, kAuswertung, "Auswertung anzeigen/bearbeiten"},
    {A::Trenner, 0, nullptr},
    {A::Eintrag, kKopfFusstexte, "Kopf-/Fu\xDFtexte f\xFCr den Ausdruck"},
    {A::Eintrag, kSeitenansichtAuswertung, "Seitenansicht Auswertung"},
    {A::Eintrag, kAuswertungDrucken, "Auswertung drucken"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&Fenster"},
    {A::Eintrag, kFensterNeu, "Neues &Fenster"},
    {A::Eintrag, kUeberlappend, "\xDC" "ber&lappend"},
    {A::Eintrag, kNebeneinander, "&Nebeneinander"},
    {A::Eintrag, kUebereinander, "&\xDC" "bereinander"},
    {A::Eintrag, kSymboleAnordnen, "&Symbole anordnen"},
    {A::UntermenueEnde, 0, nullptr},
    {A::Untermenue, 0, "&?"},
    {A::Eintrag, kInfo, "Inf&o \xFC" "ber Nivora..."},
    {A::UntermenueEnde, 0, nullptr},
};

// Zero can serve as separator because no command has that id. kSymbol32830 is in kBefehle, but
// with a null prompt and no handler, so its tool tip is empty.
constexpr int kSymbolleiste128[] = {
    kOeffnen, 0,
    kDiagrammDrucken, kSeitenansicht, kSeitenansichtAuswertung, 0,
    kDateiViewer, 0,
    kSeiteZurueck, kSeiteWeiter, kZoom, kStreifenUmschalten, kRaster2m, 0,
    kMessungskommentare, kMessungskopfdaten, kFreienTextEinfuegen, kFreieTexte, kBereichstextEinfuegen,
    kBereichstexte, 0,
    kSymbol32830,
};

// The paging keys have ids of their own, apart from the tool bar's kSeiteZurueck and kSeiteWeiter,
// so a new handler or prompt for one pair does not reach the other. kNeu has a key but stands in
// neither menu.
constexpr Tastenkuerzel kTasten[] = {
    {kOeffnen, "Ctrl+O"},
    {kDrucken, "Ctrl+P"},
    {kSeiteZurueckTaste, "PgUp"},
    {kSeiteWeiterTaste, "PgDown"},
    {kEditorBearbeitungsstand, "ScrollLock"},
    {kNeu, "Ctrl+N"},
};

// Splits a prompt at its first newline: n = 0 gives the part before it, any other n the whole
// rest. "Zoomstufe weiter schalten\nZoom" yields "Zoom" for 1. Without a newline the whole text
// belongs to 0 and the rest is empty.
std::string Zeile(const char* prompt, int n)
{
    // Some entries have a null prompt, and strchr must not be given null.
    if (!prompt) return {};
    const char* nl = std::strchr(prompt, '\n');
    if (n == 0) return nl ? std::string(prompt, nl) : std::string(prompt);
    return nl ? std::string(nl + 1) : std::string();
}

}  // namespace

std::span<const BefehlInfo> Befehle()
{
    return kBefehle;
}

// Scans kBefehle from the top. Id 1503 is looked up as 1500 and 57620 as 57616, so the id in the
// entry returned can differ from the one asked for; a caller that needs the index must keep its
// own id.
const BefehlInfo* FindeBefehl(int id)
{
    // This range includes its last id, 1566, while the next is given by a count and ends before
    // 57616 + 10, at 57625. Folding has to precede the search, as the table lists just the first
    // id of both ranges.
    if (id >= kFahrbahnoberflaecheErste && id <= kFahrbahnoberflaecheLetzte) id = kFahrbahnoberflaecheErste;
    if (id >= kLetzteDatei && id < kLetzteDatei + kLetzteDateiAnzahl) id = kLetzteDatei;
    // By reference, because the address returned must be that of the table element, not of a loop
    // copy.
    for (const BefehlInfo& b : kBefehle)
        if (b.id == id) return &b;
    return nullptr;
}

// Keiner can mean an unknown id or a known command listed without a handler, such as
// kKorrekturwert. To tell them apart, ask FindeBefehl.
Zustaendig ZustaendigFuer(int id)
{
    const BefehlInfo* b = FindeBefehl(id);
    return b ? b->zustaendig : Zustaendig::Keiner;
}

std::string StatusPrompt(int id)
{
    const BefehlInfo* b = FindeBefehl(id);
    return b ? Zeile(b->prompt, 0) : std::string();
}

// The prompt of kMenueleistenRepositionieren has no newline, so its tool tip is empty although its
// status prompt is filled.
std::string ToolTip(int id)
{
    const BefehlInfo* b = FindeBefehl(id);
    return b ? Zeile(b->prompt, 1) : std::string();
}

std::span<const MenueZeile> MenueZeilen(Menue menue)
{
    if (menue == Menue::OhneDokument) return kMenue128;
    return kMenue129;
}

// The text comes back as stored, with the "&" mark and any tab and key text, so a caller showing
// it outside a menu has to strip them. The ranges are not folded here: 1500 finds the surface row,
// 1503 gives an empty string.
std::string MenueText(int id)
{
    // The order of the pair gives menu 129 precedence over 128.
    for (auto menue : {MenueZeilen(Menue::MitDokument), MenueZeilen(Menue::OhneDokument)})
        for (const MenueZeile& z : menue)
            if (z.id == id && z.text && z.art != MenueArt::Untermenue) return z.text;
    // Id 0 ends here too: separators and closing rows have no text, and the test on art leaves out
    // the sub-menu titles.
    return {};
}

std::span<const int> SymbolleistenBefehle()
{
    return kSymbolleiste128;
}

std::span<const Tastenkuerzel> Tastenkuerzel128()
{
    return kTasten;
}

// Sorts the surface indices by the first word of the name, compared exactly. Indices ascend within
// a group, and a group without a match is returned empty. The id range 1500 to 1566 has room for
// 67 names; for a longer list kFahrbahnoberflaecheLetzte has to grow, or FindeBefehl misses the
// ids beyond it.
std::vector<FahrbahnGruppe> FahrbahnoberflaechenGruppen()
{
    std::vector<FahrbahnGruppe> gruppen{{"AC", {}}, {"MA", {}}, {"PA", {}}, {"SMA", {}}, {"Sonstige", {}}};
    for (int i = 0; i < kStrassenoberflaechenAnzahl; ++i) {
        const std::string name = Strassenoberflaechen[i];
        // Without a blank, find returns npos and substr takes the whole name.
        const std::string erstesWort = name.substr(0, name.find(' '));
        // Starts at the last group, the catch-all, which the loop leaves out: "SMA" moves g to 3,
        // an unlisted word leaves it at 4. "Sonstige" must therefore stay last.
        size_t g = gruppen.size() - 1;
        for (size_t k = 0; k + 1 < gruppen.size(); ++k)
            if (erstesWort == gruppen[k].name) g = k;
        gruppen[g].indizes.push_back(i);
    }
    return gruppen;
}
