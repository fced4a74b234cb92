// One strip: axes, grid, overlays of the sections, excluded ranges, the picked distance and the
// curves, drawn into a RecordingSurface at factor 1.0 with the strip origin at (0, 0).

#include <gtest/gtest.h>

#include <random>

#include "DiagrammTestDoc.h"

using diagrammtest::FillRun;
using diagrammtest::Sec;
using diagrammtest::SetSections;
using diagrammtest::SetStations;
using platform::Colour;
using platform::HAlign;
using platform::RecordingSurface;

namespace {

// Draws single strips of one run and reads back what the surface recorded. At 1:400 a strip covers
// 1000 dm on a width of 25000, so one dm is 25 units of 0.01 mm: station 2500 in the strip from
// 2000 lies at x 12500. The height of 3200 holds -5 to 25 mm, with y 0 at the top edge and
// negative below it.
class Streifen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One point per 10 dm from 0 on, so the point of station s has index s / 10.
        FillRun(doc.messfahrt, 0, 10000, 10);
    }

    // Lays the run out at factor 1.0 and draws the strip that starts at a.
    RecordingSurface& Draw(long long a, bool twoStrips = false, bool first = false)
    {
        // Each call sets the zoom level and recomputes the pages, so a test may change run, scale
        // or sections between two calls. A test that needs another level has to go past this
        // helper.
        strip.layout.SetZoomLevel(5);
        strip.layout.SetStreifenProSeite(twoStrips ? 2 : 3);
        strip.ComputePages();
        surface.Clear();
        // Mind the order of the flags: DrawStrip takes first before twoStrips, this helper the
        // other way round.
        strip.renderer.DrawStrip(surface, a, strip.layout.H(), first, twoStrips);
        return surface;
    }

    // The default width -1 lets lines of any width through. The lines keep the order in which they
    // were drawn, which the checks by index rely on.
    std::vector<platform::LineRecord> LinesIn(Colour c, int width = -1) const
    {
        std::vector<platform::LineRecord> out;
        for (const auto& l : surface.Lines())
            if (l.pen.color == c && (width < 0 || l.pen.width == width)) out.push_back(l);
        return out;
    }

    // The pointers lead into the records of surface and must not be used after the next Draw,
    // which clears them.
    std::vector<const platform::TextRecord*> TextsAtY(int y) const
    {
        std::vector<const platform::TextRecord*> out;
        for (const auto& t : surface.Texts())
            if (t.y == y) out.push_back(&t);
        return out;
    }

    // Indices as the tests use them: 0 axes and grid, 1 zero line, 2 limit lines, 3 main curve, 4
    // to 7 the comparison runs, 8 speed.
    Colour Farbe(int i) const { return static_cast<Colour>(doc.bearbeitungsstand.vorgaben.Farbe[i]); }

    CNivoraDoc doc;
    // Built from doc, so doc has to be declared before it: members are initialised in the order of
    // their declaration.
    diagrammtest::StreifenAllein strip{doc};
    RecordingSurface surface;
};

struct AxisCase {
    const char* name;
    int von, bis, massstab;
    long long a;
    int delta;
    std::vector<std::string> labels;
};

// Labels are kilometres with four decimals, so the last digit is one dm: 1200 becomes 0,1200, and
// -3000 keeps its minus although the whole kilometres are 0. At 1:400 a tick distance of 2500
// means 100 dm; at 1:5000 the strip covers 12500 dm and the same distance means 1250 dm.
TEST_F(Streifen, StationAxisLabelsInBothDirections)
{
    const AxisCase cases[] = {
        {"ascending 1:400", 0, 10000, 400, 1200, 2500,
         {"0,1200", "0,1300", "0,1400", "0,1500", "0,1600", "0,1700", "0,1800", "0,1900", "0,2000", "0,2100",
          "0,2200"}},
        {"descending 1:400", 10000, 0, 400, 10000, 2500,
         {"1,0000", "0,9900", "0,9800", "0,9700", "0,9600", "0,9500", "0,9400", "0,9300", "0,9200", "0,9100",
          "0,9000"}},
        {"ascending 1:100", 0, 10000, 100, 0, 5000, {"0,0000", "0,0050", "0,0100", "0,0150", "0,0200", "0,0250"}},
        {"ascending 1:1000", 0, 10000, 1000, 5000, 5000,
         {"0,5000", "0,5500", "0,6000", "0,6500", "0,7000", "0,7500"}},
        {"descending 1:5000", 20000, 0, 5000, 20000, 2500,
         {"2,0000", "1,8750", "1,7500", "1,6250", "1,5000", "1,3750", "1,2500", "1,1250", "1,0000", "0,8750",
          "0,7500"}},
        {"negative stations", -3000, 0, 400, -3000, 2500,
         {"-0,3000", "-0,2900", "-0,2800", "-0,2700", "-0,2600", "-0,2500", "-0,2400", "-0,2300", "-0,2200",
          "-0,2100", "-0,2000"}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillRun(doc.messfahrt, c.von, c.bis, 10);
        doc.bearbeitungsstand.SetMassstab(c.massstab);
        Draw(c.a);
        std::vector<std::string> labels;
        const auto ticks = TextsAtY(-3800);
        for (const auto* t : ticks) {
            labels.push_back(t->text);
            EXPECT_EQ(t->halign, HAlign::Center);
            EXPECT_EQ(t->font, FontOf(Schrift::A300));
        }
        EXPECT_EQ(labels, c.labels);
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i]->x, static_cast<int>(i) * c.delta);
        // Tick lines from the top edge to 1 mm below the plot area.
        int tickLines = 0;
        // Farbe(0) also draws the horizontal grid, so ticks are picked out by their shape:
        // vertical, full height and at a multiple of delta. Both ends of the strip count, hence 11
        // ticks for ten intervals.
        for (const auto& l : LinesIn(Farbe(0)))
            if (l.y1 == 0 && l.y2 == -3300 && l.x1 == l.x2 && l.x1 % c.delta == 0) ++tickLines;
        EXPECT_EQ(tickLines, static_cast<int>(c.labels.size()));
        const auto* title = surface.FindText("Station [km]");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, -800);
        EXPECT_EQ(title->y, -3400);
        EXPECT_EQ(title->halign, HAlign::Left);
    }
}

