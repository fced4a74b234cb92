// Reading measurement files: splitting into lines, the reader, the whole-run selection and
// freeing the run, for format 7 text and PM01BS02 binary records at 0.1 m spacing. The
// content is generated in memory, so no file system time is included.

#include <benchmark/benchmark.h>

#include <map>

#include "MeasurementGen.h"
#include "measurement/MessFahrtDaten.h"

namespace {

std::string Format7Content(std::size_t n)
{
    gen::Format7Spec s;
    s.points = n;
    s.headerLines = {"Messstelle: Prueffeld Nord", "Position;Abweichung;Breite;Bemerkung"};
    s.widths = {{0.0, 3.50}, {static_cast<double>(n) * 0.05, 3.75}};
    return gen::Format7(s);
}

std::string Pm01bs02Content(std::size_t n)
{
    gen::Pm01bs02Spec s;
    s.points = n;
    s.headerLines = {"Zeitstempel|01.07.2024 08:00:00", "Dienststelle|Prueffeld Nord"};
    return gen::Pm01bs02(s);
}

// Each content is generated once per size.
const std::string& Content(std::string (*make)(std::size_t), std::size_t n)
{
    static std::map<std::pair<std::string (*)(std::size_t), std::size_t>, std::string> cache;
    auto key = std::make_pair(make, n);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make(n)).first;
    return it->second;
}

void Read(benchmark::State& state, const std::string& content, int code)
{
    for (auto _ : state) {
        CMessFahrtDaten run;
        bool ok = run.ReadContent(content);
        run.RangeToWholeRun();
        if (!ok || run.dateiformat != code) state.SkipWithError("not read");
        benchmark::DoNotOptimize(run.auswahl.Raw().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
    state.counters["points"] = static_cast<double>(state.range(0));
}

void BM_ReadFormat7(benchmark::State& state)
{
    Read(state, Content(Format7Content, static_cast<std::size_t>(state.range(0))), 7);
}

void BM_ReadPm01bs02(benchmark::State& state)
{
    Read(state, Content(Pm01bs02Content, static_cast<std::size_t>(state.range(0))), 1002);
}

}  // namespace

BENCHMARK(BM_ReadFormat7)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPm01bs02)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
