// Range texts and exceedance marks of a strip, at factor 1.0 with the strip origin at (0, 0).

#include <gtest/gtest.h>

#include "EchteMetrik.h"

#include "DiagrammTestDoc.h"
#include "view/DiagrammTexte.h"

using diagrammtest::AddExceedance;
using diagrammtest::FillRun;
using platform::Colour;
using platform::Point;

namespace {

struct L {
    int x1, y1, x2, y2;
    bool operator==(const L&) const = default;
    friend void PrintTo(const L& l, std::ostream* os) { *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")"; }
};

class DiagrammTexte : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillRun(doc.messfahrt, 0, 10000, 10);
        doc.ueberschreitungen.SetRunAscending(true);
        strip.layout.SetZoomLevel(5);
        strip.ComputePages();
        // A colour no line of the strip uses.
        doc.bearbeitungsstand.vorgaben.TextFarbe[1] = static_cast<int>(platform::Rgb(1, 2, 3));
    }

    void Range(int von, int bis, const std::string& text, int gruppe = 1)
    {
        doc.bereichstexte.push_back(std::make_unique<BEREICHSTEXTDATEN>(BEREICHSTEXTDATEN{von, bis, text, gruppe}));
    }

    void Draw(long long a)
    {
        surface.Clear();
        strip.renderer.DrawStrip(surface, a, strip.layout.H(), false, false);
    }

    std::vector<L> LinesIn(Colour c, int width) const
    {
        std::vector<L> out;
        for (const auto& l : surface.Lines())
            if (l.pen.color == c && l.pen.width == width) out.push_back({l.x1, l.y1, l.x2, l.y2});
        return out;
    }

    std::vector<const platform::TextRecord*> Boxed() const
    {
        std::vector<const platform::TextRecord*> out;
        for (const auto& t : surface.Texts())
            if (t.inRect) out.push_back(&t);
        return out;
    }

    Colour Gruppe(int g) const { return static_cast<Colour>(doc.bearbeitungsstand.vorgaben.TextFarbe[g]); }

    CNivoraDoc doc;
    diagrammtest::StreifenAllein strip{doc};
    platform::RecordingSurface surface;
};

TEST_F(DiagrammTexte, RangeTextInsideTheStrip)
{
    Range(2200, 2600, "Baustelle");
    Draw(2000);
    const Colour c = Gruppe(1);
    ASSERT_EQ(surface.Polygons().size(), 2u);
    EXPECT_EQ(surface.Polygons()[0].points, (std::vector<Point>{{5000, -202}, {5000, -533}, {5080, -202}}));
    EXPECT_EQ(surface.Polygons()[1].points, (std::vector<Point>{{15000, -202}, {15000, -533}, {14920, -202}}));
    EXPECT_EQ(surface.Polygons()[0].brush.color, c);
    EXPECT_EQ(LinesIn(c, 10), (std::vector<L>{{15000, -202, 5000, -202}, {10000, -202, 10000, 10}}));
    // Box: text width 9 x 250 / 2 + 160, height 250 + 50, centred on the stem.
    ASSERT_EQ(surface.Rects().size(), 1u);
    const auto& r = surface.Rects()[0];
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{9358, 151, 10642, -149}));
    EXPECT_EQ(r.brush.color, platform::Rgb(255, 255, 255));
    EXPECT_EQ(r.pen.color, c);
    const auto boxed = Boxed();
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0]->text, "Baustelle");
    EXPECT_EQ(boxed[0]->color, c);
    EXPECT_EQ((std::vector<int>{boxed[0]->left, boxed[0]->top, boxed[0]->right, boxed[0]->bottom}),
              (std::vector<int>{9358, 151, 10642, -149}));
}

TEST_F(DiagrammTexte, RangeTextCrossingTheStripEdges)
{
    const Colour c = Gruppe(1);
    // Starts before the strip: triangle at its end, a line with an arrow head 2 mm left of the
    // plot area, no label (the strip of its start carries it).
    Range(1500, 2600, "Baustelle");
    Draw(2000);
    ASSERT_EQ(surface.Polygons().size(), 1u);
    EXPECT_EQ(surface.Polygons()[0].points[0], (Point{15000, -202}));
    EXPECT_EQ(LinesIn(c, 10),
              (std::vector<L>{{15000, -202, -200, -202}, {-200, -202, -100, -102}, {-200, -202, -100, -302}}));
    EXPECT_TRUE(Boxed().empty());

    // Ends after the strip: arrow head 2 mm right of it, label between start and strip end.
    doc.bereichstexte.clear();
    Range(2800, 3500, "Baustelle");
    Draw(2000);
    EXPECT_EQ(LinesIn(c, 10), (std::vector<L>{{20000, -202, 25200, -202},
                                               {25200, -202, 25100, -102},
                                               {25200, -202, 25100, -302},
                                               {22500, -202, 22500, 10}}));
    ASSERT_EQ(Boxed().size(), 1u);
    EXPECT_EQ(Boxed()[0]->left, 22500 - 642);

    // A long label is kept left of W + 300.
    doc.bereichstexte.clear();
    Range(2800, 3500, std::string(60, 'x'));
    Draw(2000);
    ASSERT_EQ(surface.Rects().size(), 1u);
    EXPECT_EQ(surface.Rects()[0].right, 25300);
    EXPECT_EQ(surface.Rects()[0].left, 25300 - 7660);
}

