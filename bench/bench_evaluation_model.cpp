// Evaluation model at the sizes a long run reaches: sorting 100,000 exceedances, deriving
// sections from 100,000 points, statistics of 10,000 stored sections, route statistics.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "evaluation/AbschnittListe.h"
#include "evaluation/AbschnitteAusMessfahrt.h"
#include "evaluation/UeberschreitungsVerwaltung.h"

namespace {

// The width flips between 300 and 301 after every `widthEvery` points: with 10, points 0 to 9 get
// 300, 10 to 19 get 301, 20 to 29 get 300 again. `widthEvery` must not be 0.
std::vector<MESSUNG> Points(int n, int widthEvery)
{
    std::vector<MESSUNG> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        pts[i].station = i;
        pts[i].breite = 300 + (i / widthEvery) % 2;
        pts[i].grenzwert = 40;
        pts[i].geschw = 40.0 + i % 17;
    }
    return pts;
}

void BM_SortExceedances(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Sorting changes the list in place, so each iteration needs a fresh unsorted one; filling
        // it is kept out of the measured time.
        state.PauseTiming();
        UeberschreitungsVerwaltung v;
        v.SetRunAscending(false);
        // The unsigned product wraps at 32 bits and scatters the values repeatably: i = 0, 1, 2
        // give 0, 435761, 404226.
        for (int i = 0; i < n; ++i) v.Add(static_cast<int>((i * 2654435761u) % 500000u), 40, 3, true, 50.0);
        state.ResumeTiming();
        v.SortExceedances();
        benchmark::DoNotOptimize(v.ueberschreitungen.data());
    }
    // Complexity() fits its growth curve against this n.
    state.SetComplexityN(n);
}
BENCHMARK(BM_SortExceedances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReadExceedances(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string text;
    // Record i = 2 reads "[6;45;3;0;0;1;;52.5;;]". The text is complete before the loop, so only
    // parsing and the list's own lifetime are timed.
    for (int i = 0; i < n; ++i) text += "[" + std::to_string(i * 3) + ";45;3;0;0;1;;52.5;;]";
    for (auto _ : state) {
        UeberschreitungsVerwaltung v;
        v.ReadExceedances(text);
        benchmark::DoNotOptimize(v.ueberschreitungen.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReadExceedances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DeriveSections(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto pts = Points(n, 10);   // a width change every 10 points
    for (auto _ : state) {
        // 100,000 points at this spacing hold 10,000 stretches of equal width, 10,000 points hold
        // 1,000.
        AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(pts, 0, n, 40);
        benchmark::DoNotOptimize(d.liste.abschnitte.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeriveSections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_StoredSectionStatistics(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    const int n = 100000;
    // With `widthEvery` equal to n the width never changes, so the sections come from the text
    // alone.
    const auto pts = Points(n, n);
    std::string text;
    // 100 sections are 1000 stations apart, 10,000 are 10 apart. More sections than points would
    // make the step 0.
    const int step = n / sections;
    for (int i = 0; i < sections; ++i)
        text += "[" + std::to_string(i * step) + "|350|40|10|1.0|0.60|" + (i % 3 ? "1" : "0") + "||||]";
    for (auto _ : state) {
        // Parsing, section statistics and route statistics are timed together, on a new list each
        // time.
        AbschnittListe l;
        l.Parse(text, 0, n);
        l.ComputeStatistics(pts);
        SpeedStatistics route = l.RouteStatistics(pts);
        benchmark::DoNotOptimize(route.mittlereGeschw.data());
        benchmark::DoNotOptimize(l.abschnitte.data());
    }
}
BENCHMARK(BM_StoredSectionStatistics)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
