#pragma once
// The data rows of the evaluation printout, written and read here (Windows-1252, numbers with
// a decimal point):
//   exceedance      "<<<station|p|p2|remark|considered||speed>>>", and once placed in its
//                   section "<<<section|width|position>>>" behind it
//   excluded range  "<<<end|0|0|remark|1|other end||{{BOK}}>>><<<0|0|0>>>"
// Remarks are masked on the way in (MaskMarkers), so that no text can break a row.

#include <string>
#include <vector>

namespace druckzeile {

// The first group of an exceedance's row.
std::string Ueberschreitung(int station, int p, int pQuadrat, const std::string& bemerkung, bool beruecksichtigen,
                            double geschw);
// The row of a range excluded from detection, met first at `erstes` in the section's direction.
std::string BereichOhneErkennung(int erstes, const std::string& bemerkung, int anderes);
// An exceedance's row placed in its section: number and width of the section, 1-based input position.
std::string ImAbschnitt(const std::string& zeile, int nummer, int breite, int position);

// Field k of a row's first group; empty beyond the last.
std::string Feld(const std::string& zeile, int k);
// Field 0, the station: the sort key of the rows.
int Station(const std::string& zeile);
// Field 2, p squared, counted into the sums when field 4 is exactly "1".
int PQuadrat(const std::string& zeile);
bool Beruecksichtigt(const std::string& zeile);
// The lines of the remark (field 3): its "{{CRLF}}" tokens plus one.
int BemerkungsZeilen(const std::string& zeile);

// A row read whole, for the readers that show it: the page, the CSV export, the summary.
class Zeile {
public:
    explicit Zeile(const std::string& zeile);

    // An excluded range: its marker field, not the mere text (a remark may hold the letters).
    bool Bereich() const { return Feld(7) == "{{BOK}}"; }
    int Station() const;                                     // field 0; a range's end met first
    int AnderesEnde() const;                                 // field 5 of a range
    const std::string& P() const { return Feld(1); }
    const std::string& PQuadrat() const { return Feld(2); }
    // Field 4 exactly "1" counts into the sums, exactly "0" is struck through on the page.
    bool Beruecksichtigt() const { return Feld(4) == "1"; }
    bool NichtBeruecksichtigt() const { return Feld(4) == "0"; }
    const std::string& Geschw() const { return Feld(6); }   // "%.1f"; negative: none recorded
    // The remark's lines: field 3 up to the separator 0xBF, split at "{{CRLF}}".
    std::vector<std::string> BemerkungsZeilen() const;
    // The second group: the section's number, its width and the row's 1-based input position.
    const std::string& Position() const { return Feld2(2); }

    const std::string& Feld(size_t k) const;
    const std::string& Feld2(size_t k) const;

private:
    std::vector<std::string> felder_, felder2_;
};

}  // namespace druckzeile