TEST_F(Streifen, UnsupportedScaleIsReplacedWhenTheAxisIsDrawn)
{
    strip.layout.SetZoomLevel(5);
    strip.ComputePages();
    // The scale is changed after ComputePages, so DrawStrip itself has to notice it; the helper
    // Draw would run ComputePages again first. The replacement is expected in the document too, as
    // number and as stored text.
    doc.bearbeitungsstand.SetMassstab(7);
    strip.renderer.DrawStrip(surface, 0, strip.layout.H(), false, false);
    EXPECT_EQ(doc.bearbeitungsstand.Massstab(), 400);
    EXPECT_EQ(doc.bearbeitungsstand.Get("MASSSTAB_DER_LAENGE", ""), "400");
    EXPECT_EQ(TextsAtY(-3800).size(), 11u);
}

TEST_F(Streifen, DeviationGridZeroLineAndSpeedScale)
{
    Draw(2000);
    const char* werte[] = {"-5.0", "0.0", "5.0", "10.0", "15.0", "20.0", "25.0"};
    // One mm is 3200 / 30 = 106.67 units, counted from -5 mm and truncated, not rounded: 5 mm
    // gives 10 x 106.67 = 1066.7 and so -1066, 20 mm gives -2666.
    const int ys[] = {0, -533, -1066, -1600, -2133, -2666, -3200};
    for (int i = 0; i < 7; ++i) {
        bool label = false, line = false;
        for (const auto& t : surface.Texts())
            label |= t.text == werte[i] && t.x == -200 && t.y == ys[i] + 150 && t.halign == HAlign::Right;
        for (const auto& l : LinesIn(Farbe(0))) line |= l.x1 == -100 && l.y1 == ys[i] && l.x2 == 25000 && l.y2 == ys[i];
        EXPECT_TRUE(label) << werte[i];
        EXPECT_TRUE(line) << werte[i];
    }
    const auto zero = LinesIn(Farbe(1));
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].x1, -100);
    EXPECT_EQ(zero[0].y1, -533);
    EXPECT_EQ(zero[0].x2, 25000);
    const auto* yTitle = surface.FindText("Abweichung [mm]");
    ASSERT_NE(yTitle, nullptr);
    EXPECT_EQ(yTitle->x, -720);
    EXPECT_EQ(yTitle->y, -1600);
    EXPECT_EQ(yTitle->font, FontOf(Schrift::V300));
    EXPECT_EQ(surface.FindText("Geschwindigkeit [km/h]"), nullptr);   // the run has no speed

    // With speeds: the right-hand scale 10.0 at the 0-mm line down to 0.0 at the 25-mm line.
    FillRun(doc.messfahrt, 0, 10000, 10, [](int) { return 10; }, 6.0);
    Draw(2000);
    std::vector<std::string> speed;
    for (const auto& t : surface.Texts())
        if (t.x == 25600) {
            speed.push_back(t.text);
            EXPECT_EQ(t.color, Farbe(8));
        }
    EXPECT_EQ(speed, (std::vector<std::string>{"10.0", "8.0", "6.0", "4.0", "2.0", "0.0"}));
    const auto* vTitle = surface.FindText("Geschwindigkeit [km/h]");
    ASSERT_NE(vTitle, nullptr);
    EXPECT_EQ(vTitle->x, 26000);
    EXPECT_EQ(vTitle->color, Farbe(8));

    doc.bearbeitungsstand.vorgaben.DisplaySpeed = 0;
    Draw(2000);
    EXPECT_EQ(surface.FindText("Geschwindigkeit [km/h]"), nullptr);
    // 8.0 is the probe because 10.0 and 0.0 also occur on the deviation scale.
    EXPECT_EQ(surface.FindText("8.0"), nullptr);
}

