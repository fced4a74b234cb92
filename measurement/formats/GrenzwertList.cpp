// Format 5: the "Grenzwert" column list. Line 0 names the run's limit, every line from 2 on
// holds station (km), deviation (mm) and optionally speed (km/h) and limit (mm). Remarks
// come from a companion file beside it: the path without its last four characters plus
// ".PGC", holding TAB-separated lines between a "table" and a "/table" line.

#include <string_view>
#include <unordered_map>

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"
#include "platform/Prompts.h"
#include "platform/ReadOnlyFile.h"
#include "base/Text.h"

namespace formats {

namespace {

// Station (dm) -> remark from the companion file. A file that cannot be opened gives none;
// one past the size limit gives none either, and the user is told.
std::unordered_map<int, std::string> ReadRemarkFile(const std::string& path, platform::Prompts* prompts)
{
    std::unordered_map<int, std::string> remarks;
    std::string bytes;
    const platform::ReadFault fault = platform::ReadWholeFile(path, bytes);
    if (fault == platform::ReadFault::TooLarge && prompts)
        prompts->Message(platform::MessageKind::Warning,
                         "Die Bemerkungsdatei\n  " + platform::ToCp1252(path) +
                             "\nist gr\xF6\xDF" "er als 16 MiB; ihre Bemerkungen werden nicht gelesen.");
    if (fault != platform::ReadFault::None) return remarks;
    bool inTable = false;
    std::string line;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        line.assign(bytes, pos, nl - pos);
        pos = nl + 1;
        // The file is read as text: the line ends at LF, a CR before it and anything behind
        // a NUL byte are no part of it.
        size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "table") {
            inTable = true;
            continue;
        }
        if (line == "/table") {
            inTable = false;
            continue;
        }
        if (!inTable) continue;
        int station = RoundHalfAway(Atof(FieldByChar(line, '\t', 0)) * 10000);
        int fields = CountFields(line, '\t');
        if (fields < 5) continue;
        std::string remark = Trim(FieldByChar(line, '\t', fields - 1));
        if (!remark.empty()) remarks[station] = std::move(remark);
    }
    return remarks;
}

int TruncTenths(double mm) { return SaturateToInt(mm * 10); }

}  // namespace

bool ReadGrenzwertList(CMessFahrtDaten& run)
{
    const CZeilenListe& z = run.zeilen;
    run.grenzwert = 0;
    if (z.empty() || !StartsWith(z[0], "Grenzwert")) return false;
    double limit = 0;
    if (Scan(z[0], "Grenzwert %lf", &limit) == 1) run.grenzwert = TruncTenths(limit);

    for (size_t i = 2; i < z.size(); ++i) {
        double v[4] = {-1, -1, -1, -1};
        if (Scan(z[i], "%lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3]) < 2) continue;
        MESSUNG m;
        m.station = RoundHalfAway(v[0] * 10000);
        m.SetValueMm(v[1]);
        m.geschw = v[2];
        m.grenzwert = v[3] >= 0 ? TruncTenths(v[3]) : run.grenzwert;
        run.messungen.push_back(std::move(m));
    }
    if (run.messungen.empty()) return false;

    // A comparison run has no path; its remarks are not looked for in the working folder.
    if (!run.dateipfad.empty()) {
        std::string path = run.dateipfad.substr(0, run.dateipfad.size() >= 4 ? run.dateipfad.size() - 4 : 0) + ".PGC";
        run.begleitDateien.push_back(path);
        std::unordered_map<int, std::string> remarks = ReadRemarkFile(path, run.prompts);
        if (!remarks.empty())
            for (size_t i = 0; i < run.messungen.size(); ++i) {
                auto it = remarks.find(run.messungen[i].station);
                if (it != remarks.end()) run.SetComment(i, it->second);
            }
    }
    run.NormalizeRange();
    return true;
}

}  // namespace formats
