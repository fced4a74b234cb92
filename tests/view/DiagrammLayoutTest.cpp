// Strips and pages, zoom, strip positions, page origins, hit areas and the page estimate.

#include <gtest/gtest.h>

#include <climits>

#include "DiagrammTestDoc.h"
#include "view/DiagrammAnsicht.h"

using diagrammtest::AddExceedance;
using diagrammtest::FillRun;
using diagrammtest::SetStations;

namespace {

// Checks how a run's end stations and scale become strips and pages, and how a point on a drawn
// page leads back to a station. Most tests give a run its stations, let a view compute the pages
// and then read the layout. Where drawing matters, the page goes to a recording surface, which
// also fills the hit areas that the hit test searches. Pages must be computed again after the run
// changes, and hit areas exist only after drawing. The page estimate hangs on a static flag shared
// by all views, so the fixture sets it before each test.
class DiagrammLayout : public ::testing::Test {
protected:
    void SetUp() override { CDiagrammAnsicht::seitenSchaetzungOffen = true; }
    CNivoraDoc doc;
};

// Stations are in dm and given in the direction of the run, so von is larger than bis in a
// descending one. The last four fields are the expected results.
struct PagesCase {
    const char* name;
    int von, bis;          // first and last selected station
    int massstab;
    int streifenProSeite;
    int ersteStation, streifenLaenge, streifenAnzahl, seitenAnzahl;
};

TEST_F(DiagrammLayout, ComputePagesTable)
{
    // A strip is 250 mm long on paper, so at 1:400 it covers 100 m or 1000 dm. The first station
    // is rounded to a multiple of 100 away from the run: down when ascending, up when descending.
    // The strip count is the whole strips in the span plus one: from 1200 to 5678 are 4 whole
    // strips, so 5. That is why a span of exactly one strip gives 2. At INT_MIN there is no room
    // to round down, so the station stays.
    const PagesCase cases[] = {
        {"ascending 1234-5678", 1234, 5678, 400, 3, 1200, 1000, 5, 2},
        {"descending from 5678", 5678, 1234, 400, 3, 5700, 1000, 5, 2},
        {"span of exactly one strip", 2000, 3000, 400, 3, 2000, 1000, 2, 1},
        {"four strips, three per page", 0, 3500, 400, 3, 0, 1000, 4, 2},
        {"four strips, two per page", 0, 3500, 400, 2, 0, 1000, 4, 2},
        {"negative ascending", -150, 500, 400, 3, -200, 1000, 1, 1},
        {"negative descending", -150, -900, 400, 3, -100, 1000, 1, 1},
        {"1:100", 0, 1000, 100, 3, 0, 250, 5, 2},
        {"1:200", 0, 1000, 200, 3, 0, 500, 3, 1},
        {"1:1000", 0, 10000, 1000, 3, 0, 2500, 5, 2},
        {"1:2000", 0, 10000, 2000, 3, 0, 5000, 3, 1},
        {"1:5000", 0, 100000, 5000, 3, 0, 12500, 9, 3},
        {"scale 0 becomes 400", 0, 2500, 0, 3, 0, 1000, 3, 1},
        {"scale 7 becomes 400", 0, 2500, 7, 3, 0, 1000, 3, 1},
        {"one point", 4321, 4321, 400, 3, 4300, 1000, 1, 1},
        {"span of 2^31 dm", -1073741824, 1073741824, 400, 3, -1073741900, 1000, 2147484, 715828},
        {"whole 32-bit range at 1:100", INT_MIN, INT_MAX, 100, 2, INT_MIN, 250, 17179870, 8589935},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNivoraDoc d;
        // For a single point the end is set one higher, so start and end differ and the run counts
        // as ascending: 4321 is rounded down to 4300.
        SetStations(d.messfahrt, {c.von, c.bis}, c.von, c.bis == c.von ? c.von + 1 : c.bis);
        d.bearbeitungsstand.SetMassstab(c.massstab);
        CDiagrammAnsicht v(d);
        v.Layout().SetStreifenProSeite(c.streifenProSeite);
        v.ComputePages();
        EXPECT_EQ(v.Layout().ErsteStation(), c.ersteStation);
        EXPECT_EQ(v.Layout().StreifenLaenge(), c.streifenLaenge);
        EXPECT_EQ(v.Layout().StreifenAnzahl(), c.streifenAnzahl);
        EXPECT_EQ(v.Layout().SeitenAnzahl(), c.seitenAnzahl);
        // An unsupported scale such as 0 or 7 is replaced in the document itself, not just inside
        // the layout.
        EXPECT_TRUE(CDiagrammLayout::MassstabUnterstuetzt(d.bearbeitungsstand.Massstab()));
    }
}

TEST_F(DiagrammLayout, LastPageShowsOnlyTheRemainingStrips)
{
    SetStations(doc.messfahrt, {1234, 5678}, 1234, 5678);
    CDiagrammAnsicht v(doc);
    v.ComputePages();
    // Pages count from 1 and the strips on a page from 0. Page 2 starts with the fourth strip,
    // 1200 + 3 * 1000 = 4200; of the 5 strips two are left for it, so its third place stays empty.
    EXPECT_EQ(v.Layout().StripStart(2, 0), 4200);
    EXPECT_EQ(v.Layout().StripStart(2, 1), 5200);
    EXPECT_TRUE(v.Layout().StripDrawn(2, 1));
    EXPECT_FALSE(v.Layout().StripDrawn(2, 2));

    platform::RecordingSurface s;
    v.DrawPage(s, 2);
    // Only drawn strips get a hit area, so the empty place on the last page cannot be hit.
    ASSERT_EQ(v.TrefferFlaechen().Count(), 2);
    EXPECT_EQ(v.TrefferFlaechen().At(0).von, 4200);
    EXPECT_EQ(v.TrefferFlaechen().At(0).bis, 5200);
    EXPECT_EQ(v.TrefferFlaechen().At(1).von, 5200);
    EXPECT_EQ(v.TrefferFlaechen().At(1).bis, 6200);

    // Four strips: 3 + 1 with three per page, 2 + 2 with two.
    SetStations(doc.messfahrt, {0, 3500}, 0, 3500);
    // The view does not notice the new stations by itself; without this call it would keep the 5
    // strips of the old run.
    v.ComputePages();
    EXPECT_FALSE(v.Layout().StripDrawn(2, 1));
    // Switching to two strips per page takes effect without another ComputePages: place 1 on page
    // 2 is now the fourth strip, where before it would have been a fifth.
    v.Layout().ToggleStreifenProSeite();
    EXPECT_EQ(v.Layout().StreifenProSeite(), 2);
    EXPECT_EQ(v.Layout().SeitenAnzahl(), 2);
    EXPECT_TRUE(v.Layout().StripDrawn(2, 1));
}

TEST_F(DiagrammLayout, DescendingStripsCountDown)
{
    SetStations(doc.messfahrt, {5678, 1234}, 5678, 1234);
    CDiagrammAnsicht v(doc);
    v.ComputePages();
    // Each strip starts one strip length lower, 5700, 4700, 3700, and page 2 goes on at 2700.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v.Layout().StripStart(1, k), 5700 - k * 1000);
    EXPECT_EQ(v.Layout().StripStart(2, 0), 2700);
}

TEST_F(DiagrammLayout, EmptyRunDrawsPageOneWithAxesOnly)
{
    CDiagrammAnsicht v(doc);
    v.Layout().SetZoomLevel(5);
    v.ComputePages();
    EXPECT_EQ(v.Layout().SeitenAnzahl(), 0);
    platform::RecordingSurface s;
    v.DrawPage(s, 1);
    // Without points there are no pages, but page 1 still draws three empty strips, and each has
    // its hit area.
    EXPECT_EQ(v.TrefferFlaechen().Count(), 3);
    const platform::Colour kurve = static_cast<platform::Colour>(doc.bearbeitungsstand.vorgaben.Farbe[3]);
    // The curve is recognised by its pen colour alone, so this check needs axes and grid to be
    // drawn in other colours.
    for (const auto& l : s.Lines()) EXPECT_NE(l.pen.color, kurve);
    EXPECT_NE(s.FindText("Station [km]"), nullptr);
}

// With two strips per page the third y is a filler that is not compared.
struct PositionCase {
    int stufe;
    int streifen;
    int x;
    int y[3];
};

TEST_F(DiagrammLayout, StripPositionsOnThePage)
{
    // Ten strips, so page 1 is full with either two or three strips per page.
    SetStations(doc.messfahrt, {0, 9000}, 0, 9000);
    // The positions at level 5 (factor 1.0) are the base, and the other levels multiply them: at
    // level 4 the left edge is 1100 * 1.2 = 1320, at level -2 the second strip starts at -5200 * 5
    // = -26000.
    const PositionCase cases[] = {
        {5, 3, 1100, {-600, -5200, -9800}},
        {5, 2, 1100, {-3000, -9800, 0}},
        {4, 3, 1320, {-720, -6240, -11760}},
        {4, 2, 1320, {-3600, -11760, 0}},
        {-2, 3, 5500, {-3000, -26000, -49000}},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.stufe << ", " << c.streifen << " strips");
        CDiagrammAnsicht v(doc);
        v.Layout().SetZoomLevel(c.stufe);
        v.Layout().SetStreifenProSeite(c.streifen);
        v.ComputePages();
        platform::RecordingSurface s;
        s.SetOrigin(100, 200);   // the hit areas are in the coordinates before the page origin
        v.DrawPage(s, 1);
        ASSERT_EQ(v.TrefferFlaechen().Count(), c.streifen);
        for (int k = 0; k < c.streifen; ++k) {
            const auto& f = v.TrefferFlaechen().At(k);
            EXPECT_EQ(f.left, 100 + c.x);
            EXPECT_EQ(f.top, 200 + c.y[k]);
            EXPECT_EQ(f.right, 100 + c.x + v.Layout().W());
            // y grows upwards, so the bottom edge is the top minus the height.
            EXPECT_EQ(f.bottom, 200 + c.y[k] - v.Layout().H());
            EXPECT_EQ(f.von, k * 1000);
        }
        // DrawPage moves the origin while it draws and must hand the caller's own back, not (0,
        // 0).
        EXPECT_EQ(s.GetOrigin(), (platform::Point{100, 200}));
        EXPECT_EQ(s.SaveDepth(), 0);
    }
}