TEST_F(Streifen, StripOverlaysOfTheSections)
{
    SetSections(doc, 0, 10000, {{0, 350, 40}, {1010, 350, 40}, {2515, 300, 45}, {6000, 300, 0, false}});
    const CBearbeitungsstand& st = doc.bearbeitungsstand;
    // In these entries g carries the limit in tenths of a millimetre, r the 2-m grid and w a
    // boundary. The last two numbers of r match the place within 20-dm fields counted from the
    // section start: 2000 - 1010 = 49 x 20 + 10 gives 10 and, 49 being odd, 1; 5000 - 2515 = 124 x
    // 20 + 5 gives 5 and 0. The boundary at 1010 lies outside the strip and does not appear.
    EXPECT_EQ(CStreifenRenderer::StripOverlays(st, 2000, 3000),
              "[g;2000;2515;40][r;2000;2515;10;1][g;2515;3000;45][r;2515;3000;0;0][w;2515]");
    // A section that is not evaluated has limit 0 and no 2-m grid.
    EXPECT_EQ(CStreifenRenderer::StripOverlays(st, 5000, 7000),
              "[g;5000;6000;45][r;5000;6000;5;0][g;6000;7000;0][w;6000]");
    // The sections end with the run at 10000, so a strip beyond it has no overlays.
    EXPECT_EQ(CStreifenRenderer::StripOverlays(st, 20000, 21000), "");
}

