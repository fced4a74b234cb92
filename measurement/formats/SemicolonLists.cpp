// Formats 7 and 3: a date line, a few header lines and one ";"-separated record per point.
// Format 7 records have five fields (station m; deviation mm; lane width m; remark flag;
// remark), format 3 records four (no lane width). Commas are taken as decimal points, in
// the whole line, before the line is split.

#include "measurement/MessFahrtDaten.h"
#include "measurement/Scan.h"
#include "measurement/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

struct ListLayout {
    int fields;              // fields of a record
    size_t headerLines;      // non-record lines below this index are header lines
    const char* exclusion;   // a header candidate containing this is no header line; may be null
};

bool ReadSemicolonList(CMessFahrtDaten& run, const ListLayout& layout)
{
    const std::vector<std::string>& z = run.zeilen;
    if (z.empty()) return false;
    int d, mo, y, h, mi, s;
    if (Scan(z[0], "%2d.%2d.%4d %2d:%2d:%2d", &d, &mo, &y, &h, &mi, &s) != 6) return false;

    std::vector<std::string> header{z[0]};
    const bool hasWidth = layout.fields == 5;
    const int flagField = hasWidth ? 3 : 2;
    run.messungen.reserve(z.size());
    for (size_t i = 1; i < z.size(); ++i) {
        const std::string& line = z[i];
        std::string_view f[5];
        int count = FieldViews(line, ';', f, 5);
        if (count == layout.fields) {
            const bool comma = line.find(',') != std::string::npos;
            auto number = [comma](std::string_view field) { return comma ? AtofCommaAsPoint(field) : AtofView(field); };
            MESSUNG& m = run.messungen.emplace_back();
            m.station = RoundHalfAway(number(f[0]) * 10);
            m.SetValueMm(number(f[1]));
            if (hasWidth) m.breite = RoundHalfAway(number(f[2]) * 100);
            m.hatKommentar = f[flagField] == "1";
            std::string_view remark = f[flagField + 1];
            if (!remark.empty()) m.kommentar = CommaToPoint(remark);
        } else if (i < layout.headerLines && !(layout.exclusion && Contains(line, layout.exclusion))) {
            header.push_back(CommaToPoint(line));
        }
    }
    if (run.messungen.empty()) return false;

    run.grenzwert = 0;
    std::string kopf;
    for (const std::string& line : header) {
        std::string t = Trim(line);
        if (!t.empty()) kopf += t + ", ";
    }
    run.kopfText = TrimRightChars(kopf, ", ");
    run.NormalizeRange();
    return true;
}

}  // namespace

bool ReadFiveFieldList(CMessFahrtDaten& run)
{
    return ReadSemicolonList(run, {5, 7, "Position;Abweichung;Breite"});
}

bool ReadFourFieldList(CMessFahrtDaten& run)
{
    return ReadSemicolonList(run, {4, 6, nullptr});
}

}  // namespace formats