TEST_F(DiagrammLayout, ZoomTableAndScrollExtent)
{
    CDiagrammAnsicht v(doc);
    EXPECT_EQ(v.Layout().ZoomStufe(), 4);
    EXPECT_DOUBLE_EQ(v.Layout().ZoomFaktor(), 1.2);
    // Ordered from level -2 to level 5, hence the index stufe + 2.
    const double faktoren[] = {5.0, 4.0, 3.0, 2.0, 1.7, 1.4, 1.2, 1.0};
    for (int stufe = -2; stufe <= 5; ++stufe)
        EXPECT_DOUBLE_EQ(CDiagrammLayout::ZoomFaktorFuerStufe(stufe), faktoren[stufe + 2]);
    // Levels outside the table fall back to factor 1.0 and not to the nearest entry: -3 does not
    // give 5.0.
    EXPECT_DOUBLE_EQ(CDiagrammLayout::ZoomFaktorFuerStufe(9), 1.0);
    EXPECT_DOUBLE_EQ(CDiagrammLayout::ZoomFaktorFuerStufe(-3), 1.0);

    v.Layout().SetZoomLevel(-2);
    // The extent is 35000 x 18000 times the factor, here 5.0. A page step is half of it and a line
    // step a twentieth.
    EXPECT_EQ(v.Layout().ScrollExtent(), (platform::Size{175000, 90000}));
    EXPECT_EQ(v.Layout().PageStep(), (platform::Size{87500, 45000}));
    EXPECT_EQ(v.Layout().LineStep(), (platform::Size{8750, 4500}));
    EXPECT_EQ(v.Layout().W(), 125000);   // 1250 mm x 160 mm plot area
    EXPECT_EQ(v.Layout().H(), 16000);
    v.Layout().SetZoomLevel(2);
    EXPECT_EQ(v.Layout().Scaled(1100), 1870);
    EXPECT_EQ(v.Layout().ScrollExtent(), (platform::Size{59500, 30600}));

    // Printing: factor 1.0, the extent stays.
    v.Layout().SetZoomForPrint();
    EXPECT_EQ(v.Layout().ZoomStufe(), 5);
    EXPECT_DOUBLE_EQ(v.Layout().ZoomFaktor(), 1.0);
    // Still the extent of level 2 (35000 * 1.7 = 59500), although the level is now 5: a printout
    // must not change the scroll range of the screen.
    EXPECT_EQ(v.Layout().ScrollExtent(), (platform::Size{59500, 30600}));
}

