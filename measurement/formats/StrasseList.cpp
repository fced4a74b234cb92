// Format 6: the "Strasse:" / "Start-Km:" list. Two header lines, then one line per point
// with the station in km and the deviation in mm, blank-separated.

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

std::string HeaderValue(std::string line, const char* label)
{
    ReplaceText(line, label, "", true);
    return TrimLeft(line);
}

}  // namespace

bool ReadStrasseList(CMessFahrtDaten& run)
{
    const CZeilenListe& z = run.zeilen;
    run.grenzwert = 0;
    if (z.size() < 2 || !StartsWith(z[0], "Strasse:") || !StartsWith(z[1], "Start-Km:")) return false;
    run.strasse = HeaderValue(std::string(z[0]), "Strasse:");
    run.startKm = HeaderValue(std::string(z[1]), "Start-Km:");

    for (size_t i = 2; i < z.size(); ++i) {
        std::string line = CommaToPoint(z[i]);
        double km = 0, mm = 0;
        if (Scan(line, "%lf%lf", &km, &mm) != 2) continue;
        MESSUNG m;
        m.station = RoundHalfAway(km * 10000);
        m.SetValueMm(mm);
        run.messungen.push_back(std::move(m));
    }
    if (run.messungen.empty()) return false;
    run.NormalizeRange();
    return true;
}

}  // namespace formats
