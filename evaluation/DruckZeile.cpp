/*
 * Writes the printout's data rows as "<<<...>>>" groups of "|" fields and reads them back. The
 * field numbers used by the readers must match the format strings of the writers. The free
 * functions cut a single field out of the row text on each call, while Zeile splits both groups
 * once and then answers from the stored fields.
 */
#include "evaluation/DruckZeile.h"

#include "base/Util.h"
#include "state/Gruppen.h"

namespace druckzeile {

std::string Ueberschreitung(int station, int p, int pQuadrat, const std::string& bemerkung, bool beruecksichtigen,
                            double geschw)
{
    // Field 5 stays empty so that the speed is field 6 here as in Zeile::Geschw; station 1200 with
    // p 5, no remark and 80 km/h gives "<<<1200|5|25||1||80.0>>>".
    return Sprintf("<<<%ld|%d|%d|%s|%d||%.1f>>>", static_cast<long>(station), p, pQuadrat,
                   MaskMarkers(bemerkung).c_str(), beruecksichtigen ? 1 : 0, geschw);
}

std::string BereichOhneErkennung(int erstes, const std::string& bemerkung, int anderes)
{
    // Field 4 is 1, but p squared in field 2 is 0, so a range adds nothing to a sum. The second
    // group is already attached here, whereas an exceedance gets its own through ImAbschnitt.
    return Sprintf("<<<%ld|%d|%d|%s|%d|%ld||{{BOK}}>>><<<0|0|0>>>", static_cast<long>(erstes), 0, 0,
                   MaskMarkers(bemerkung).c_str(), 1, static_cast<long>(anderes));
}

std::string ImAbschnitt(const std::string& zeile, int nummer, int breite, int position)
{
    return zeile + Sprintf("<<<%d|%d|%d>>>", nummer, breite, position);
}

std::string Feld(const std::string& zeile, int k) { return FieldByChar(Bracketed(zeile, "<<<", ">>>", 0), '|', k); }

int Station(const std::string& zeile) { return Atoi(Feld(zeile, 0)); }

int PQuadrat(const std::string& zeile) { return Atoi(Feld(zeile, 2)); }

bool Beruecksichtigt(const std::string& zeile) { return Feld(zeile, 4) == "1"; }

int BemerkungsZeilen(const std::string& zeile)
{
    static const std::string kUmbruch = "{{CRLF}}";
    const std::string bemerkung = Feld(zeile, 3);
    // Counting starts at 1, so an empty remark still takes one line.
    int n = 1;
    for (size_t p = bemerkung.find(kUmbruch); p != std::string::npos; p = bemerkung.find(kUmbruch, p + kUmbruch.size()))
        ++n;
    return n;
}

Zeile::Zeile(const std::string& zeile)
    : felder_(SplitFields(Bracketed(zeile, "<<<", ">>>", 0), '|')),
      felder2_(SplitFields(Bracketed(zeile, "<<<", ">>>", 1), '|'))
{
}

// The reference points into this object or to the shared empty string of FieldAt, so it must not
// outlive the Zeile.
const std::string& Zeile::Feld(size_t k) const { return FieldAt(felder_, k); }

const std::string& Zeile::Feld2(size_t k) const { return FieldAt(felder2_, k); }

int Zeile::Station() const { return Atoi(Feld(0)); }

int Zeile::AnderesEnde() const { return Atoi(Feld(5)); }

std::vector<std::string> Zeile::BemerkungsZeilen() const
{
    static const std::string kUmbruch = "{{CRLF}}";
    std::string bemerkung = Feld(3);
    const size_t trenner = bemerkung.find('\xBF');
    // An entry can carry a flag behind the separator; cutting it off first keeps it out of the
    // last line.
    if (trenner != std::string::npos) bemerkung.resize(trenner);
    std::vector<std::string> zeilen;
    size_t start = 0;
    for (size_t p = bemerkung.find(kUmbruch); p != std::string::npos; p = bemerkung.find(kUmbruch, start)) {
        zeilen.push_back(bemerkung.substr(start, p - start));
        start = p + kUmbruch.size();
    }
    // The rest after the last token is added even when empty, so the result has at least one line;
    // "a{{CRLF}}" gives "a" and "".
    zeilen.push_back(bemerkung.substr(start));
    return zeilen;
}

}  // namespace druckzeile