TEST_F(DiagrammTexte, RangeTextsThatAreNotDrawn)
{
    Range(1500, 3500, "ganz");    // spans the whole strip
    Range(2200, 3500, "");        // empty text, start in the strip only
    Range(1500, 2400, "", 99);    // empty text, end in the strip: drawn, group 0 colour
    Draw(2000);
    ASSERT_EQ(surface.Polygons().size(), 1u);
    EXPECT_EQ(surface.Polygons()[0].points[0], (Point{10000, -202}));
    EXPECT_EQ(surface.Polygons()[0].pen.color, Gruppe(0));
    EXPECT_TRUE(Boxed().empty());
}

TEST(DiagrammMarkText, Forms)
{
    UEBERSCHREITUNG u;
    u.lfdNr = 7;
    EXPECT_EQ(CDiagrammTexte::MarkText(u, ""), "7");
    EXPECT_EQ(CDiagrammTexte::MarkText(u, "Riss"), "7: Riss");
    u.beruecksichtigen = false;
    EXPECT_EQ(CDiagrammTexte::MarkText(u, ""), "(7)");
    EXPECT_EQ(CDiagrammTexte::MarkText(u, "Riss"), "(7: Riss)");
}

TEST_F(DiagrammTexte, ExceedanceMarksStaggerInTwoRows)
{
    for (int s : {2515, 2500, 2510, 2505}) AddExceedance(doc, s, 80);
    strip.kontext.seite = 4;
    // Measured as on paper: the labels on one row then stand more than a word space apart.
    surface = platform::RecordingSurface(MitEchterMetrik());
    Draw(2000);
    const Colour rot = static_cast<Colour>(doc.bearbeitungsstand.vorgaben.Farbe[2]);
    // Visited from the last: 2515 on the upper row, then alternating while closer than 2 mm.
    const struct {
        const char* text;
        int x, y;
    } expected[] = {{"4", 12875, -3216}, {"3", 12750, -3486}, {"2", 12625, -3216}, {"1", 12500, -3486}};
    std::vector<L> lines;
    for (const auto& e : expected) {
        const auto* t = surface.FindText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->x, e.x) << e.text;
        EXPECT_EQ(t->y, e.y) << e.text;
        EXPECT_EQ(t->halign, platform::HAlign::Center);
        EXPECT_EQ(t->color, rot);
        EXPECT_EQ(t->font, FontOf(Schrift::A300));
        lines.push_back({e.x, -1493, e.x, e.y});
    }
    EXPECT_EQ(LinesIn(rot, doc.bearbeitungsstand.vorgaben.Dicke[2]), lines);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.ueberschreitungen.Exceedance(i).seite, 4);
}

TEST_F(DiagrammTexte, UncountedMarkWithRemarkIsGreyAndLeftAligned)
{
    AddExceedance(doc, 2500, 80);
    AddExceedance(doc, 2800, 150, false);
    AddExceedance(doc, 2900, 150, false);
    doc.ueberschreitungen.bemerkungen["2800"] = "Riss\xBF" "1";
    doc.ueberschreitungen.bemerkungen["2500"] = "nur im Protokoll\xBF" "0";
    Draw(2000);
    const Colour grau = platform::Rgb(127, 127, 127);
    const auto* mitBemerkung = surface.FindText("(2: Riss)");
    ASSERT_NE(mitBemerkung, nullptr);
    EXPECT_EQ(mitBemerkung->x, 20000 - 80);
    EXPECT_EQ(mitBemerkung->y, -3216);
    EXPECT_EQ(mitBemerkung->halign, platform::HAlign::Left);
    EXPECT_EQ(mitBemerkung->color, grau);
    const auto* ohne = surface.FindText("(3)");
    ASSERT_NE(ohne, nullptr);
    EXPECT_EQ(ohne->x, 22500);
    EXPECT_EQ(ohne->halign, platform::HAlign::Center);
    EXPECT_NE(surface.FindText("1"), nullptr);   // remark not for the diagram
    const int y = -strip.kontext.Y(16.0);   // 1 mm below the measured 15 mm
    EXPECT_EQ(LinesIn(grau, 10), (std::vector<L>{{22500, y, 22500, -3216}, {20000, y, 20000, -3216}}));
}

TEST_F(DiagrammTexte, MarksOnTheStripEndsAndLongRemarks)
{
    AddExceedance(doc, 3000, 80);
    AddExceedance(doc, 2100, 80);
    doc.ueberschreitungen.bemerkungen["2100"] = std::string(5000, 'R') + "\xBF" "1";
    Draw(2000);
    EXPECT_NE(surface.FindText("2"), nullptr);   // on the strip end: drawn in both strips
    const std::string remark = doc.ueberschreitungen.DiagramRemark(2100);
    EXPECT_LT(remark.size(), 20u);
    EXPECT_NE(surface.FindText("1: " + remark), nullptr);
    Draw(3000);
    EXPECT_NE(surface.FindText("2"), nullptr);
    EXPECT_EQ(surface.FindTexts("1:").size(), 0u);
}

}  // namespace
