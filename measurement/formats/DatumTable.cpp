// Format 1003: the "Datum:" table. A date line among the first three lines, labelled
// header lines and a title line "Station;..." that names the columns, then ";"-separated
// data lines. A data line that repeats the previous point's station is that point's remark.

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A minus sign counts only with a digit right behind it, so "-5;3" is data while "- Text" still
// belongs to the header.
bool IsDataLine(std::string_view line)
{
    if (line.empty()) return false;
    if (IsDigit(line[0])) return true;
    return line[0] == '-' && line.size() > 1 && IsDigit(line[1]);
}

struct Columns {
    // Field indexes used when the title line doesn't name a column; -1 means the table has no such
    // column.
    int wert = 1, geschw = 2, breite = 4, kommentar = -1, grenze = -1;
};

// Field 0 is the station, so the search starts at 1; 7 is the last index that the eight views of a
// data line hold. A column the title doesn't name keeps its default.
void ReadTitleLine(const std::string& line, Columns& c)
{
    for (int k = 1; k <= 7; ++k) {
        // The umlaut is matched both as UTF-8 and as a single byte.
        std::string f = FieldByChar(line, ';', k);
        if (f == "Kommentar") c.kommentar = k;
        else if (f == "Grenze") c.grenze = k;
        else if (f == "Breite") c.breite = k;
        else if (StartsWith(f, "Geschw")) c.geschw = k;
        else if (f == "H\xC3\xB6he" || f == "H\xF6he") c.wert = k;
    }
}

// A column that is absent, or lies behind the end of a short line, reads as 0.
double Column(const std::string_view* f, int count, int k)
{
    return k >= 0 && k < count ? ParseDecimal(std::string(f[k])) : 0.0;
}

}  // namespace

bool ReadDatumTable(CMessFahrtDaten& run)
{
    CZeilenListe& z = run.zeilen;
    if (z.size() < 8) return false;
    size_t dateLine = 0;
    while (dateLine < 3 && !Contains(z[dateLine], "Datum:")) ++dateLine;
    if (dateLine == 3) return false;
    int d, mo, y, h, mi, s;
    if (Scan(z[dateLine], "Datum: %2d.%2d.%4d Zeit: %2d:%2d:%2d", &d, &mo, &y, &h, &mi, &s) != 6 &&
        Scan(z[dateLine], "Datum:;%2d.%2d.%4d, %2d:%2d:%2d", &d, &mo, &y, &h, &mi, &s) != 6)
        return false;
    // Both spellings become one form in the list itself, so the header loop, which starts at this
    // line, picks up the rewritten text.
    z.Replace(dateLine, Sprintf("Datum: %02d.%02d.%04d %02d:%02d:%02d", d, mo, y, h, mi, s));

    // The literal is split before "fer:" because the f would otherwise be read as a further hex
    // digit of \xBC.
    static const char* const kLabels[] = {
        "Datum:",       "Pruefer:",          "Pr\xC3\xBC" "fer:", "Strasse:", "Baumassnahme:",
        "Ma\xC3\x9Fnahme", "Gesamtl\xE4nge:", "L\xC3\xA4nge:",
    };
    Columns col;
    std::vector<std::string> header;
    size_t first = dateLine;
    for (; first < z.size() && !IsDataLine(z[first]); ++first) {
        const std::string line(z[first]);
        for (const char* label : kLabels) {
            if (!Contains(line, label)) continue;
            std::string item = Trim(line);
            ReplaceText(item, ";", "", true);
            header.push_back(FoldUtf8Umlauts(item));
            // One item per line, even when several labels occur in it.
            break;
        }
        if (FieldByChar(line, ';', 0) == "Station") ReadTitleLine(line, col);
    }
    if (first == z.size()) return false;

    double previous = -9999999;
    for (size_t i = first; i < z.size(); ++i) {
        std::string_view f[8];
        int count = FieldViews(z[i], ';', f, 8);
        if (count < 2) continue;
        double station = ParseDecimal(std::string(f[0]));
        // Tested before the six-field minimum, since a remark line needs only two fields. Equal
        // text parses to equal doubles, so the exact comparison holds.
        if (station == previous) {
            if (!run.messungen.empty()) {
                run.SetKommentar(run.messungen.size() - 1, Trim(std::string(f[1])));
                run.SetHatKommentar(run.messungen.size() - 1, true);
            }
            continue;
        }
        if (count < 6) continue;
        MESSUNG m;
        m.SetValueMm(Column(f, count, col.wert));
        double geschw = Column(f, count, col.geschw);
        double breite = Column(f, count, col.breite);
        double grenze = col.grenze >= 0 ? Column(f, count, col.grenze) : 0.0;
        // Metres become decimetres: 12.3 gives 123. Likewise a width of 3.5 m gives 350 and a
        // limit of 4 mm gives 40.
        m.station = RoundHalfAway(station * 10);
        m.breite = RoundHalfAway(breite * 100);
        m.geschw = geschw;
        m.grenzwert = RoundHalfAway(grenze * 10);
        run.messungen.push_back(std::move(m));
        // Comes after push_back because the remark is filed under the new point's index; a
        // following line with the same station replaces it.
        if (col.kommentar >= 0) run.SetComment(run.messungen.size() - 1, col.kommentar < count ? std::string(f[col.kommentar]) : std::string());
        // Set only when a point was stored, so skipped lines don't separate a point from its
        // remark.
        previous = station;
    }
    return AcceptWithHeaderItems(run, header);
}

}  // namespace formats
