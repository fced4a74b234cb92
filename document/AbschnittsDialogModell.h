#pragma once
// What the section list (161), the section dialog (162) and the excluded-range dialog (193)
// show and which of their controls are enabled, computed without widgets. None of them
// changes the document: the section list's OK hands back the section text it was given.

#include <optional>
#include <string>
#include <vector>

#include "evaluation/AbschnittListe.h"
#include "evaluation/Ueberschreitung.h"

class CNivoraDoc;

// One section as dialog 162 shows it.
class CAbschnittsDialogModell {
public:
    static constexpr const char* kTitel = "Streckenabschnitt bearbeiten";
    static constexpr const char* kHinweis =
        "Hinweis: \nVermeiden Sie Abschnittswechsel in genau der H\xF6he von m\xF6glichen "
        "abzugsf\xE4higen \xDC" "berschreitungspunkten.";
    static constexpr int kHinweisFarbe = 0xBF0000;   // 0x00BBGGRR: RGB 0, 0, 191

    // Section index of the list; roadSurface: the document's surface name, shown when the
    // section has none; picked0/picked1: the stations last picked in the diagram ("%ld" dm
    // texts, empty when none).
    CAbschnittsDialogModell(const Abschnitt& a, int index, const std::string& roadSurface,
                            const std::string& picked0, const std::string& picked1);

    // "Standard" followed by the road surface names 1 to 60.
    static std::vector<std::string> SurfaceEntries();

    int index = 0;
    std::string position;          // 1073, m
    bool positionReadOnly = false; // the first section's start is the range start
    bool pickButtonsVisible = true;   // 1128 and 1129
    std::string breite;            // 1074
    std::string grenzwert;         // 1124, mm
    std::string faktorK;           // 1126
    std::string einheitspreis;     // 1127
    std::string fahrbahnoberflaeche;   // 1130
    int surfaceSelection = 0;      // 1172: 0 "Standard", k the surface name k
    bool auswerten = false;        // 1065
    std::string mittlereGeschw;    // 1136
    std::string varK;              // 1139

    struct PickButton {
        std::string text;          // "<   " and the station in m
        std::string station;       // m, one decimal; what a press puts into the position
        bool enabled = false;
    };
    PickButton pick[2];            // 1128, 1129

    // Everything but "Abbrechen" and the two read-only edits is disabled.
    static constexpr bool kEingabenAktiv = false;
    static constexpr bool kOkAktiv = false;
};

// The section list of dialog 161.
class CAbschnittsListeModell {
public:
    enum class Ausrichtung { Links, Rechts, Mitte };
    struct SpaltenKopf {
        const char* titel;
        Ausrichtung ausrichtung;
        int breite;
    };
    static constexpr int kSpaltenAnzahl = 10;
    static const SpaltenKopf kSpalten[kSpaltenAnzahl];
    static constexpr const char* kProfilSection = "Spaltenbreiten";
    static constexpr const char* kProfilEntry = "BreitenaendernDlg";
    static constexpr const char* kTitel = "Streckenabschnitte bearbeiten";

    // The evaluated range as texts in m and the section text, as the view gives them.
    CAbschnittsListeModell(const std::string& vonText, const std::string& bisText,
                           const std::string& abschnitteText);
    // The same taken from the document's processing state.
    static CAbschnittsListeModell FromDoc(const CNivoraDoc& doc);

    int Count() const { return liste.Count(); }
    // Cell texts of a row; the seven value cells stay empty for a section not evaluated.
    std::string CellText(int row, int spalte) const;

    // The section dialog for the selected row (-1: none, nothing opens).
    std::optional<CAbschnittsDialogModell> SectionDialog(int row, const std::string& roadSurface,
                                                         const std::string& picked0,
                                                         const std::string& picked1) const;

    // What OK hands to the document: the section text as it was given.
    const std::string& ResultText() const { return abschnitteText; }

    // Enabling of the buttons when the dialog opens.
    static constexpr bool kNeuAktiv = false;      // 1072
    static constexpr bool kBearbeitenAktiv = true;   // 1074
    static constexpr bool kLoeschenAktiv = true;  // 1075, no action

    std::string vonText;
    std::string bisText;
    std::string abschnitteText;
    AbschnittListe liste;
};

// One excluded range as dialog 193 shows it.
class CBereichOhneErkennungModell {
public:
    static constexpr const char* kTitel = "Bereich ohne \xDC" "berschreitungsauswertung";
    static constexpr const char* kHinweis =
        "Hinweis: Nach schlie\xDF" "en dieses Dialogs muss die autom. \xDC"
        "berschreitungserkennung wiederholt werden.";

    // aufsteigend: the run's stations rise; von and bis are shown in that order.
    CBereichOhneErkennungModell(const BEREICH_OHNE_ERKENNUNG_DATEN& b, bool aufsteigend);

    // The first range in array order with min(von, bis) <= station <= max(von, bis); -1 when none.
    static int FindRange(const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche, int station);

    std::string von;         // 1033, m
    std::string bis;         // 1032, m
    std::string bemerkung;   // 1000, "{{CRLF}}" as "\n"

    static constexpr bool kLoeschenSichtbar = false;   // 1138 "Bereich wieder löschen"
    static constexpr bool kEingabenAktiv = false;      // 1032, 1033, 1000
};