TEST_F(Streifen, SeparatorWithLabelsOnBothSides)
{
    SetSections(doc, 0, 10000, {{0, 350, 40}, {2500, 300, 45}, {2800, 300, 45, false}});
    // The probes lie one dm on either side of the boundary at 2500. The bar in the text parts the
    // two rows that are drawn below each other. A section that is not evaluated and a station
    // before the run give no text.
    EXPECT_EQ(strip.renderer.SeparatorLabel(2499), "GW 4.0mm|FSB 350cm");
    EXPECT_EQ(strip.renderer.SeparatorLabel(2501), "GW 4.5mm|FSB 300cm");
    EXPECT_EQ(strip.renderer.SeparatorLabel(2801), "");
    EXPECT_EQ(strip.renderer.SeparatorLabel(-5), "");

    Draw(2000, false, true);
    const Colour magenta = platform::Rgb(255, 0, 255);
    const auto lines = LinesIn(magenta, 50);
    // Each boundary is three lines, first the vertical, then a cross bar of 300 at its top and one
    // at its bottom; two boundaries make six. Station 2500 lies at 500 x 25 = 12500.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ((std::vector<int>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              (std::vector<int>{12500, 600, 12500, -3300}));
    EXPECT_EQ((std::vector<int>{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              (std::vector<int>{12350, 600, 12650, 600}));
    EXPECT_EQ((std::vector<int>{lines[2].x1, lines[2].y1, lines[2].x2, lines[2].y2}),
              (std::vector<int>{12350, -3300, 12650, -3300}));
    EXPECT_EQ(lines[3].x1, 20000);   // boundary at 2800

    struct Expected {
        const char* text;
        int x, y;
        HAlign align;
    };
    const Expected expected[] = {
        {"GW 4.0mm", 12400, 600, HAlign::Right},
        {"FSB 350cm", 12400, 400, HAlign::Right},
        {"GW 4.5mm", 12600, 600, HAlign::Left},
        {"FSB 300cm", 12600, 400, HAlign::Left},
    };
    for (const Expected& e : expected) {
        const auto* t = surface.FindText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->x, e.x) << e.text;
        EXPECT_EQ(t->y, e.y) << e.text;
        EXPECT_EQ(t->halign, e.align) << e.text;
        EXPECT_EQ(t->color, magenta);
        EXPECT_EQ(t->font, FontOf(Schrift::B250));
    }
    // At 2800 the right side is not evaluated: only the left label, right-aligned.
    int at2800 = 0;
    // A right-hand label would stand 100 beside its line, at 20000 + 100.
    for (const auto& t : surface.Texts())
        if (t.x == 20100) ++at2800;
    EXPECT_EQ(at2800, 0);
    EXPECT_EQ(surface.FindTexts("GW 4.5mm").size(), 2u);

    // Descending: the label of the stations below the boundary goes to the right.
    FillRun(doc.messfahrt, 10000, 0, 10);
    // In the descending strip from 3000 the boundary 2500 lies at x 12500 again, but the section
    // with the higher stations is now on the left.
    SetSections(doc, 10000, 0, {{10000, 350, 40}, {2500, 300, 45}});
    Draw(3000, false, true);
    const auto* links = surface.FindText("FSB 350cm");
    const auto* rechts = surface.FindText("FSB 300cm");
    ASSERT_NE(links, nullptr);
    ASSERT_NE(rechts, nullptr);
    EXPECT_EQ(links->x, 12400);
    EXPECT_EQ(links->halign, HAlign::Right);
    EXPECT_EQ(rechts->x, 12600);
}

TEST_F(Streifen, SeparatorLabelsStaggerInTwoStripMode)
{
    // Boundaries 2100, 2150, 2200, 2400 and then seven 10 dm apart from 2500.
    std::vector<Sec> secs = {{0, 350, 40}, {2100, 350, 41}, {2150, 350, 42}, {2200, 350, 43}, {2400, 350, 44}};
    for (int i = 0; i < 7; ++i) secs.push_back({2500 + 10 * i, 300, 45 + i});
    SetSections(doc, 0, 10000, secs);

    // The first of the three lines of a boundary is the vertical, and its y1 is the height of the
    // label row. The step of 3 holds as long as nothing else is drawn in this colour and width.
    const auto tops = [&]() {
        std::vector<int> out;
        const auto lines = LinesIn(platform::Rgb(255, 0, 255), 50);
        for (size_t i = 0; i < lines.size(); i += 3) out.push_back(lines[i].y1);
        return out;
    };
    // 2100, 2150 and 2200 are 5 m apart and climb: 500, 950 and 1400 times 1.2 give 600, 1140 and
    // 1680. The gaps of 20 m and 10 m before 2400 and 2500 start over. From 2500 the rows climb to
    // 3300 at 2550, the sixth level, and 2560 begins again.
    Draw(2000, true, true);
    // o = 500 + 450 k, top row o x 600 / 500; k restarts after a gap above 7 m and after 6.
    EXPECT_EQ(tops(), (std::vector<int>{600, 1140, 1680, 600, 600, 1140, 1680, 2220, 2760, 3300, 600}));
    Draw(2000, false, true);
    EXPECT_EQ(tops(), std::vector<int>(11, 600));
    // Below another strip the labels stay under its station labels (2670 above the top edge
    // with two strips, 470 with three): a level that would reach them starts over, and with
    // three strips the row comes down.
    Draw(2000, true);
    // At 2540 the fifth level would be 2760, above the 2670 allowed here, so the count restarts
    // there and 2560 ends up on the third level.
    EXPECT_EQ(tops(), (std::vector<int>{600, 1140, 1680, 600, 600, 1140, 1680, 2220, 600, 1140, 1680}));
    Draw(2000, false);
    EXPECT_EQ(tops(), std::vector<int>(11, 470));

    // Level 4 (factor 1.2): o x 580 / 500 and rows 200 apart.
    strip.layout.SetZoomLevel(4);
    // The steps of Draw are repeated by hand, since Draw would put the zoom level back to 5.
    strip.layout.SetStreifenProSeite(2);
    strip.ComputePages();
    surface.Clear();
    strip.renderer.DrawStrip(surface, 2000, strip.layout.H(), false, true);
    // The second boundary is one level up: 500 + 450 = 950, scaled by 580 / 500 to 1102.
    EXPECT_EQ(tops()[1], 950 * 580 / 500);
    const auto* t = surface.FindText("GW 4.1mm");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font, FontOf(Schrift::B250));
}

TEST_F(Streifen, TwoMetreGridBars)
{
    SetSections(doc, 0, 10000, {{0, 350, 40}, {1010, 350, 40}, {2515, 300, 45}});
    Draw(2000);
    const Colour grau = platform::Rgb(209, 209, 209);
    for (const auto& r : surface.Rects()) EXPECT_NE(r.brush.color, grau);   // grid off

    strip.kontext.raster2m = true;
    Draw(2000);
    std::vector<std::pair<int, int>> bars;
    for (const auto& r : surface.Rects()) {
        if (r.brush.color != grau) continue;
        EXPECT_TRUE(r.pen.empty);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, -3200);
        bars.push_back({r.left, r.right});
    }
    // Section from 1010: bars 1010 + 40 k in phase, the first in the strip at 2010..2030.
    // Section from 2515: bars from its start, the last cut at the strip end.
    std::vector<std::pair<int, int>> expected;
    // A bar covers 20 dm and the next begins 40 dm on. In the first section the last one runs from
    // 2490 to 2510 and fits; in the second the one at 2995 is cut at 3000 and is 125 units wide
    // instead of 500.
    for (int v = 2010; v <= 2515; v += 40) expected.push_back({(v - 2000) * 25, (std::min(v + 20, 2515) - 2000) * 25});
    for (int v = 2515; v <= 3000; v += 40) expected.push_back({(v - 2000) * 25, (std::min(v + 20, 3000) - 2000) * 25});
    EXPECT_EQ(bars, expected);

    // A section with limit 0 has no bars.
    SetSections(doc, 0, 10000, {{0, 350, 0}});
    Draw(2000);
    for (const auto& r : surface.Rects()) EXPECT_NE(r.brush.color, grau);
}

