#pragma once
// The data rows of the evaluation printout, written and read here (Windows-1252, numbers with
// a decimal point):
//   exceedance      "<<<station|p|p2|remark|considered||speed>>>", and once placed in its
//                   section "<<<section|width|position>>>" behind it
//   excluded range  "<<<end|0|0|remark|1|other end||{{BOK}}>>><<<0|0|0>>>"
// Remarks are masked on the way in (MaskMarkers), so that no text can break a row.

#include <string>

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

}  // namespace druckzeile
