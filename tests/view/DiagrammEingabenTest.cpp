// Runs and documents at the edges: each draws its first and last page at the smallest and
// largest zoom without crash, with the surface state restored and a bounded amount of drawing.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "DiagrammTestDoc.h"
#include "view/DiagrammAnsicht.h"

using diagrammtest::AddExceedance;
using diagrammtest::FillRun;
using diagrammtest::SetSections;
using diagrammtest::SetStations;

namespace {

// Builds documents from extreme or unusual input, computes their pages and draws the first and
// last of them onto a recording surface. Each case pairs a function that fills a fresh document
// with the page count expected from it. The first test puts the cases through both ends of the
// zoom range and both strip settings, so a new case is just one more table row. The second test
// compares the drawing of the same page for a short and a very long run.
struct EdgeCase {
    const char* name;
    std::function<void(CNivoraDoc&)> build;
    int seitenAnzahl;   // expected pages with three strips per page
};

TEST(DiagrammEingaben, EveryEdgeCaseDrawsItsPages)
{
    // The expected counts come from strips of 1000 dm, three to a page. For the span of 2^31 dm
    // the first station is rounded to -1073741900, which gives 2147484 strips and so 715828 pages.
    const EdgeCase cases[] = {
        {"no selected point", [](CNivoraDoc&) {}, 0},
        {"one point", [](CNivoraDoc& d) { SetStations(d.messfahrt, {777}, 777, 778); }, 1},
        {"all points at one station",
         [](CNivoraDoc& d) {
             SetStations(d.messfahrt, std::vector<int>(100000, 4321), 4321, 4322);
             for (size_t i = 0; i < d.messfahrt.auswahl.size(); ++i) d.messfahrt.messungen[i].wert = int(i % 97);
         },
         1},
        {"span of 2^31 dm",
         [](CNivoraDoc& d) { SetStations(d.messfahrt, {-1073741824, 0, 1073741824}, -1073741824, 1073741824); },
         715828},
        {"the whole 32-bit range descending",
         [](CNivoraDoc& d) { SetStations(d.messfahrt, {INT_MAX, 0, INT_MIN}, INT_MAX, INT_MIN); }, 1431656},
        {"stations jumping back and forth",
         [](CNivoraDoc& d) {
             // The stations in between reach from -5000 to 14999, but the run starts at 0 and ends
             // at 10000. The 4 pages (11 strips) show that only the ends count, not the extremes.
             // The fixed seed keeps the run the same each time.
             std::mt19937 rng(3);
             std::vector<int> st{0};
             for (int i = 0; i < 50000; ++i) st.push_back(static_cast<int>(rng() % 20000) - 5000);
             st.push_back(10000);
             SetStations(d.messfahrt, st, 0, 10000);
         },
         4},
        {"scale 0", [](CNivoraDoc& d) {
             FillRun(d.messfahrt, 0, 2500, 10);
             d.bearbeitungsstand.SetMassstab(0);
         }, 1},
        {"scale 7", [](CNivoraDoc& d) {
             FillRun(d.messfahrt, 0, 2500, 10);
             d.bearbeitungsstand.SetMassstab(7);
         }, 1},
        {"extreme values and speeds",
         [](CNivoraDoc& d) {
             // Values from both ends of the int range, so a difference of two of them does not fit
             // into an int.
             FillRun(d.messfahrt, 0, 2000, 10, [](int s) { return s % 20 ? INT_MAX : INT_MIN; }, 5.0);
             d.messfahrt.messungen[3].geschw = 1e308;
             d.messfahrt.messungen[4].geschw = std::nan("");
             // Copied after the odd speeds are set, so the comparison run has them too; its offset
             // must follow, as the copy would overwrite it.
             d.vergleichsfahrten[0] = d.messfahrt;
             d.vergleichsfahrten[0].vergleichsOffset = 1e12;   // saturates
         },
         1},
        {"sections, texts and marks at the 32-bit limits",
         [](CNivoraDoc& d) {
             FillRun(d.messfahrt, 0, 2000, 10);
             SetSections(d, INT_MIN, INT_MAX, {{INT_MIN, 350, 40}, {1000, 350, INT_MAX}, {INT_MAX, 1, 1}});
             d.bereicheOhneErkennung.push_back({INT_MIN, INT_MAX, 0, ""});
             d.bereichstexte.push_back(std::make_unique<BEREICHSTEXTDATEN>(BEREICHSTEXTDATEN{INT_MIN, 500, "a", 99}));
             d.sterntexte.push_back(std::make_unique<TEXTDATEN>(TEXTDATEN{500, 500, std::string(5000, 'x'), -1}));
             d.klickStationen.Push(std::to_string(INT_MIN));
             d.klickStationen.Push(std::to_string(INT_MAX));
             d.ueberschreitungen.SetRunAscending(true);
             AddExceedance(d, 500, INT_MAX);
             AddExceedance(d, 600, INT_MIN, false);
             // The literal is split because a hex escape takes in all hex digits after it: written
             // in one piece, the 1 would become part of the escape.
             d.ueberschreitungen.bemerkungen["500"] = std::string(5000, 'R') + "\xBF" "1";
         },
         1},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static and drawing changes it, so it is set again for each case; otherwise
        // the result would depend on the case before.
        CDiagrammAnsicht::seitenSchaetzungOffen = true;
        CNivoraDoc doc;
        c.build(doc);
        for (int stufe : {-2, 5}) {
            for (int streifen : {3, 2}) {
                CDiagrammAnsicht v(doc);
                v.Layout().SetZoomLevel(stufe);
                v.Layout().SetStreifenProSeite(streifen);
                v.SetRaster2m(true);
                v.ComputePages();
                // The table holds the counts for three strips per page only; two strips per page
                // are drawn but not counted.
                if (streifen == 3) { EXPECT_EQ(v.Layout().SeitenAnzahl(), c.seitenAnzahl); }
                EXPECT_TRUE(CDiagrammLayout::MassstabUnterstuetzt(doc.bearbeitungsstand.Massstab()));
                // A run without points has 0 pages, yet page 1 must still draw, hence the lower
                // limit of 1.
                for (int page : {1, std::max(1, v.Layout().SeitenAnzahl())}) {
                    platform::RecordingSurface s;
                    v.DrawPage(s, page);
                    EXPECT_GE(v.TrefferFlaechen().Count(), 1);
                    EXPECT_EQ(s.SaveDepth(), 0);
                    EXPECT_EQ(s.GetOrigin(), (platform::Point{0, 0}));
                    // The surface is new for each page, so the limit applies to one page, whatever
                    // the span or the number of points.
                    EXPECT_LT(s.Lines().size(), 200000u);
                }
            }
        }
    }
}

TEST(DiagrammEingaben, PageCostDoesNotGrowWithTheRun)
{
    // The same page of a short and a very long run draws the same.
    CNivoraDoc kurz, lang;
    FillRun(kurz.messfahrt, 0, 5000, 1, [](int s) { return s % 37; });
    // Both runs start at 0 with the same values, so page 1 shows the same stations, although one
    // has 6 strips on 2 pages and the other 1001 strips on 334.
    FillRun(lang.messfahrt, 0, 1000000, 1, [](int s) { return s % 37; });
    CDiagrammAnsicht vk(kurz), vl(lang);
    for (CDiagrammAnsicht* v : {&vk, &vl}) {
        v->Layout().SetZoomLevel(5);
        v->ComputePages();
    }
    platform::RecordingSurface sk, sl;
    vk.DrawPage(sk, 1);
    vl.DrawPage(sl, 1);
    // Comparing the whole logs also catches anything on the page that depends on the length of the
    // run, such as a page total.
    EXPECT_EQ(sk.Log(), sl.Log());
}

}  // namespace