TEST_F(Streifen, TwoMetreBarsOfADescendingRun)
{
    FillRun(doc.messfahrt, 10000, 0, 10);
    // The boundary at 2990 lies outside the strip from 4000 to 3000, so the bars keep the phase of
    // the section that starts at 10000.
    SetSections(doc, 10000, 0, {{10000, 350, 40}, {2990, 350, 40}});
    strip.kontext.raster2m = true;
    Draw(4000);
    std::vector<std::pair<int, int>> bars;
    for (const auto& r : surface.Rects())
        if (r.brush.color == platform::Rgb(209, 209, 209)) bars.push_back({r.left, r.right});
    ASSERT_FALSE(bars.empty());
    // Bars of the section from 10000 lie at 10000 - 40 k down to 20 dm below: 4000..3980 first.
    EXPECT_EQ(bars.front(), (std::pair<int, int>{0, 500}));
    EXPECT_EQ(bars[1], (std::pair<int, int>{1000, 1500}));
    // The starts 4000, 3960 and so on down to 3000 make 26, the last right on the strip end. The
    // check below accepts a bar without width but none with swapped edges.
    EXPECT_EQ(bars.size(), 26u);
    for (const auto& b : bars) EXPECT_LE(b.first, b.second);
}

TEST_F(Streifen, ExcludedRangesAndPickedDistance)
{
    // The literal is split because c is a hex digit and would be read into the escape. The strip
    // runs from 1200 to 2200, so 1500 to 1700 becomes 300 x 25 = 7500 to 500 x 25 = 12500.
    doc.bereicheOhneErkennung.push_back({1500, 1700, 0, "Br\xFC" "cke"});
    doc.bereicheOhneErkennung.push_back({1000, 1100, 0, ""});   // outside the strip
    doc.bereicheOhneErkennung.push_back({2100, 3000, 0, ""});   // cut at the strip end
    // Two picks span a marked distance: 1234 gives 34 x 25 = 850 and 2000 gives 800 x 25 = 20000.
    doc.klickStationen.Push("1234");
    doc.klickStationen.Push("2000");
    Draw(1200);
    std::vector<std::vector<int>> hatched, marked;
    for (const auto& r : surface.Rects()) {
        std::vector<int> box{r.left, r.top, r.right, r.bottom};
        if (r.brush.hatch == platform::Hatch::BDiagonal) {
            EXPECT_EQ(r.brush.color, platform::Rgb(80, 80, 80));
            EXPECT_TRUE(r.pen.empty);
            hatched.push_back(box);
        }
        if (r.brush.color == platform::Rgb(255, 255, 127)) marked.push_back(box);
    }
    // The edges match 0.2 mm of deviation inside the plot area: 0.2 x 106.67 = 21.3 and 29.8 x
    // 106.67 = 3178.7, both truncated.
    EXPECT_EQ(hatched, (std::vector<std::vector<int>>{{7500, -21, 12500, -3178}, {22500, -21, 25000, -3178}}));
    EXPECT_EQ(marked, (std::vector<std::vector<int>>{{850, -21, 20000, -3178}}));

    // A distance over the whole strip marks all of it; one pick is a 0.1-mm band.
    doc.klickStationen.Push("100");
    doc.klickStationen.Push("5000");
    Draw(1200);
    // The two newest picks, 100 and 5000, count now and are cut to the strip. The marking is
    // recorded before the two hatched ranges, so it lies under them.
    ASSERT_EQ(surface.Rects().size(), 3u);
    EXPECT_EQ(surface.Rects()[0].left, 0);
    EXPECT_EQ(surface.Rects()[0].right, 25000);
    // The fixture's document already holds four picks, and this case needs exactly one.
    CNivoraDoc einzeln;
    FillRun(einzeln.messfahrt, 0, 10000, 10);
    einzeln.klickStationen.Push("1234");
    diagrammtest::StreifenAllein v(einzeln);
    v.ComputePages();
    RecordingSurface s;
    v.Draw(s, 1200);
    ASSERT_EQ(s.Rects().size(), 1u);
    EXPECT_EQ(s.Rects()[0].left, 850);
    EXPECT_EQ(s.Rects()[0].right, 860);

    // Not in print.
    v.kontext.druckAktiv = true;
    s.Clear();
    v.Draw(s, 1200);
    EXPECT_TRUE(s.Rects().empty());
}

