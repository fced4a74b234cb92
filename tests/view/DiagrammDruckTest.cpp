// The diagram printout: page range, enclosure numbering against the last printed page, the
// paper page origin at factor 1.0 and the product line beside the first strip of each page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "view/DiagrammAnsicht.h"
#include "view/DiagrammDruck.h"
#include "base/Version.h"

using platform::RecordingSurface;

namespace {

const std::string kProduktZeile = "Nivora " NIVORA_VERSION_TEXT "  www.quendar.example";

// 700 points every metre: 7 strips at 1:400, pages of 3, 3 and 1 strips.
class DiagrammDruckTest : public ::testing::Test {
protected:
    DiagrammDruckTest()
    {
        frametest::FillHeader(doc, 1);
        frametest::FillRun(doc, 700);
    }
    DiagrammDruckOptionen Options(int von, int bis)
    {
        DiagrammDruckOptionen o;
        o.datum = "05.06.2024";
        o.vonSeite = von;
        o.bisSeite = bis;
        return o;
    }
    // Texts of one page in drawing order.
    std::vector<const platform::TextRecord*> PageTexts(const RecordingSurface& s, int page,
                                                      const std::string& text) const
    {
        std::vector<const platform::TextRecord*> out;
        for (const auto& t : s.Texts())
            if (t.page == page && t.text == text) out.push_back(&t);
        return out;
    }
    CNivoraDoc doc;
    AnwendungsKontext kontext;
};

}  // namespace

TEST_F(DiagrammDruckTest, RangesAndEnclosureNumbers)
{
    struct Case {
        int von, bis;
        std::vector<int> pages;
        std::vector<std::string> enclosures;
    };
    const std::vector<Case> cases = {
        {1, 0, {1, 2, 3}, {"Anlage 3.1", "Anlage 3.2", "Anlage 3.3"}},
        {2, 3, {2, 3}, {"Anlage 3.2", "Anlage 3.3"}},
        {1, 1, {1}, {"Anlage 3"}},
        {2, 2, {2}, {"Anlage 3.2"}},
        {2, 99, {2, 3}, {"Anlage 3.2", "Anlage 3.3"}},   // clamped to the last page
        {0, 1, {1}, {"Anlage 3"}},
        {4, 5, {}, {}},                                   // beyond the diagram: nothing
        {3, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.von) + "-" + std::to_string(c.bis));
        RecordingSurface s;
        const DiagrammDruckErgebnis e = CDiagrammDruck(doc, kontext).Print(s, Options(c.von, c.bis));
        EXPECT_EQ(e.seitenAnzahl, 3);
        EXPECT_EQ(e.Gedruckt(), static_cast<int>(c.pages.size()));
        EXPECT_EQ(s.Pages(), c.pages);
        std::vector<std::string> enclosures;
        for (const auto& t : s.Texts())
            if (t.text.rfind("Anlage", 0) == 0) enclosures.push_back(t.text);
        EXPECT_EQ(enclosures, c.enclosures);
        EXPECT_EQ(s.SaveDepth(), 0);
        EXPECT_EQ(s.GetOrigin(), platform::Point{});
    }
}

TEST_F(DiagrammDruckTest, MetadataOnTheFirstPageOnly)
{
    RecordingSurface s;
    CDiagrammDruck(doc, kontext).Print(s, Options(1, 0));
    EXPECT_EQ(PageTexts(s, 1, "Messungs-Nr. :").size(), 1u);
    EXPECT_TRUE(PageTexts(s, 2, "Messungs-Nr. :").empty());
    EXPECT_TRUE(PageTexts(s, 3, "Messungs-Nr. :").empty());
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PageTexts(s, p, "Quendar GmbH").size(), 1u) << p;
}