TEST_F(DiagrammLayout, PageOrigins)
{
    EXPECT_EQ(CDiagrammLayout::ScreenPageOrigin(), (platform::Point{0, -500}));
    // 260 mm printable width and a 5-mm margin: 10 mm left of the printable area.
    EXPECT_EQ(CDiagrammLayout::PaperPageOrigin(0, 21000, 26000, 0, 500), (platform::Point{-1000, 17000}));
    // x is the smaller of left + margin and right - 27000. Here 500 is below 2700, so the margin
    // counts; in the line above, 26000 - 27000 = -1000 wins. y is the top minus 4000.
    EXPECT_EQ(CDiagrammLayout::PaperPageOrigin(0, 21000, 29700, 0, 500), (platform::Point{500, 17000}));
    EXPECT_EQ(CDiagrammLayout::PaperPageOrigin(300, 20500, 29400, 400, 0), (platform::Point{300, 16500}));
    // However large the margin is, the origin goes no further right than 29700 - 27000 = 2700.
    EXPECT_EQ(CDiagrammLayout::PaperPageOrigin(0, 21000, 29700, 0, INT_MAX), (platform::Point{2700, 17000}));

    doc.bearbeitungsstand.vorgaben.linkerRand = 500;
    CDiagrammAnsicht v(doc);
    // The view adds the left margin from the document's settings, so the result is the same as
    // with the margin of 500 passed in above.
    EXPECT_EQ(v.PaperPageOrigin(0, 21000, 26000, 0), (platform::Point{-1000, 17000}));
}