TEST_F(Streifen, LimitLinesAndProductLine)
{
    SetSections(doc, 0, 10000, {{0, 350, 40}, {2500, 300, 0}, {2700, 300, 45}});
    // The section from 2500 has the limit 0 and leaves a gap between 12500 and 17500. The limit
    // 4.0 lies at 9 x 106.67 = 960, 4.5 at 9.5 x 106.67 = 1013.3, truncated to 1013.
    Draw(2000);
    const auto limits = LinesIn(Farbe(2));
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ((std::vector<int>{limits[0].x1, limits[0].y1, limits[0].x2, limits[0].y2}),
              (std::vector<int>{0, -960, 12500, -960}));
    EXPECT_EQ((std::vector<int>{limits[1].x1, limits[1].y1, limits[1].x2, limits[1].y2}),
              (std::vector<int>{17500, -1013, 25000, -1013}));

    // The product line stands beside the first strip of a printed page only.
    const auto courier = [&]() {
        int n = 0;
        for (const auto& t : surface.Texts()) n += t.font.face == "Courier New";
        return n;
    };
    // First strip and print are each tried alone before they are combined; neither is enough by
    // itself.
    Draw(2000, false, true);
    EXPECT_EQ(courier(), 0);
    strip.kontext.druckAktiv = true;
    Draw(2000, false, false);
    EXPECT_EQ(courier(), 0);
    Draw(2000, false, true);
    EXPECT_EQ(courier(), 1);
}

TEST_F(Streifen, StripLeavesTheSurfaceAsItFoundIt)
{
    // Speeds, sections, texts, an exceedance, a pick and the 2-m grid are put in together, so that
    // many drawing steps get the chance to leave pen, brush or font changed.
    FillRun(doc.messfahrt, 0, 10000, 10, [](int s) { return s % 70; }, 5.0);
    SetSections(doc, 0, 10000, {{0, 350, 40}, {2500, 300, 45}});
    doc.bereicheOhneErkennung.push_back({2100, 2200, 0, ""});
    doc.bereichstexte.push_back(std::make_unique<BEREICHSTEXTDATEN>(BEREICHSTEXTDATEN{2200, 2600, "B", 1}));
    doc.freieTexte.push_back(std::make_unique<TEXTDATEN>(TEXTDATEN{2300, 2300, "F", 2}));
    doc.ueberschreitungen.Add(2400, 60, 2, false, 5.0);
    doc.klickStationen.Push("2050");
    strip.kontext.raster2m = true;
    const platform::Pen pen{platform::Rgb(1, 2, 3), 77, false};
    const platform::Brush brush{platform::Rgb(4, 5, 6), platform::Hatch::Cross, false};
    platform::Font font;
    font.face = "Courier New";
    font.height = 123;
    surface.SetPen(pen);
    surface.SetBrush(brush);
    surface.SetFont(font);
    surface.SetTextColor(platform::Rgb(7, 8, 9));
    surface.SetTextAlign(HAlign::Right, platform::VAlign::Baseline);
    surface.SetOrigin(11, 22);
    surface.SetBackgroundOpaque(true);   // texts of the strip are transparent all the same
    // The layout is prepared here instead of through Draw, which would clear the surface after its
    // state was set.
    strip.layout.SetZoomLevel(5);
    strip.ComputePages();
    strip.renderer.DrawStrip(surface, 2000, strip.layout.H(), true, true);
    // Makes sure that something was drawn; a strip that draws nothing would leave the state
    // unchanged as well.
    EXPECT_GT(surface.Polygons().size(), 2u);
    EXPECT_EQ(surface.SaveDepth(), 0);
    EXPECT_EQ(surface.GetPen(), pen);
    EXPECT_EQ(surface.GetBrush(), brush);
    EXPECT_EQ(surface.GetFont(), font);
    EXPECT_EQ(surface.GetTextColor(), platform::Rgb(7, 8, 9));
    HAlign h;
    platform::VAlign va;
    surface.GetTextAlign(h, va);
    EXPECT_EQ(h, HAlign::Right);
    EXPECT_EQ(va, platform::VAlign::Baseline);
    EXPECT_EQ(surface.GetOrigin(), (platform::Point{11, 22}));
    EXPECT_TRUE(surface.GetBackgroundOpaque());
    for (const auto& t : surface.Texts()) EXPECT_FALSE(t.opaque) << t.text;
}

// ---------------------------------------------------------------------------------------------
// Curves

struct Seg {
    int x1, y1, x2, y2;
    // The end points are compared in order, so the same line drawn backwards counts as different.
    bool operator==(const Seg&) const = default;
};

std::vector<Seg> Segments(const RecordingSurface& s, Colour c)
{
    std::vector<Seg> out;
    for (const auto& l : s.Lines())
        if (l.pen.color == c) out.push_back({l.x1, l.y1, l.x2, l.y2});
    return out;
}

