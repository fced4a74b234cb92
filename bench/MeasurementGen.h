/*
 * Builds whole measurement files in memory: a spec gives the point count, spacing, lane widths and
 * remarks, and Format7 or Pm01bs02 returns the file as one string. Both start a fresh Surface and
 * draw one deviation per point in ascending order, so two specs with equal point counts carry the
 * same deviations in either format. Lane widths and remarks are picked by counters that move
 * forward with the points.
 */
#pragma once
// Synthetic measurement files for the examples and the reading benchmarks: format 7 text
// and PM01BS02 binary records. Deterministic, so the committed examples can be rebuilt.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Util.h"

namespace gen {

// A smooth surface with small roughness and a few bumps, in mm; the same for every call.
class Surface {
public:
    // The noise comes from state_, which advances on each call, so a result depends on the number
    // of earlier calls as well as on i. Reproducing a file needs a new Surface and one call per
    // point, from 0 upward.
    double DeviationMm(std::size_t i)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        double noise = static_cast<double>((state_ >> 33) % 1000) / 1000.0 - 0.5;
        double x = static_cast<double>(i);
        double v = 1.6 * std::sin(x / 97.0) + 0.7 * std::sin(x / 13.0) + noise;
        std::size_t phase = i % 1700;
        // Half a sine wave: phase 815 gives sin(pi / 2), a peak of 4.5 mm, and the bump returns
        // every 1700 points.
        if (phase > 800 && phase < 830) v += 4.5 * std::sin((static_cast<double>(phase) - 800.0) / 30.0 * 3.14159265);
        return std::round(v * 10.0) / 10.0;
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Lists of these must not be empty and must ascend by fromM, because the generators only step
// forward. The first entry applies from point 0 whatever its fromM says.
struct Section {
    double fromM;     // station where this lane width starts
    double widthM;
};

struct Format7Spec {
    std::size_t points = 0;
    double stepM = 0.1;
    std::vector<std::string> headerLines;        // after the date line
    std::vector<Section> widths{{0.0, 3.50}};
    std::size_t remarkEvery = 5000;              // 0: none
    std::vector<std::string> remarks{"Riss quer"};
};

inline std::string Format7(const Format7Spec& spec)
{
    std::string out;
    out.reserve(spec.points * 24 + 512);
    out += "14.05.2024 09:32:10\r\n";
    for (const std::string& h : spec.headerLines) out += h + "\r\n";
    Surface surface;
    std::size_t section = 0, remark = 0;
    for (std::size_t i = 0; i < spec.points; ++i) {
        double station = static_cast<double>(i) * spec.stepM;
        while (section + 1 < spec.widths.size() && station >= spec.widths[section + 1].fromM - 1e-9) ++section;
        // Remarks sit in the middle of each interval: with 5000 they fall on points 2500, 7500 and
        // so on.
        bool remarked = spec.remarkEvery > 0 && i % spec.remarkEvery == spec.remarkEvery / 2;
        AppendFixed(out, station, 1);
        out += ';';
        AppendFixed(out, surface.DeviationMm(i), 1);
        out += ';';
        AppendFixed(out, spec.widths[section].widthM, 2);
        out += remarked ? ";1;" : ";0;";
        if (remarked) out += spec.remarks[remark++ % spec.remarks.size()];
        out += "\r\n";
    }
    return out;
}

struct Pm01bs02Spec {
    std::size_t points = 0;
    double startKm = 0.0;
    double stepM = 0.1;
    std::vector<std::string> headerLines;        // "key|value" lines after the first line
    std::vector<Section> widths{{0.0, 3.50}};
    std::size_t remarkEvery = 5000;
    std::vector<std::string> remarks{"Riss quer"};
    bool closingLine = true;
};

// Shifting fixes the byte order as little-endian on any host: 1.0 becomes six zero bytes, then F0
// 3F.
inline void AppendBinary64(std::string& out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

inline std::string Pm01bs02(const Pm01bs02Spec& spec)
{
    std::string out;
    out.reserve(spec.points * 44 + 512);
    out += "PM01BS02\r\n";
    for (const std::string& h : spec.headerLines) out += h + "\r\n";
    out += "***\r\n";
    Surface surface;
    std::size_t section = 0, remark = 0;
    for (std::size_t i = 0; i < spec.points; ++i) {
        double metres = static_cast<double>(i) * spec.stepM;
        while (section + 1 < spec.widths.size() && metres >= spec.widths[section + 1].fromM - 1e-9) ++section;
        // Rounds to whole decimetres before converting to kilometres, so point 3 at 0.1 m steps
        // lies exactly 0.0003 km after the start.
        double km = spec.startKm + std::round(metres * 10.0) / 10000.0;
        AppendBinary64(out, surface.DeviationMm(i));
        AppendBinary64(out, 0.0);
        AppendBinary64(out, km);
        AppendBinary64(out, spec.widths[section].widthM);
        AppendBinary64(out, 0.0);
        // The remark follows the five doubles without a separator, so it starts at byte 40 of the
        // record.
        if (spec.remarkEvery > 0 && i % spec.remarkEvery == spec.remarkEvery / 2)
            out += spec.remarks[remark++ % spec.remarks.size()];
        out += "\r\n";
    }
    if (spec.closingLine) out += "***\r\n";
    return out;
}

}  // namespace gen
