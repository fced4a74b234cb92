// Where reading one measurement file spends its time: time_read FILE [REPEATS [ohne]]
// ("ohne": the run keeps no lines, as nivora-cli reads for everything but the full inspect)
// Prints, per repeat, the wall time of ReadFile (splitting while reading, and the reader; binary
// records are read as they are split), of splitting alone into a list of its own, of the
// whole-run selection and of freeing the run. Large blocks are allocated as in nivora-cli
// (platform/LargeBlocks.h).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "measurement/MessFahrtDaten.h"
#include "measurement/formats/TextSplitting.h"
#include "platform/LargeBlocks.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Splitting as ReadFile does it, without a reader.
double SplitAlone(const char* path, size_t size)
{
    CZeilenListe zeilen;
    std::ifstream in(path, std::ios::binary);
    const auto t0 = Clock::now();
    formats::LineSplitter split(zeilen, false, size);
    std::string piece(size_t{1} << 20, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        if (!split.Feed(std::string_view(piece.data(), static_cast<size_t>(in.gcount())))) break;
    split.Finish();
    return Ms(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_read FILE [REPEATS [ohne]]\n");
        return 2;
    }
    int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool ohne = argc > 3 && std::string(argv[3]) == "ohne";
    std::error_code ec;
    const auto size = std::filesystem::file_size(argv[1], ec);
    for (int r = 0; r < repeats; ++r) {
        const double split = SplitAlone(argv[1], ec ? 0 : static_cast<size_t>(size));
        auto run = std::make_unique<CMessFahrtDaten>();
        run->zeilenBehalten = !ohne;
        std::ifstream in(argv[1], std::ios::binary);
        auto t0 = Clock::now();
        bool ok = run->ReadFile(in);
        auto t1 = Clock::now();
        run->RangeToWholeRun();
        auto t2 = Clock::now();
        size_t points = run->messungen.size();
        run.reset();
        auto t3 = Clock::now();
        std::printf("%s %zu points: read %.1f ms (splitting alone %.1f ms), selection %.1f ms, freeing %.1f ms\n",
                    ok ? "read" : "refused", points, Ms(t0, t1), split, Ms(t1, t2), Ms(t2, t3));
    }
    return 0;
}