TEST_F(Streifen, MainCurveJoinsThePointsOfTheStrip)
{
    FillRun(doc.messfahrt, 0, 10000, 10, [](int s) { return s == 2500 ? -15 : 20; });
    Draw(2000);
    const auto segs = Segments(surface, Farbe(3));
    // Points 2000..3000: 101 points, 100 lines; the point on e is still joined.
    ASSERT_EQ(segs.size(), 100u);
    // 2.0 mm lies at 7 x 106.67 = 746.7, truncated to 746, and the next point 10 dm on at x 250.
    // Segment 49 joins 2490 to 2500, so its y2 belongs to the one point that differs: 3.5 x 106.67
    // = 373.3.
    EXPECT_EQ(segs.front(), (Seg{0, -746, 250, -746}));
    EXPECT_EQ(segs.back().x2, 25000);
    // -1.5 mm lies 1.5 mm above the zero line.
    EXPECT_EQ(segs[49].y2, -373);

    // With this setting a value below zero is drawn as zero, so the point moves from 373 to 5 x
    // 106.67 = 533.
    doc.bearbeitungsstand.vorgaben.CheckNegativ = 1;
    Draw(2000);
    EXPECT_EQ(Segments(surface, Farbe(3))[49].y2, -533);   // on the zero line
}

TEST_F(Streifen, ComparisonRunsWithTheirOffset)
{
    CMessFahrtDaten& v1 = doc.vergleichsfahrten[0];
    FillRun(v1, 0, 10000, 10);
    // The first point to reach the strip is 1880 + 125 = 2005, because 1870 still lands at 1995;
    // the last is 2870 + 125 = 2995.
    v1.vergleichsOffset = 12.5;   // 125 dm later
    CMessFahrtDaten& v3 = doc.vergleichsfahrten[2];
    FillRun(v3, 2500, 2600, 10);   // shorter than the main run
    CMessFahrtDaten& v4 = doc.vergleichsfahrten[3];
    FillRun(v4, -50000, 90000, 10);   // longer
    // Cleared after FillRun, because a filled run counts as read: the two above are drawn without
    // touching the flag.
    v4.gelesen = false;                // not read: not drawn

    Draw(2000);
    const auto c1 = Segments(surface, Farbe(4));
    ASSERT_FALSE(c1.empty());
    EXPECT_EQ(c1.front().x1, 5 * 25);   // station 1880 drawn at 2005
    bool at2125 = false;                 // station 2000 drawn at 2125
    for (const auto& sg : c1) at2125 |= sg.x1 == 125 * 25;
    EXPECT_TRUE(at2125);
    EXPECT_EQ(c1.back().x2, (2995 - 2000) * 25);
    EXPECT_EQ(Segments(surface, Farbe(5)).size(), 0u);
    const auto c3 = Segments(surface, Farbe(6));
    ASSERT_EQ(c3.size(), 10u);
    EXPECT_EQ(c3.front().x1, 12500);
    EXPECT_EQ(Segments(surface, Farbe(7)).size(), 0u);

    // A strip after the end of the shorter run draws nothing of it.
    Draw(5000);
    EXPECT_TRUE(Segments(surface, Farbe(6)).empty());
}

TEST_F(Streifen, SpeedCurve)
{
    FillRun(doc.messfahrt, 0, 10000, 10, [](int) { return 10; }, 6.0);
    doc.messfahrt.messungen[205].geschw = -1.0;   // station 2050: no speed
    Draw(2000);
    const auto v = Segments(surface, Farbe(8));
    ASSERT_EQ(v.size(), 100u);
    // 6.0 km/h lies four tenths of the way from the 10.0 line at 533.3 down to the 0.0 line at
    // 3200: 533.3 + 0.4 x 2666.7 = 1600.
    EXPECT_EQ(v.front().y1, -1600);
    // Segment 4 ends at station 2050. The missing speed pulls the curve below the 0.0 line but
    // does not interrupt it, so the count stays at 100.
    EXPECT_EQ(v[4].y2, -3250);   // 0.5 mm below the bottom edge

    // When the first point of the strip has no speed, the strip has no speed curve.
    doc.messfahrt.messungen[200].geschw = -1.0;
    Draw(2000);
    EXPECT_TRUE(Segments(surface, Farbe(8)).empty());
}

// The first point of a strip, found by a plain scan: what the binary search must match.
std::vector<Seg> NaiveCurve(const CStreifenKontext& k, const CMessFahrtDaten& run, long long a, long long e)
{
    // The curve starts at the first point in recorded order that has reached a and stops at the
    // first one past e, even if later points jump back into the strip. Points that fall back
    // before a in between are still joined.
    std::vector<Seg> out;
    const auto& p = run.auswahl;
    const bool asc = run.IsAscending();
    size_t i0 = 0;
    while (i0 < p.size() && !(asc ? p[i0].station >= a : p[i0].station <= a)) ++i0;
    if (i0 == p.size()) return out;
    // X and Y use the scale of the strip last drawn, so this has to run after Draw. Y grows
    // downward and the surface upward, hence the minus.
    int cx = k.X(p[i0].station), cy = -k.Y(p[i0].wert / 10.0);
    for (size_t i = i0; i < p.size(); ++i) {
        if (asc ? p[i].station > e : p[i].station < e) break;
        const int x = k.X(p[i].station), y = -k.Y(p[i].wert / 10.0);
        // Points that land on the same unit add no line of zero length.
        if (x != cx || y != cy) out.push_back({cx, cy, x, y});
        cx = x;
        cy = y;
    }
    return out;
}