TEST_F(DiagrammLayout, HitTestGivesTheStationUnderThePoint)
{
    struct Case {
        int von, bis;
        int x;        // offset from the strip's left edge
        bool found;
        int station;
    };
    // A strip is 25000 wide at factor 1.0 and covers 1000 dm, so 12500 lies 500 dm into it: 1200 +
    // 500, or 5700 - 500 when descending. The right edge still belongs to the strip.
    const Case cases[] = {
        {1234, 5678, 12500, true, 1700},   // half-way into the first strip (1200..2200)
        {1234, 5678, 0, true, 1200},
        {1234, 5678, 25000, true, 2200},
        {1234, 5678, 11, true, 1200},      // 0.44 dm, truncated
        {5678, 1234, 12500, true, 5200},   // descending: 5700..4700
        {5678, 1234, 26000, false, 0},     // right of the strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.von << ".." << c.bis << " at " << c.x);
        SetStations(doc.messfahrt, {c.von, c.bis}, c.von, c.bis);
        CDiagrammAnsicht v(doc);
        v.Layout().SetZoomLevel(5);
        v.ComputePages();
        platform::RecordingSurface s;
        v.DrawPage(s, 1);
        int station = -1;
        // Half-way down the first strip, whose top is at -600 and whose height is 3200.
        const bool found = v.TrefferFlaechen().HitTest({1100 + c.x, -600 - 1600}, station);
        EXPECT_EQ(found, c.found);
        // The station is checked only after a hit; after a miss the caller must not use it.
        if (c.found) { EXPECT_EQ(station, c.station); }
    }

    // Second strip of the page, and a point between strips.
    SetStations(doc.messfahrt, {0, 9000}, 0, 9000);
    CDiagrammAnsicht v(doc);
    v.Layout().SetZoomLevel(5);
    v.ComputePages();
    platform::RecordingSurface s;
    v.DrawPage(s, 1);
    int station = 0;
    // A tenth of the width into the second strip, which starts at 1000: 1000 + 100.
    EXPECT_TRUE(v.TrefferFlaechen().HitTest({1100 + 2500, -5200 - 100}, station));
    EXPECT_EQ(station, 1100);
    // The first strip ends at -600 - 3200 = -3800 and the second begins at -5200, so -4500 hits
    // neither.
    EXPECT_FALSE(v.TrefferFlaechen().HitTest({1100 + 2500, -4500}, station));
}

