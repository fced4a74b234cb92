#pragma once
// Helpers shared by the measurement tests: reading fixtures and building binary records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "measurement/MessFahrtDaten.h"

namespace testfiles {

inline std::string FixturePath(const std::string& name) { return std::string(NIVORA_FIXTURES) + "/measurement/" + name; }

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads a file the way the document does: through ReadFromArchive with its path.
inline bool ReadPath(CMessFahrtDaten& run, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    return run.ReadFromArchive(in, path);
}

inline std::string Binary64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i) b[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return b;
}

// A double close to v whose lowest mantissa byte is the given byte (to put CR or LF into
// the number bytes of a record).
inline double WithLowByte(double v, unsigned char byte)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = (bits & ~std::uint64_t{0xFF}) | byte;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// One PM01BS02 record: deviation mm, station km, lane width m, remark, CR LF.
inline std::string Pm01bs02Record(double mm, double km, double m, const std::string& remark)
{
    return Binary64(mm) + Binary64(99.0) + Binary64(km) + Binary64(m) + Binary64(-5.0) + remark + "\r\n";
}

// A small deterministic generator for generated inputs.
struct Rng {
    std::uint64_t state;
    std::uint64_t operator()()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 17;
    }
};

struct Point {
    int station;
    int wert;
    int breite;
    double geschw;
    int grenzwert;
    bool hatKommentar;
    std::string kommentar;
};

inline void ExpectPoints(const CMessFahrtDaten& run, const std::vector<Point>& want)
{
    const std::vector<MESSUNG>& got = run.messungen;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const MESSUNG& g = got[i];
        const Point& w = want[i];
        EXPECT_EQ(g.station, w.station) << "point " << i;
        EXPECT_EQ(g.wert, w.wert) << "point " << i;
        EXPECT_EQ(g.breite, w.breite) << "point " << i;
        EXPECT_DOUBLE_EQ(g.geschw, w.geschw) << "point " << i;
        EXPECT_EQ(g.grenzwert, w.grenzwert) << "point " << i;
        EXPECT_EQ(run.HatKommentar(i), w.hatKommentar) << "point " << i;
        EXPECT_EQ(run.Kommentar(i), w.kommentar) << "point " << i;
    }
}

}  // namespace testfiles