TEST_F(Streifen, StationsThatJumpBackAndForthMatchAPlainScan)
{
    // The seed is fixed and the sequence of mt19937 is set by the standard, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    for (const bool asc : {true, false}) {
        std::vector<int> st;
        int s = asc ? 0 : 10000;
        for (int i = 0; i < 3000; ++i) {
            // Steps run from -25 to 34 dm; a descending run takes off 10 more, which gives -35 to
            // 24. The cast stands before the subtraction because the unsigned remainder would wrap
            // below zero.
            s += static_cast<int>(rng() % 60) - 25;     // mostly forward, often back
            if (!asc) s -= 10;
            st.push_back(s);
        }
        // Moves a station that equals its predecessor on by one. The pass runs forward, so a new
        // match with the next point is resolved one step later.
        for (size_t i = 1; i < st.size(); ++i)
            if (st[i] == st[i - 1]) st[i] += 1;
        SetStations(doc.messfahrt, st, asc ? 0 : 10000, asc ? 1 : 9999);
        // Values from 0 to 19.9 mm stay inside the plot area, so no segment is cut and the plain
        // scan, which does not clip, can be compared exactly.
        for (size_t i = 0; i < st.size(); ++i) doc.messfahrt.messungen[i].wert = static_cast<int>(rng() % 200);
        for (long long a : {0LL, 1000LL, 2000LL, 5000LL, 9000LL, 20000LL, -3000LL}) {
            SCOPED_TRACE(testing::Message() << (asc ? "ascending" : "descending") << " strip " << a);
            Draw(a);
            const long long e = asc ? a + 1000 : a - 1000;
            EXPECT_EQ(Segments(surface, Farbe(3)), NaiveCurve(strip.kontext, doc.messfahrt, a, e));
        }
    }
}

TEST_F(Streifen, CurveSegmentsStayWithinTheStripHeight)
{
    // Every point jumps between +-3 m: unclipped, each segment would reach 10 m off the strip.
    FillRun(doc.messfahrt, 0, 10000, 10, [](int s) { return (s / 10) % 2 ? 30000 : -30000; });
    Draw(2000);
    const int H = strip.layout.H();
    const auto segs = Segments(surface, Farbe(3));
    ASSERT_EQ(segs.size(), 100u);   // one per point pair: none dropped, none split
    int anDenRaendern = 0;
    for (const auto& g : segs) {
        // The allowed band reaches 1 mm beyond the plot area on both sides, from 100 down to -H -
        // 100.
        for (int y : {g.y1, g.y2}) {
            EXPECT_GE(y, -H - 100);
            EXPECT_LE(y, 100);
            if (y == -H - 100 || y == 100) ++anDenRaendern;
        }
        EXPECT_GE(std::min(g.x1, g.x2), 0);
        EXPECT_LE(std::max(g.x1, g.x2), strip.layout.W());
    }
    EXPECT_EQ(anDenRaendern, 200);   // every segment is cut at both edges of the band
    // A curve inside the plot area is drawn unchanged.
    FillRun(doc.messfahrt, 0, 10000, 10, [](int s) { return (s / 10) % 2 ? 240 : -40; });
    // 24.0 and -4.0 mm lie just inside the range of 25 to -5 mm, so clipping must not change a
    // single coordinate.
    Draw(2000);
    EXPECT_EQ(Segments(surface, Farbe(3)), NaiveCurve(strip.kontext, doc.messfahrt, 2000, 3000));
}

TEST_F(Streifen, ManyPointsOnOneStationCostOneLine)
{
    // 37 and 150 have no common factor, so i * 37 % 150 takes each value from 0 to 149 and the
    // points on station 2500 run from -2.0 to 12.9 mm. The one line has to span exactly this
    // range, as 199999 lines on top of each other would.
    std::vector<int> st(200000, 2500);
    SetStations(doc.messfahrt, st, 2500, 2501);
    for (size_t i = 0; i < st.size(); ++i) doc.messfahrt.messungen[i].wert = static_cast<int>((i * 37) % 150) - 20;
    Draw(2000);
    const auto segs = Segments(surface, Farbe(3));
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].x1, 12500);
    EXPECT_EQ(segs[0].x2, 12500);
    // The largest value, lowest on the page, is expected as the first end of the line and the
    // smallest as the second.
    EXPECT_EQ(segs[0].y1, -strip.kontext.Y(129 / 10.0));
    EXPECT_EQ(segs[0].y2, -strip.kontext.Y(-20 / 10.0));
}

}  // namespace