TEST(GetMouseDm, KeepsThreeStripsAndNormalisesRectangles)
{
    CGetMouseDm m;
    // After the swap the start station belongs to the smaller x, so x = 250 gives 250 and not 750.
    m.AddStrip(1000, 0, 0, -100, 0, 1000);   // left and right swapped
    m.AddStrip(0, -200, 1000, -300, 1000, 2000);
    m.AddStrip(0, -400, 1000, -500, 2000, 3000);
    // A page has at most three strips, so a fourth is dropped without an error and its area gives
    // no hit.
    m.AddStrip(0, -600, 1000, -700, 3000, 4000);
    EXPECT_EQ(m.Count(), 3);
    int station = 0;
    EXPECT_TRUE(m.HitTest({250, -50}, station));
    EXPECT_EQ(station, 250);
    EXPECT_TRUE(m.HitTest({500, -450}, station));
    EXPECT_EQ(station, 2500);
    EXPECT_FALSE(m.HitTest({500, -650}, station));
    m.Clear();
    EXPECT_FALSE(m.HitTest({250, -50}, station));
    // A strip without width does not divide by zero.
    m.AddStrip(10, 0, 10, -100, 0, 1000);
    // A point on the zero-width strip still counts as a hit; only the division by the width has to
    // be avoided.
    EXPECT_TRUE(m.HitTest({10, -50}, station));
}

TEST_F(DiagrammLayout, AxisMapping)
{
    // An axis has a length and the values at its two ends: 1700 is half-way from 1200 to 2200, so
    // 12500. The end value may be the smaller one, as in a descending run.
    Achse x{25000, 1200.0, 2200.0};
    EXPECT_EQ(x.ToCoord(1700.0), 12500);
    EXPECT_EQ(x.ToCoord(1000.0), -5000);   // nothing is clipped
    EXPECT_DOUBLE_EQ(x.ToValue(12500), 1700.0);
    Achse rev{25000, 5700.0, 4700.0};
    EXPECT_EQ(rev.ToCoord(5200.0), 12500);
    Achse y{3200, -5.0, 25.0};
    EXPECT_EQ(y.ToCoord(0.0), 533);
    // 25 / 30 * 3200 = 2666.67: the fraction is cut off, not rounded.
    EXPECT_EQ(y.ToCoord(20.0), 2666);
    // Far-away values saturate and stay negatable.
    EXPECT_EQ(y.ToCoord(1e300), INT_MAX);
    // -INT_MAX instead of INT_MIN, because negating INT_MIN overflows an int.
    EXPECT_EQ(y.ToCoord(-1e300), -INT_MAX);
    Achse leer{0, 5.0, 5.0};
    // Equal end values would divide by zero; the result is 0 instead.
    EXPECT_EQ(leer.ToCoord(5.0), 0);
}