TEST_F(DiagrammDruckTest, ProductLineBesideTheFirstStripAtThePaperOrigin)
{
    struct Case {
        int strips;
        int linkerRand;
        SeitenRechteck rect;
        int x, y;   // product line reference point
        int hoch1 = 0;   // how far page 1, which carries the metadata block, moves up
        int laenge = 400;   // the length scale printed: the one on paper
    };
    // Origin: (left + margin, top - 4000); first strip 1100 right of it and 600 (three strips)
    // or 3000 (two strips) below; the line at (25000 + 1200 - 60, -3200 - 400) from there.
    const Case cases[] = {
        {3, 0, SeitenRechteck{}, 0 + 1100 + 26140, 17000 - 600 - 3600},
        {2, 0, SeitenRechteck{}, 0 + 1100 + 26140, 17000 - 3000 - 3600},
        {3, 300, SeitenRechteck{}, 300 + 1100 + 26140, 17000 - 600 - 3600},
        // 260 mm printable and a 5-mm margin: 270 mm before the right edge would start the
        // strips 10 mm left of the printable area and end the product line beyond its right
        // edge, so the page is laid out on 108 % of the area (280.8 x 205.2 mm, where it fits
        // with the origin at 5 mm) and reduced onto it: 1:432 on paper.
        {3, 500, SeitenRechteck{1000, 20000, 27000, 1000}, 1000 + 25685 /* 27740 / 1.08 */,
         1000 + 11407 /* (20520 - 4000 - 600 - 3600) / 1.08 */, 0, 432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strips) + " strips, margin " + std::to_string(c.linkerRand));
        doc.bearbeitungsstand.vorgaben.linkerRand = c.linkerRand;
        DiagrammDruckOptionen o = Options(1, 2);
        o.streifenProSeite = c.strips;
        o.druckbereich = c.rect;
        RecordingSurface s;
        CDiagrammDruck(doc, kontext).Print(s, o);
        for (int p = 1; p <= 2; ++p) {
            const auto lines = PageTexts(s, p, kProduktZeile);
            ASSERT_EQ(lines.size(), 1u) << p;   // first strip only
            EXPECT_EQ(lines[0]->x, c.x);
            EXPECT_EQ(lines[0]->y, c.y + (p == 1 ? c.hoch1 : 0));
            EXPECT_EQ(lines[0]->font.escapement, 900);
            EXPECT_GE(lines[0]->x - 200, c.rect.left);
            EXPECT_LE(lines[0]->x + 200, c.rect.right);
        }
        EXPECT_EQ(PageTexts(s, 1, "1:" + std::to_string(c.laenge)).size(), 1u);
    }
}

TEST_F(DiagrammDruckTest, ViewPrintsAtFactorOneAndStaysThere)
{
    doc.klickStationen.Push("1234");   // the picked distance is a screen-only mark
    CDiagrammAnsicht ansicht(doc, &kontext);
    ansicht.Layout().SetZoomLevel(-2);
    ansicht.Layout().SetStreifenProSeite(2);
    RecordingSurface s;
    const DiagrammDruckErgebnis e = CDiagrammDruck(doc, kontext).Print(s, Options(1, 1), ansicht);
    EXPECT_EQ(e.seitenAnzahl, 4);
    EXPECT_EQ(ansicht.Layout().ZoomStufe(), 5);
    EXPECT_DOUBLE_EQ(ansicht.Layout().ZoomFaktor(), 1.0);
    EXPECT_FALSE(ansicht.Kontext().druckAktiv);
    const auto lines = PageTexts(s, 1, kProduktZeile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->x, 27240);
    EXPECT_EQ(lines[0]->y, 17000 - 3000 - 3600);
    for (const auto& r : s.Rects()) EXPECT_NE(r.brush.color, platform::Rgb(255, 255, 127));
}

TEST_F(DiagrammDruckTest, RunWithoutPointsPrintsNothing)
{
    doc.messfahrt.messungen.clear();
    doc.messfahrt.auswahl.Clear();
    RecordingSurface s;
    const DiagrammDruckErgebnis e = CDiagrammDruck(doc, kontext).Print(s, Options(1, 0));
    EXPECT_EQ(e.seitenAnzahl, 0);
    EXPECT_EQ(e.Gedruckt(), 0);
    EXPECT_TRUE(s.Pages().empty());
    EXPECT_TRUE(s.Texts().empty());
}
