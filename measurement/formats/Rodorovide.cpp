// Format 4: the "RODOROVIDE" list. Lines of station (km) ";" deviation (mm) ";" give the
// points; a "Grenzwert [mm]:" line gives the run's limit. Everything else is skipped.

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

bool ReadRodorovide(CMessFahrtDaten& run)
{
    const CZeilenListe& z = run.zeilen;
    if (z.empty() || !StartsWith(z[0], "RODOROVIDE: Me\xDF" "datens\xE4tze;")) return false;
    run.grenzwert = 0;
    for (std::string_view raw : z) {
        std::string line = CommaToPoint(raw);
        double km = 0, mm = 0, limit = 0;
        if (Scan(line, "%lf;%lf;", &km, &mm) == 2) {
            MESSUNG m;
            m.station = RoundHalfAway(km * 10000);
            m.SetValueMm(mm);
            run.messungen.push_back(std::move(m));
        } else if (Scan(line, "Grenzwert [mm]:;%lf;", &limit) == 1) {
            run.grenzwert = SaturateToInt(limit * 10);
        }
    }
    if (run.messungen.empty()) return false;
    run.NormalizeRange();
    return true;
}

}  // namespace formats
