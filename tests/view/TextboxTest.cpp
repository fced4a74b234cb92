// Text boxes: row placement, the callout polygon, order and colours of the boxes of a strip.

#include <gtest/gtest.h>

#include "DiagrammTestDoc.h"
#include "view/DiagrammTexte.h"
#include "view/TextboxVerwaltung.h"

using diagrammtest::FillRun;
using platform::Point;

namespace {

TEST(TextboxVerwaltung, BoxesNearTheLeftEdgeFillThreeRows)
{
    CTextboxVerwaltung t;
    t.Reset(-50, 100000, 1.0);
    EXPECT_EQ(t.Place(3000, 1000), (Point{-50, -1600}));
    EXPECT_EQ(t.Place(2000, 1500), (Point{-50, -2133}));
    EXPECT_EQ(t.Place(2500, 2000), (Point{-50, -2666}));
    // No row is free: row 0 all the same, right of its anchor, and row 1 restarts before it.
    EXPECT_EQ(t.Place(1000, 2010), (Point{3050, -1600}));
    EXPECT_EQ(t.naechstesX[0], 4150);
    EXPECT_EQ(t.naechstesX[1], 2950);
}

TEST(TextboxVerwaltung, SpacedAnchorsEndEveryBoxAtItsAnchor)
{
    CTextboxVerwaltung t;
    t.Reset(0, 100000, 1.0);
    for (int x : {2000, 3500, 5000, 9000}) EXPECT_EQ(t.Place(1000, x), (Point{x - 1000, -1600})) << x;
    // The right limit moves a box that would pass it to the next row.
    t.Reset(0, 2500, 1.0);
    EXPECT_EQ(t.Place(2000, 2000), (Point{0, -1600}));
    EXPECT_EQ(t.Place(600, 2200), (Point{1600, -2133}));   // row 0 would end at 2700
}

TEST(TextboxVerwaltung, RowsFollowTheZoom)
{
    CTextboxVerwaltung t;
    t.Reset(7, 9, 1.2);
    EXPECT_EQ(std::vector<int>(t.zeilenY, t.zeilenY + 5), (std::vector<int>{-1920, -2559, -3199, 0, 1128}));
    EXPECT_EQ(std::vector<int>(t.naechstesX, t.naechstesX + 5), std::vector<int>(5, 7));
    EXPECT_EQ(t.rechterRand, 9);
}

class Textboxen : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillRun(doc.messfahrt, 0, 10000, 10);
        strip.layout.SetZoomLevel(5);
        strip.ComputePages();
    }

    void Stern(int station, const std::string& text, int gruppe = 0)
    {
        doc.sterntexte.push_back(std::make_unique<TEXTDATEN>(TEXTDATEN{station, station, text, gruppe}));
    }
    void Frei(int station, const std::string& text, int gruppe = 0)
    {
        doc.freieTexte.push_back(std::make_unique<TEXTDATEN>(TEXTDATEN{station, station, text, gruppe}));
    }

    CNivoraDoc doc;
    diagrammtest::StreifenAllein strip{doc};
    platform::RecordingSurface surface;
};

TEST_F(Textboxen, CalloutPointsUpToTheAnchor)
{
    Stern(2500, "Abc");
    strip.renderer.DrawStrip(surface, 2000, strip.layout.H(), false, false);
    ASSERT_EQ(surface.Polygons().size(), 1u);
    // Width 3 x 250 / 2 + 160, height 250 + 50; the box ends at its anchor in row 0.
    EXPECT_EQ(surface.Polygons()[0].points,
              (std::vector<Point>{{12400, -1600}, {12500, -1400}, {12500, -1600}, {12500, -1600},
                                  {12500, -1900}, {11965, -1900}, {11965, -1600}}));
    EXPECT_EQ(surface.Polygons()[0].brush.color, platform::Rgb(255, 255, 255));
    EXPECT_EQ(surface.Polygons()[0].pen.width, 10);
    const auto* t = surface.FindText("Abc");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->inRect);
    EXPECT_EQ((std::vector<int>{t->left, t->top, t->right, t->bottom}), (std::vector<int>{11965, -1600, 12500, -1900}));
    EXPECT_EQ(t->halign, platform::HAlign::Center);
    EXPECT_EQ(t->valign, platform::VAlign::Center);
    EXPECT_EQ(t->font, FontOf(Schrift::B250));
}

