#pragma once
// What the evaluation dialog shows, computed without widgets: one row record per list item
// (exceedances, the excluded ranges between them, a sum row after every section), the
// displayed cell texts, and the profile of a list's column widths, order and sort setting.

#include <string>
#include <vector>

#include "evaluation/Ueberschreitung.h"

class UeberschreitungsVerwaltung;
namespace platform { class SettingsStore; }

// The fourteen texts of one list item; all empty when created.
struct AUSWERTUNGSZEILE {
    std::string bemerkung;
    std::string diagrammFlag;
    std::string beruecksichtigt;   // "1" or "0" on exceedance rows
    std::string summe;             // not empty on sum rows only
    std::string nummer;
    std::string seite;
    std::string station;           // m
    std::string stationKey;        // dm
    std::string breite;
    std::string messwert;
    std::string p;
    std::string pQuadrat;
    std::string geschw;
    std::string bereichIndex;      // range rows only

    bool IstSumme() const { return !summe.empty(); }
};

// Column widths, order and sort setting of a list as kept in the profile under a section and
// an entry: "<entry>" widths "%d;" each, "<entry>iOrder" indices "%d;" each,
// "<entry>iSortInfo" an integer (-1: none).
struct SpaltenProfil {
    std::vector<int> breiten;
    std::vector<int> reihenfolge;
    int sortInfo = -1;

    // defaultBreiten: the widths text when none is stored.
    static SpaltenProfil Read(const platform::SettingsStore& s, const std::string& section,
                              const std::string& entry, const std::string& defaultBreiten = "");
    // Nothing when section or entry is empty; the sort setting only when it is not -1.
    void Write(platform::SettingsStore& s, const std::string& section, const std::string& entry) const;
    // "40;0;100;" -> 40, 0, 100: up to the first empty field.
    static std::vector<int> ParseList(const std::string& text);
    static std::string ListText(const std::vector<int>& values);
};

class CAuswertungsDialogModell {
public:
    enum Spalte { Nr, Seite, Station, Breite, Messwert, P, PQuadrat, Geschw, Bemerkung, kSpaltenAnzahl };
    struct SpaltenKopf {
        const char* titel;   // Windows-1252
        int breite;          // pixels
    };
    static const SpaltenKopf kSpalten[kSpaltenAnzahl];
    static constexpr const char* kProfilSection = "Spaltenbreiten";
    static constexpr const char* kProfilEntry = "AuswertungDlg";
    static constexpr const char* kTitel = "Auswertung \xDC" "berschreitungen und Abz\xFC" "ge";
    static constexpr const char* kHinweis1 =
        "Doppelklick auf einen Eintrag, um einzelne \xDC" "berschreitung zu bearbeiten";
    static constexpr const char* kHinweis2 =
        "Taste F7, um Bemerkung und Ber\xFC" "cksichtigungsstatus der \xDC" "berschreitung dar\xFC" "ber zu \xFC"
        "bernehmen";

    // Fills the rows and computes the sums; the exceedances are taken in sorted order.
    void Build(UeberschreitungsVerwaltung& verwaltung, const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche);
    // The list: exceedance, range and sum rows.
    void Fill(UeberschreitungsVerwaltung& verwaltung, const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche);
    // Sets the text of every sum row from the normal rows before it.
    void ComputeSums(const UeberschreitungsVerwaltung& verwaltung);

    int Count() const { return static_cast<int>(zeilen.size()); }
    // The text a normal row shows in a column; "{{CRLF}}" in the remark becomes one space.
    // Empty for sum rows and for columns or rows out of range.
    std::string CellText(int row, int spalte) const;
    // The text across a sum row: four spaces and the sum text after its 0xBF.
    std::string SummenText(int row) const;
    // A normal row whose considered text reads as a non-zero integer; range rows are not.
    bool Beruecksichtigt(int row) const;
    bool IstSumme(int row) const;

    std::vector<AUSWERTUNGSZEILE> zeilen;
};
