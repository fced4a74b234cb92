// Drawing one diagram-like page: into a RecordingSurface (records, and records with the JSON
// Lines log) and into a 1920 x 1080 QImage at zoom level 4 (factor 1.2) through QtSurface.
// The page is synthetic but has the mix of a real one: three strips, each with grid and tick
// lines and labels, a 1000-point curve and a speed curve, exceedance marks and text boxes.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/RecordingSurface.h"
#include "platform/qt/QtSetup.h"
#include "platform/qt/QtSurface.h"

using namespace platform;

namespace {

constexpr int kPointsPerStrip = 1000;

// Truncates toward zero; at zoom 1.2 the 25000 of the strip width becomes 30000.
int Scaled(int n, double f)
{
    return static_cast<int>(n * f);
}

// Everything in a strip is placed at negative y from the strip's origin, up to -H. Only the layout
// scales with `zoom`; font sizes, pen widths and several small offsets stay fixed.
void DrawPage(Surface& s, double zoom)
{
    const int W = Scaled(25000, zoom), H = Scaled(3200, zoom);
    const Font axis{"Arial", 400, 300, false, false, false, 1};
    const Font box{"Arial", 250, 400, false, false, false, 0};
    const Font vertical{"Arial", 300, 700, false, false, false, 900};
    s.BeginPage(1);
    SurfaceState page(s);
    s.SetOrigin(0, -500);
    for (int strip = 0; strip < 3; ++strip) {
        SurfaceState st(s);
        // The offset contains the full strip index (-600, -5200, -9800 at zoom 1), so it counts
        // from the page origin. The state object above must therefore undo it at the end of each
        // pass.
        s.OffsetOrigin(Scaled(1100, zoom), -Scaled(600, zoom) - strip * Scaled(4600, zoom));
        s.SetPen({0, 0, true});
        s.SetBrush({Rgb(80, 80, 80), Hatch::BDiagonal, false});
        s.Rect(W / 3, -50, W / 2, -H + 50);
        s.SetPen({Rgb(160, 160, 160), 10, false});
        s.SetFont(axis);
        s.SetTextAlign(HAlign::Right, VAlign::Top);
        // Seven grid lines, labelled -5.0 to 25.0. The line for 0.0 is i = 1, at -H / 6, which is
        // also the curves' centre line.
        for (int i = 0; i <= 6; ++i) {
            const int y = -H * i / 6;
            s.Line(-Scaled(100, zoom), y, W, y);
            s.Text(-2 * Scaled(100, zoom), y + 150, std::to_string(-5 + 5 * i) + ".0");
        }
        s.SetTextAlign(HAlign::Center, VAlign::Top);
        // Eleven vertical lines from edge to edge, labelled 1,2500 to 1,2600.
        for (int i = 0; i <= 10; ++i) {
            const int x = W * i / 10;
            s.Line(x, 0, x, -H - Scaled(100, zoom));
            s.Text(x, -H - 2 * Scaled(100, zoom) - 400, "1," + std::to_string(2500 + 10 * i));
        }
        s.SetFont(vertical);
        s.Text(380 - Scaled(1100, zoom), -H / 2, "Abweichung [mm]");
        s.SetFont(box);
        s.SetPen({Rgb(0, 0, 255), 10, false});
        s.SetBrush({Rgb(255, 255, 255), Hatch::None, false});
        for (int b = 0; b < 5; ++b) {
            const int x = W * (2 * b + 1) / 10;
            // The extent depends on the current font, so it is measured after `box` is set; it
            // sizes both the outline and the text rectangle.
            const Size e = s.TextExtent("Riss in der Fahrbahn");
            s.Polygon({{x - 100, -1600}, {x, -1400}, {x + 100, -1600}, {x + e.cx, -1600}, {x + e.cx, -1600 - e.cy},
                       {x - 10, -1600 - e.cy}, {x - 10, -1600}});
            s.TextRect(x - 10, -1600, x + e.cx, -1600 - e.cy, "Riss in der Fahrbahn", HAlign::Center, VAlign::Center);
        }
        // The second curve is the first one shifted by one radian, in green.
        for (int curve = 0; curve < 2; ++curve) {
            s.SetPen({curve ? Rgb(0, 160, 0) : Rgb(0, 0, 0), 10, false});
            int px = 0, py = 0;
            for (int i = 0; i < kPointsPerStrip; ++i) {
                const int x = static_cast<int>(static_cast<long long>(W) * i / kPointsPerStrip);
                // H / 8 is an integer division: at zoom 1 the curve swings 400 around -533.
                const int y = -H / 6 - static_cast<int>(H / 8 * std::sin(i * 0.05 + curve));
                // The first point only sets the start, so a curve is 999 separate Line calls, and
                // the page has 5994 of them in six curves.
                if (i) s.Line(px, py, x, y);
                px = x;
                py = y;
            }
        }
        s.SetFont(axis);
        s.SetTextColor(Rgb(255, 0, 0));
        s.SetPen({Rgb(255, 0, 0), 20, false});
        for (int m = 0; m < 20; ++m) {
            // Marks stand W / 20 apart, starting 300 in: 300, 1550, 2800 and so on at zoom 1.
            const int x = W * m / 20 + 300;
            s.Line(x, -H / 3, x, -H + 200);
            s.Text(x, -H + 200, std::to_string(m + 1));
        }
    }
    s.EndPage();
}

// Creates the Qt application on the first call only. The recording benchmarks do without it.
void EnsureApp()
{
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does;
    // statics do, and the object is never deleted.
    static int argc = 1;
    static char name[] = "bench_surface";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qt::UseOffscreenPlatformByDefault();
        auto* a = new QGuiApplication(argc, argv);
        qt::ResetNumericLocale();
        return a;
    }();
    (void)app;
}

// Accepts and drops all output. Returning the full count tells the stream that everything was
// written, so it stays good and keeps formatting: the log's text is produced, but no I/O is timed.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_RecordPage(benchmark::State& state)
{
    std::size_t calls = 0;
    for (auto _ : state) {
        RecordingSurface s;
        DrawPage(s, 1.0);
        // The count is the same for every iteration, so the last one is enough for the counter.
        calls = s.Order().size();
        benchmark::DoNotOptimize(s.Lines().data());
    }
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);

void BM_RecordPageWithLog(benchmark::State& state)
{
    // Buffer and stream outlive every surface that logs to them.
    NullBuffer buffer;
    std::ostream sink(&buffer);
    for (auto _ : state) {
        RecordingSurface::Options options;
        options.log = &sink;
        RecordingSurface s(options);
        DrawPage(s, 1.0);
    }
}
BENCHMARK(BM_RecordPageWithLog)->Unit(benchmark::kMillisecond);

void BM_QtImagePageZoom4(benchmark::State& state)
{
    EnsureApp();
    // The image is allocated once; clearing it is part of each timed page.
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Declared after the painter it draws with, so it is destroyed before it.
        qt::QtSurface s(painter, {0, 0, qt::ScaleForDpi(96)});
        DrawPage(s, 1.2);
    }
}
BENCHMARK(BM_QtImagePageZoom4)->Unit(benchmark::kMillisecond);

}  // namespace

// The stock main is enough because the Qt application is created on demand by the one benchmark
// that needs it.
BENCHMARK_MAIN();
