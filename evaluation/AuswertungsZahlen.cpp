/*
 * Walks the printed lines once, up to "ENDE", and rebuilds the figures from them. Lines that do
 * not start with "FF " are data rows and count into an accumulator for the current section; the
 * others are page ends, whose values MapSeite parses. A page end starting with "FF ABSCH_ENDE"
 * completes the accumulator, stores it and starts a fresh one.
 */
#include "evaluation/AuswertungsZahlen.h"

#include <charconv>

#include "evaluation/AuswertungsDruck.h"
#include "evaluation/DruckZeile.h"
#include "evaluation/MapSeite.h"
#include "base/Util.h"

namespace {

// Text without a leading number, or with one too large, leaves v at 0, and parsing stops at the
// first character that does not fit, so "12.5" gives 12.
long long ParseLong(const std::string& text)
{
    const std::string t = Trim(text);
    long long v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

}  // namespace

AUSWERTUNGSZAHLEN ReadEvaluationFigures(const AuswertungsDruck& druck)
{
    AUSWERTUNGSZAHLEN z;
    ABSCHNITTSZAHLEN a;
    for (int i = 0; i < druck.LineCount(); ++i) {
        const std::string line = druck.Line(i);
        if (line == "ENDE") break;
        if (line.rfind("FF ", 0) != 0) {
            const druckzeile::Zeile zeile(line);
            if (zeile.Bereich()) {
                ++a.bereiche;
            } else {
                ++a.ueberschreitungen;
                if (zeile.Beruecksichtigt()) ++a.beruecksichtigt;
            }
            continue;
        }
        ++a.seiten;
        ++z.seiten;
        const MapSeite m(line);
        // Every page carries the totals so far; the last one's are the route's.
        z.summePQGes = ParseLong(m.Get("SUMMEPQGES"));
        z.abzugGes = m.Get("ABZUGGES");
        if (line.rfind("FF ABSCH_ENDE", 0) != 0) continue;
        a.von = ParseLong(m.Get("VON"));
        a.bis = ParseLong(m.Get("BIS"));
        a.laenge = ParseLong(m.Get("LAENGE"));
        a.ausgewertet = !m.Flag("KEINE_AUSWERTUNG");
        a.summePQ = ParseLong(m.Get("SUMMEPQ"));
        // The page prints a deduction only for an evaluated section with factor k and unit price.
        const bool preis = Atof(m.Get("PREIS")) > 0.0001 && Atof(m.Get("FAKTORK")) > 0.0001;
        if (a.ausgewertet && preis && m.Has("ABZUG")) a.abzug = m.Get("ABZUG");
        z.abschnitte.push_back(a);
        // Only a section end resets the counts, so a section printed on three pages arrives here
        // with seiten 3 and the rows of all three.
        a = ABSCHNITTSZAHLEN{};
    }
    return z;
}