TEST_F(DiagrammLayout, PageMovesStayWithinThePages)
{
    // The layout alone, over the run: three pages of three strips, and a run without points.
    enum Zug { Zurueck, Weiter, Gehe };
    // GoToPage gives no result to compare, so its steps carry false for bewegt.
    struct Schritt {
        Zug zug;
        int ziel;       // Gehe only
        bool bewegt;    // Zurueck and Weiter
        int seite;      // the page shown afterwards
    };
    struct Fall {
        const char* name;
        std::vector<int> stationen;
        std::vector<Schritt> schritte;
    } faelle[] = {
        {"three pages",
         {1234, 9678},
         {{Zurueck, 0, false, 1}, {Weiter, 0, true, 2}, {Weiter, 0, true, 3}, {Weiter, 0, false, 3},
          {Zurueck, 0, true, 2}, {Gehe, 7, false, 3}, {Gehe, 0, false, 1}, {Gehe, 2, false, 2}}},
        {"no points", {}, {{Weiter, 0, false, 1}, {Zurueck, 0, false, 1}, {Gehe, 5, false, 1}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CMessFahrtDaten run;
        SetStations(run, f.stationen, 1234, 9678);
        CDiagrammLayout layout(run);
        // Without a document the scale is passed in directly. From 1200 to 9678 there are 9
        // strips, so 3 pages.
        layout.ComputePages(400);
        EXPECT_EQ(layout.SeitenAnzahl(), f.stationen.empty() ? 0 : 3);
        // The steps of a case share one layout, so each starts from the page where the one before
        // ended. Targets outside the range land on the nearest page, 7 on page 3 and 0 on page 1;
        // a run without points stays on page 1.
        for (const Schritt& s : f.schritte) {
            bool bewegt = false;
            if (s.zug == Zurueck) bewegt = layout.PreviousPage();
            if (s.zug == Weiter) bewegt = layout.NextPage();
            if (s.zug == Gehe) layout.GoToPage(s.ziel);
            EXPECT_EQ(bewegt, s.bewegt) << "move " << s.zug << " " << s.ziel;
            EXPECT_EQ(layout.AktuelleSeite(), s.seite) << "move " << s.zug << " " << s.ziel;
        }
    }
}

TEST_F(DiagrammLayout, TitleText)
{
    SetStations(doc.messfahrt, {1234, 5678}, 1234, 5678);
    // A name with a single-byte umlaut: the title has to carry the byte unchanged, without
    // converting it to UTF-8.
    doc.dokumentName = "M\xFCnchen.txt";
    CDiagrammAnsicht v(doc);
    v.ComputePages();
    EXPECT_EQ(v.TitleText(), "M\xFCnchen.txt   Seite 1 von 2");
}

TEST_F(DiagrammLayout, PageEstimateAndMarkPages)
{
    SetStations(doc.messfahrt, {1234, 9678}, 1234, 9678);
    doc.ueberschreitungen.SetRunAscending(true);
    AddExceedance(doc, 1500, 80);
    AddExceedance(doc, 4500, 80);
    AddExceedance(doc, 7300, 80);
    CDiagrammAnsicht v(doc);
    v.ComputePages();
    platform::RecordingSurface s;
    v.DrawPage(s, 1);
    // The first drawing uses up the estimate, so later ones do not overwrite recorded pages with
    // estimated ones.
    EXPECT_FALSE(CDiagrammAnsicht::seitenSchaetzungOffen);
    // 1500 is drawn on page 1; the others keep the estimate |station - 1200| / 3000 + 1.
    EXPECT_EQ(doc.ueberschreitungen.Exceedance(0).seite, 1);
    // 4500 is 3300 dm past the first station; 3300 / 3000 is 1 in whole numbers, plus 1 makes page
    // 2. For 7300 it is 6100 / 3000 = 2, so page 3.
    EXPECT_EQ(doc.ueberschreitungen.Exceedance(1).seite, 2);
    EXPECT_EQ(doc.ueberschreitungen.Exceedance(2).seite, 3);

    // The screen shows page 2: its marks get page 2, and the estimate is armed again.
    ASSERT_TRUE(v.Layout().NextPage());
    // An impossible page number, so the 2 read below can only have been written by the drawing.
    doc.ueberschreitungen.SetPage(1, -999);
    v.DrawPage(s, 2);
    EXPECT_TRUE(CDiagrammAnsicht::seitenSchaetzungOffen);
    EXPECT_EQ(doc.ueberschreitungen.Exceedance(1).seite, 2);

    // A printout of page 3 while page 1 is shown records page 3 for the marks it draws.
    ASSERT_TRUE(v.Layout().PreviousPage());
    // The layout now shows page 1 while page 3 is drawn. With the print flag set, the page handed
    // to DrawPage counts for the marks, not the one shown.
    v.Kontext().druckAktiv = true;
    v.DrawPage(s, 3);
    EXPECT_EQ(doc.ueberschreitungen.Exceedance(2).seite, 3);
}

}  // namespace
