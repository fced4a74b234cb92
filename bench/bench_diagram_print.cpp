// The whole diagram printout of a 100,000-point run (a point every decimetre, 10 km, 34 pages
// at 1 : 400) into one PDF, and the same drawing into a surface that only records.
// Argument 0: deviations only (as most device formats); 1: with a speed for every point, which
// adds the speed curve, as many segments again.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <filesystem>
#include <string>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/RecordingSurface.h"
#include "platform/qt/PageOutput.h"
#include "platform/qt/QtSetup.h"
#include "view/DiagrammDruck.h"

namespace {

// Builds a finished run in memory, so no measurement file is read: points first, then the
// selection over them, then the counts and range that have to agree with `punkte`.
void FillDocument(CNivoraDoc& doc, int punkte, bool mitGeschw)
{
    CMessFahrtDaten& run = doc.messfahrt;
    run.dateiformat = 1;
    run.messungNr = "B-100000";
    run.datum = "01.02.2020";
    run.pruefer = "Bench";
    run.messungen.resize(punkte);
    for (int i = 0; i < punkte; ++i) {
        MESSUNG& m = run.messungen[i];
        m.station = i;
        // A wavy surface with an occasional bump above the 4-mm limit.
        m.wert = static_cast<int>(std::lround(15.0 * std::sin(i * 0.013) + 8.0 * std::sin(i * 0.17)));
        // The wave stays within ±23, so a raised point lands between 22 and 68. With 100,000
        // points this hits 101 of them, the first at i = 0 with exactly 45.
        if (i % 997 == 0) m.wert += 45;
        if (mitGeschw) m.geschw = 4.0 + 2.0 * std::sin(i * 0.001);
    }
    run.auswahl.View(run.messungen);
    // Either every point has a speed or none has, so the count is all or zero.
    run.anzahlMitGeschw = mitGeschw ? punkte : 0;
    run.vonStation = 0;
    run.bisStation = punkte;
    run.gelesen = true;
    auto& st = doc.bearbeitungsstand;
    st.Set("MANUVONBIS", "0;" + std::to_string(punkte));
    std::string abschnitte;
    // One bracketed record per 20,000 stations: 100,000 points give five, starting at 0, 20000,
    // 40000, 60000 and 80000.
    for (int von = 0; von < punkte; von += 20000) abschnitte += "[" + std::to_string(von) + "|350|40|10|||1||||]";
    st.SetAbschnitte(abschnitte);
    st.SetHeadline(1, "Benchmark");
    doc.dokumentName = "bench.txt";
}

struct Fixture {
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    explicit Fixture(bool mitGeschw) { FillDocument(doc, 100000, mitGeschw); }
};

// Both documents are built on the first call, whichever one is asked for, and live until the
// program ends. The benchmarks call this before their timed loop, so filling is not measured.
Fixture& Shared(bool mitGeschw)
{
    static Fixture ohne(false);
    static Fixture mit(true);
    return mitGeschw ? mit : ohne;
}

DiagrammDruckOptionen Options()
{
    DiagrammDruckOptionen o;
    o.datum = "05.06.2024";
    return o;
}

void BM_DiagramPrintPdf(benchmark::State& state)
{
    Fixture& f = Shared(state.range(0) != 0);
    const std::string pdf = (std::filesystem::temp_directory_path() / "nivora_bench_diagram.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        platform::qt::PageOutput out;
        std::string error;
        // SkipWithError does not leave a range-for loop by itself, hence the break.
        if (!out.Open(pdf, platform::qt::Orientation::Landscape, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        pages = CDiagrammDruck(f.doc, f.kontext).Print(out.GetSurface(), Options()).Gedruckt();
        // Closing belongs to the timed work and can fail on its own, so it is checked like
        // opening.
        if (!out.Close(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["pages"] = pages;
    // Read after the loop, when the last output has been closed, and before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_DiagramPrintPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DiagramPrintRecording(benchmark::State& state)
{
    Fixture& f = Shared(state.range(0) != 0);
    int pages = 0;
    for (auto _ : state) {
        platform::RecordingSurface::Options o;
        // Without kept records, the time is that of the drawing calls rather than of storing them.
        o.keepRecords = false;
        platform::RecordingSurface s(o);
        pages = CDiagrammDruck(f.doc, f.kontext).Print(s, Options()).Gedruckt();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DiagramPrintRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    platform::qt::UseOffscreenPlatformByDefault();
    QGuiApplication app(argc, argv);
    // Constructing the application can switch the C locale to the user's, so the reset must follow
    // it.
    platform::qt::ResetNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
