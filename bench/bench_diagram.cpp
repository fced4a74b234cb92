// Drawing one diagram page: into the recording surface, and into a 1920 x 1080 image at the
// screen's default zoom; for a run of 10,000 and one of 1,000,000 points (a point every dm),
// first page and a page in the middle of the run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <clocale>
#include <cmath>
#include <memory>

#include "document/NivoraDoc.h"
#include "base/Util.h"
#include "platform/RecordingSurface.h"
#include "platform/qt/QtSurface.h"
#include "view/DiagrammAnsicht.h"

namespace {

// A run with speeds and one comparison run, sections every 500 m, an exceedance every 40 m,
// a free text every 30 m and a range text every 200 m.
std::unique_ptr<CNivoraDoc> MakeDoc(int punkte)
{
    auto doc = std::make_unique<CNivoraDoc>();
    CMessFahrtDaten& run = doc->messfahrt;
    run.messungen.resize(punkte);
    for (int i = 0; i < punkte; ++i) {
        MESSUNG& m = run.messungen[i];
        m.station = i;
        m.wert = static_cast<int>(20 * std::sin(i / 37.0) + 8 * std::sin(i / 5.0));
        m.geschw = 5.0 + std::sin(i / 300.0);
    }
    run.auswahl.View(run.messungen);
    run.vonStation = 0;
    run.bisStation = punkte - 1;
    run.anzahlMitGeschw = punkte;
    run.gelesen = true;
    doc->vergleichsfahrten[0] = run;
    doc->vergleichsfahrten[0].vergleichsOffset = 1.5;

    std::string abschnitte;
    for (int s = 0; s < punkte; s += 5000) abschnitte += Sprintf("[%d|350|%d|10|0.5|3.0|1||||]", s, 40 + (s / 5000) % 3 * 5);
    doc->bearbeitungsstand.SetManuVonBis(0, punkte - 1);
    doc->bearbeitungsstand.SetAbschnitte(abschnitte);
    doc->ueberschreitungen.SetRunAscending(true);
    for (int s = 200; s < punkte; s += 400) doc->ueberschreitungen.Add(s, 60, 2, (s / 400) % 5 != 0, 5.0);
    for (int s = 100; s < punkte; s += 300)
        doc->freieTexte.push_back(std::make_unique<TEXTDATEN>(TEXTDATEN{s, s, "Text", (s / 300) % 6}));
    for (int s = 50; s + 600 < punkte; s += 2000)
        doc->bereichstexte.push_back(std::make_unique<BEREICHSTEXTDATEN>(BEREICHSTEXTDATEN{s, s + 600, "Bereich", 1}));
    doc->bereicheOhneErkennung.push_back({1500, 1700, 0, ""});
    return doc;
}

struct Fixture {
    std::unique_ptr<CNivoraDoc> doc;
    std::unique_ptr<CDiagrammAnsicht> view;
    int page = 1;
};

Fixture Make(int punkte, bool mitte, int stufe)
{
    Fixture f;
    f.doc = MakeDoc(punkte);
    f.view = std::make_unique<CDiagrammAnsicht>(*f.doc);
    f.view->Layout().SetZoomLevel(stufe);
    f.view->SetRaster2m(true);
    f.view->ComputePages();
    f.page = mitte ? (f.view->Layout().SeitenAnzahl() + 1) / 2 : 1;
    f.view->Layout().GoToPage(f.page);
    return f;
}

void BM_PageRecording(benchmark::State& state)
{
    Fixture f = Make(static_cast<int>(state.range(0)), state.range(1) != 0, 5);
    platform::RecordingSurface s;
    for (auto _ : state) {
        s.Clear();
        f.view->DrawPage(s, f.page);
        benchmark::DoNotOptimize(s.Lines().size());
    }
    state.counters["lines"] = static_cast<double>(s.Lines().size());
    state.counters["page"] = f.page;
}
BENCHMARK(BM_PageRecording)
    ->ArgNames({"points", "middle"})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PageImage(benchmark::State& state)
{
    Fixture f = Make(static_cast<int>(state.range(0)), state.range(1) != 0, 4);
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // The screen maps 0.01 mm at 96 dpi; the page origin 5 mm below the top of the view.
    const platform::qt::PageMapping mapping{0.0, 0.0, platform::qt::ScaleForDpi(96.0)};
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        platform::qt::QtSurface s(p, mapping);
        const platform::Point o = CDiagrammLayout::ScreenPageOrigin();
        s.SetOrigin(o.x, o.y);
        f.view->DrawPage(s, f.page);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PageImage)
    ->ArgNames({"points", "middle"})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