TEST_F(Textboxen, CalloutBelowTheZeroLinePointsDown)
{
    strip.kontext.SetStrip(2000, 3000);
    strip.renderer.Textboxen().Reset(0, 30000, 1.0);
    strip.renderer.Textboxen().zeilenY[0] = -100;   // a row above the zero line
    CStreifenRenderer& r = strip.renderer;
    CDiagrammTexte texte(strip.kontext, r.Belegung(), r.Textboxen(), r.Kurven());
    texte.DrawTextBox(surface, TEXTBOX{2020, "Abc", 0}, 500);
    ASSERT_EQ(surface.Polygons().size(), 1u);
    EXPECT_EQ(surface.Polygons()[0].points,
              (std::vector<Point>{{400, -400}, {500, -600}, {535, -400}, {535, -400}, {535, -100}, {0, -100},
                                  {0, -400}}));
    EXPECT_EQ(surface.SaveDepth(), 0);
}

TEST_F(Textboxen, OrderColoursAndSelection)
{
    Stern(2600, "B", 2);
    Stern(2200, "A", 99);   // no such group: colour of group 0
    Frei(2600, "C", 5);
    Frei(2200, "");         // empty: no box
    Frei(3500, "X");        // outside the strip
    Frei(3000, "E");        // on the strip end: belongs to the next strip
    strip.renderer.DrawStrip(surface, 2000, strip.layout.H(), false, false);
    std::vector<std::string> order;
    for (const auto& t : surface.Texts())
        if (t.inRect) order.push_back(t.text);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    const VORGABEN& vg = doc.bearbeitungsstand.vorgaben;
    EXPECT_EQ(surface.FindText("A")->color, static_cast<platform::Colour>(vg.TextFarbe[0]));
    EXPECT_EQ(surface.FindText("B")->color, static_cast<platform::Colour>(vg.TextFarbe[2]));
    EXPECT_EQ(surface.FindText("C")->color, static_cast<platform::Colour>(vg.TextFarbe[5]));
    ASSERT_EQ(surface.Polygons().size(), 3u);
    EXPECT_EQ(surface.Polygons()[2].pen.color, static_cast<platform::Colour>(vg.TextFarbe[5]));

    // Descending: stations fall to the right and the boxes follow them.
    FillRun(doc.messfahrt, 10000, 0, 10);
    strip.ComputePages();
    surface.Clear();
    strip.renderer.DrawStrip(surface, 3000, strip.layout.H(), false, false);
    order.clear();
    for (const auto& t : surface.Texts())
        if (t.inRect) order.push_back(t.text);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A"}));   // 3000 belongs to the strip 4000..3000
}

TEST_F(Textboxen, TenThousandTextsOnOneStrip)
{
    for (int i = 0; i < 10000; ++i) Frei(2000 + i % 1000, "Text " + std::to_string(i), i % 7);
    Stern(2500, std::string(5000, 'W'));
    strip.renderer.DrawStrip(surface, 2000, strip.layout.H(), false, false);
    EXPECT_EQ(surface.Polygons().size(), 10001u);
    EXPECT_EQ(surface.SaveDepth(), 0);
    // Rows stay the three rows below the zero line.
    for (const auto& p : surface.Polygons()) {
        const int top = std::max({p.points[3].y, p.points[4].y, p.points[5].y});
        EXPECT_TRUE(top == -1600 || top == -2133 || top == -2666) << top;
    }
}

}  // namespace
