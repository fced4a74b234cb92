// Where reading one measurement file spends its time: time_read FILE [REPEATS]
// Prints, per repeat, the wall time of splitting while reading, the reader, the whole-run
// selection and freeing the run, as ReadFile does them.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "measurement/MessFahrtDaten.h"
#include "measurement/formats/Reader.h"
#include "measurement/formats/TextSplitting.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

bool RunReaders(CMessFahrtDaten& run, formats::Splitting way)
{
    if (way == formats::Splitting::BinaryRecords) return formats::ReadPm01bs02(run);
    if (way == formats::Splitting::Exchange) return formats::ReadImexport(run);
    for (auto read : {formats::ReadPm01bs01, formats::ReadStrasseList, formats::ReadGrenzwertList,
                      formats::ReadFiveFieldList, formats::ReadFourFieldList, formats::ReadRodorovide,
                      formats::ReadDatumTable, formats::ReadControlCheck})
        if (read(run)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_read FILE [REPEATS]\n");
        return 2;
    }
    int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int r = 0; r < repeats; ++r) {
        auto t0 = Clock::now();
        auto run = std::make_unique<CMessFahrtDaten>();
        std::ifstream in(argv[1], std::ios::binary);
        std::error_code ec;
        const auto size = std::filesystem::file_size(argv[1], ec);
        formats::LineSplitter split(run->zeilen, false, ec ? 0 : static_cast<size_t>(size));
        std::string piece(size_t{1} << 20, '\0');
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
            if (!split.Feed(std::string_view(piece.data(), static_cast<size_t>(in.gcount())))) break;
        split.Finish();
        auto t1 = Clock::now();
        bool ok = RunReaders(*run, split.Way());
        auto t2 = Clock::now();
        run->RangeToWholeRun();
        auto t3 = Clock::now();
        size_t points = run->messungen.size();
        run.reset();
        auto t4 = Clock::now();
        std::printf("%s %zu points: read and split %.1f ms, reader %.1f ms, selection %.1f ms, freeing %.1f ms\n",
                    ok ? "read" : "refused", points, Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t3, t4));
    }
    return 0;
}
