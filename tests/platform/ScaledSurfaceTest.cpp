// A page reduced onto a smaller area: every coordinate, pen width and font height by one
// factor, text extents back in the page's own units, the page's state kept apart.

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/ScaledSurface.h"

using platform::RecordingSurface;
using platform::ScaledSurface;

TEST(ScaledSurface, MapsEveryCallByOneFactorFromTheOffset)
{
    RecordingSurface ziel;
    ziel.BeginPage(1);
    ScaledSurface s(ziel, 0.5, {1000, 2000});
    platform::Pen pen;
    pen.width = 10;
    s.SetPen(pen);
    platform::Font f;
    f.height = 350;
    s.SetFont(f);
    s.Line(0, 0, 4000, 2000);
    s.Rect(100, 300, 500, 100);
    s.Polygon({{0, 0}, {10, 20}, {30, 0}});
    s.Text(2000, 4000, "Faktor k:");
    s.TextRect(0, 600, 4000, 200, "1.25", platform::HAlign::Right, platform::VAlign::Top);
    s.OffsetOrigin(100, 100);
    s.Line(0, 0, 10, 0);

    ASSERT_EQ(ziel.Lines().size(), 2u);
    const auto& l = ziel.Lines()[0];
    EXPECT_EQ(l.x1, 1000);
    EXPECT_EQ(l.y1, 2000);
    EXPECT_EQ(l.x2, 3000);
    EXPECT_EQ(l.y2, 3000);
    EXPECT_EQ(l.pen.width, 5);
    // The origin is in the page's units as well.
    EXPECT_EQ(ziel.Lines()[1].x1, 1050);
    EXPECT_EQ(ziel.Lines()[1].y1, 2050);
    EXPECT_EQ(ziel.Lines()[1].x2, 1055);
    const auto& r = ziel.Rects().at(0);
    EXPECT_EQ(r.left, 1050);
    EXPECT_EQ(r.top, 2150);
    EXPECT_EQ(r.right, 1250);
    EXPECT_EQ(r.bottom, 2050);
    EXPECT_EQ(ziel.Polygons().at(0).points[1], (platform::Point{1005, 2010}));
    const auto& t = ziel.Texts().at(0);
    EXPECT_EQ(t.x, 2000);
    EXPECT_EQ(t.y, 4000);
    EXPECT_EQ(t.font.height, 175);
    const auto& tr = ziel.Texts().at(1);
    EXPECT_EQ(tr.left, 1000);
    EXPECT_EQ(tr.top, 2300);
    EXPECT_EQ(tr.right, 3000);
    EXPECT_EQ(tr.bottom, 2100);
    EXPECT_EQ(tr.halign, platform::HAlign::Right);
    // The page reads back its own state, not the reduced one.
    EXPECT_EQ(s.GetFont().height, 350);
    EXPECT_EQ(s.GetPen().width, 10);
}

TEST(ScaledSurface, TextExtentInThePagesUnitsRoundedUp)
{
    // The bare recording surface measures width = characters x height / 2.
    RecordingSurface ziel;
    ScaledSurface s(ziel, 0.8, {0, 0});
    platform::Font f;
    f.height = 350;   // 280 on the target: 7 characters 980 wide there
    s.SetFont(f);
    const platform::Size g = s.TextExtent("4,5 m/s");
    EXPECT_EQ(g.cx, 1225);   // 980 / 0.8
    EXPECT_EQ(g.cy, 350);
    f.height = 333;   // 266 on the target, 931 wide: 1163.75 here, rounded up
    s.SetFont(f);
    EXPECT_EQ(s.TextExtent("4,5 m/s").cx, 1164);
}

TEST(ScaledSurface, HairlinesStayHairlinesAndThinLinesVisible)
{
    RecordingSurface ziel;
    ScaledSurface s(ziel, 0.05, {0, 0});
    for (int breite : {0, 10}) {
        platform::Pen pen;
        pen.width = breite;
        s.SetPen(pen);
        s.Line(0, 0, 100, 0);
    }
    EXPECT_EQ(ziel.Lines().at(0).pen.width, 0);
    EXPECT_EQ(ziel.Lines().at(1).pen.width, 1);
}
