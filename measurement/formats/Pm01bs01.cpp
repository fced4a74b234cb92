// Format 1001: the "PM01BS01" tab table. Line 1 is the measuring time, lines 2 to 6 carry
// labelled header fields, every later line is a record of TAB-separated fields.

#include <algorithm>

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

// Reads a run from the TAB-separated lines in run.zeilen: marker, measuring time and five labelled
// lines must all match before a point is stored. Each record then adds a point with its remark,
// and its line is rewritten with four fields. AcceptWithHeaderItems refuses a run left without
// points.
bool ReadPm01bs01(CMessFahrtDaten& run)
{
    CZeilenListe& z = run.zeilen;
    // The first seven lines are the header, so this check keeps z[2] to z[6] in range and z.size()
    // - 7 from wrapping.
    if (z.size() < 7 || !Contains(z[0], "PM01BS01")) return false;

    int d, mo, y, h, mi;
    if (Scan(z[1], "%2d.%2d.%4d %2d:%2d", &d, &mo, &y, &h, &mi) != 5) return false;
    std::vector<std::string> header;
    header.emplace_back(z[1]);
    std::replace(header[0].begin(), header[0].end(), '\t', ' ');

    static const char* const kLabels[] = {"Dienststelle", "Abteilung", "Pruefer", "Str.-Typ", "Str.-Nr."};
    for (int k = 0; k < 5; ++k) {
        std::string_view line = z[static_cast<size_t>(k) + 2];
        if (!StartsWith(line, kLabels[k])) return false;
        header.push_back(Trim(line.substr(std::char_traits<char>::length(kLabels[k]))));
    }

    run.messungen.reserve(z.size() - 7);
    for (size_t i = 7; i < z.size(); ++i) {
        std::string_view line = z[i];
        while (!line.empty() && line.back() == '\t') line.remove_suffix(1);
        std::string_view f[7];
        // Trailing TABs are gone by now, so a record must be filled up to its sixth field at
        // least; with just six, the remark stays empty.
        if (FieldViews(line, '\t', f, 7) < 6) continue;
        MESSUNG m;
        m.SetValueMm(ParseDecimal(std::string(f[0])));
        // Kilometres to decimetres: 1.2345 gives 12345.
        m.station = RoundHalfAway((ParseDecimal(std::string(f[4])) * 1000) * 10);
        m.breite = RoundHalfAway(ParseDecimal(std::string(f[5])) * 100);
        std::string remark = Trim(std::string(f[6]));
        std::string rewritten;
        rewritten.reserve(f[0].size() + f[4].size() + f[5].size() + remark.size() + 3);
        rewritten.append(f[0]).append("\t").append(f[4]).append("\t").append(f[5]).append("\t").append(remark);
        run.messungen.push_back(std::move(m));
        run.SetComment(run.messungen.size() - 1, remark);
        // Done last, as f still views the old line.
        z.Replace(i, rewritten);
    }
    return AcceptWithHeaderItems(run, header);
}

}  // namespace formats
