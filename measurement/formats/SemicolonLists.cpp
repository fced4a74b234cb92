// Formats 7 and 3: a date line, a few header lines and one ";"-separated record per point.
// Format 7 records have five fields (station m; deviation mm; lane width m; remark flag;
// remark), format 3 records four (no lane width). Commas are taken as decimal points, in
// the whole line, before the line is split.

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

struct ListLayout {
    int fields;              // fields of a record
    size_t headerLines;      // non-record lines below this index are header lines
    const char* exclusion;   // a header candidate containing this is no header line; may be null
};

// A record in its usual form, taken in one pass: each of the first `numbers` fields a plain
// decimal (LineTools.h) ended by ";", then the flag field, a ";" and a remark without ";".
// Such a line has exactly numbers + 2 fields, and each value is the one the field-wise
// reading gives (a plain decimal holds no comma to replace). Every other line gives false.
bool ReadPlainRecord(std::string_view line, int numbers, PlainDecimal* d, std::string_view& flag,
                     std::string_view& remark)
{
    const char* p = line.data();
    const char* const e = p + line.size();
    for (int k = 0; k < numbers; ++k) {
        p = d[k].Read(p, e);
        if (!p || p == e || *p != ';') return false;
        ++p;
    }
    // Plain loops: flag and remark are mostly a byte and nothing.
    const char* semi = p;
    while (semi < e && *semi != ';') ++semi;
    if (semi == e) return false;
    flag = std::string_view(p, static_cast<size_t>(semi - p));
    for (const char* r = semi + 1; r < e; ++r)
        if (*r == ';') return false;
    remark = std::string_view(semi + 1, static_cast<size_t>(e - semi - 1));
    return true;
}

bool ReadSemicolonList(CMessFahrtDaten& run, const ListLayout& layout)
{
    const CZeilenListe& z = run.zeilen;
    if (z.empty()) return false;
    int d, mo, y, h, mi, s;
    if (Scan(z[0], "%2d.%2d.%4d %2d:%2d:%2d", &d, &mo, &y, &h, &mi, &s) != 6) return false;

    std::vector<std::string> header{std::string(z[0])};
    const bool hasWidth = layout.fields == 5;
    const int flagField = hasWidth ? 3 : 2;
    // station dm, deviation 1/10 mm, width cm
    auto addPoint = [&](int station, int wert, int breite, std::string_view flag, std::string_view remark) {
        MESSUNG& m = run.messungen.emplace_back();
        m.station = station;
        m.wert = wert;
        m.breite = breite;
        m.SetHatKommentar(flag == "1");
        if (!remark.empty()) m.kommentar = CommaToPoint(remark);
    };
    run.messungen.reserve(z.size());
    for (size_t i = 1; i < z.size(); ++i) {
        const std::string_view line = z[i];
        PlainDecimal d[3];
        std::string_view flag, remark;
        if (ReadPlainRecord(line, flagField, d, flag, remark)) {
            addPoint(d[0].Scaled(1), d[1].Scaled(1), hasWidth ? d[2].Scaled(2) : 0, flag, remark);
            continue;
        }
        std::string_view f[5];
        int count = FieldViews(line, ';', f, 5);
        if (count == layout.fields) {
            const bool comma = line.find(',') != std::string_view::npos;
            auto number = [comma](std::string_view field) { return comma ? AtofCommaAsPoint(field) : AtofView(field); };
            // As MESSUNG::SetValueMm does it.
            addPoint(RoundHalfAway(number(f[0]) * 10), RoundHalfAway(number(f[1]) * 10.0),
                     hasWidth ? RoundHalfAway(number(f[2]) * 100) : 0, f[flagField], f[flagField + 1]);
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
