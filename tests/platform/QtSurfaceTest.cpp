/*
 * Draws small scenes through QtSurface onto a white 600 x 400 image and judges the result by its
 * pixels. Draw sets up image, painter and surface and hands the surface to a lambda; Ink then
 * reduces the image to the bounds of its dark pixels, while other checks look at single pixels.
 * Logical y grows upward and pixel rows grow downward, so expected rows follow from (4000 - y) x
 * 0.1. Tolerances of a few pixels allow for smoothed edges and for the blank space around letters.
 * The tests at the end that use no fixture check pure calculations and need no image.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

#include "GuiApp.h"
#include "platform/qt/QtSurface.h"

using namespace platform;
using platform::qt::PageMapping;
using platform::qt::QtSurface;

namespace {

// 600 x 400 pixels showing logical x 0..6000 and y 4000..0: one pixel is 10 logical units.
constexpr double kScale = 0.1;
// The values are the logical left edge, the logical top edge and the pixels per unit.
const PageMapping kMapping{0, 4000, kScale};

// Starts inverted, so the first dark pixel sets all four bounds through min and max. Until then
// Width and Height are meaningless, so check Empty first.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;   // inclusive pixel bounds
    bool Empty() const { return right < 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Points outside the image count as light, so callers may probe next to a shape without checking
// bounds. The limit of 192 lets grey, smoothed pixels count as ink.
bool Dark(const QImage& img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 192;
}

Box Ink(const QImage& img)
{
    Box b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Dark(img, x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The ASSERT leaves only this helper; the calling test carries on after an empty box.
void ExpectInkWithin(const Box& b, int left, int top, int right, int bottom)
{
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.left, left);
    EXPECT_LE(b.right, right);
    EXPECT_GE(b.top, top);
    EXPECT_LE(b.bottom, bottom);
}

class QtSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApp(); }

    // Draws on a white image through a fresh surface.
    template <class F>
    QImage Draw(F&& draw)
    {
        QImage img(600, 400, QImage::Format_RGB32);
        // Ink takes every dark pixel for drawing, and a new QImage has undefined content.
        img.fill(Qt::white);
        QPainter p(&img);
        {
            QtSurface s(p, kMapping);
            // Tests that set no pen of their own draw with this black one of width 0.
            s.SetPen({Rgb(0, 0, 0), 0, false});
            draw(s);
        }   // lines held back reach the painter here
        EXPECT_TRUE(p.transform().isIdentity()) << "the surface leaves the painter unscaled";
        p.end();
        return img;
    }

    // The weight is 400, or regular. Escapement counts tenths of a degree counterclockwise, so 900
    // is a quarter turn.
    static Font Arial(int height, int escapement = 0) { return {"Arial", height, 400, false, false, false, escapement}; }
};

}  // namespace

TEST_F(QtSurfaceTest, LinesLandWhereTheMappingAndOriginSay)
{
    const QImage thin = Draw([](QtSurface& s) { s.Line(1000, 2000, 5000, 2000); });
    // device y = (4000 - 2000) * 0.1 = 200, x from 100 to 500
    EXPECT_TRUE(Dark(thin, 300, 200) || Dark(thin, 300, 199));
    // The line runs along row 200, the border between rows 199 and 200, so either may be dark, but
    // three rows lower must be white.
    EXPECT_FALSE(Dark(thin, 300, 203));
    EXPECT_FALSE(Dark(thin, 90, 200));
    const Box b = Ink(thin);
    EXPECT_NEAR(b.left, 100, 1);
    EXPECT_NEAR(b.right, 500, 1);
    EXPECT_LE(b.Height(), 2);

    const QImage wide = Draw([](QtSurface& s) {
        // The origin is added to each coordinate: x 0 becomes 1000, y 1000 becomes 0 and y 3000
        // becomes 2000, which puts the line in column 100 from row 400 up to row 200.
        s.SetOrigin(1000, -1000);
        s.SetPen({Rgb(0, 0, 0), 100, false});   // 1 mm = 10 pixels here
        s.Line(0, 1000, 0, 3000);              // page x 1000, y 0 .. 2000
    });
    const Box w = Ink(wide);
    EXPECT_NEAR((w.left + w.right) / 2.0, 100, 1);
    EXPECT_NEAR(w.Width(), 10, 1.5);
    EXPECT_NEAR(w.bottom, 400, 6);   // round cap reaches 5 pixels beyond the end
    // The upper cap ends near row 195; the lower one would reach 405 but is cut at the image's
    // last row, 399. Both stay within the 6 pixels.
    EXPECT_NEAR(w.top, 200, 6);
}

// The surface holds joined lines back to paint them as one stroke. It must let them go before
// another shape or pen comes in, or the painting order and colours would change.
TEST_F(QtSurfaceTest, ChainedLinesKeepPaintingOrderAndPens)
{
    const QImage img = Draw([](QtSurface& s) {
        s.SetPen({Rgb(0, 0, 0), 60, false});
        for (int x = 0; x < 5000; x += 100) s.Line(x, 2000, x + 100, 2000);   // a curve, y pixel 200
        s.SetPen({0, 0, true});
        s.SetBrush({Rgb(255, 0, 0), Hatch::None, false});
        // Covers columns 200 to 300 and rows 150 to 250, so the curve stays visible on both sides
        // of it.
        s.Rect(2000, 2500, 3000, 1500);        // painted over the curve's middle
        s.SetPen({Rgb(0, 0, 255), 60, false});
        // Starts exactly where the curve ended, so the end point alone would allow joining; the
        // different pen must prevent it.
        s.Line(5000, 2000, 5500, 2000);        // continues the curve with another pen
        s.SetPen({Rgb(0, 0, 0), 60, false});
        s.Line(1000, 1000, 2000, 1000);        // not joined to anything, y pixel 300
    });
    EXPECT_EQ(img.pixel(100, 200), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(250, 200), qRgb(255, 0, 0)) << "the rectangle came after the curve";
    EXPECT_EQ(img.pixel(450, 200), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(530, 200), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(150, 300), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(150, 250), qRgb(255, 255, 255)) << "no line joins the separate segment";
}

TEST_F(QtSurfaceTest, RectanglesPolygonsAndEmptyPensOrBrushes)
{
    const QImage img = Draw([](QtSurface& s) {
        s.SetPen({0, 0, true});
        s.SetBrush({Rgb(255, 0, 0), Hatch::None, false});
        s.Rect(1000, 3000, 2000, 2000);                 // pixels 100..200 x 100..200, red
        s.SetPen({Rgb(0, 0, 255), 20, false});
        s.SetBrush({0, Hatch::None, true});
        s.Rect(3000, 3000, 4000, 2000);                 // blue outline only
        s.SetBrush({Rgb(0, 128, 0), Hatch::None, false});
        s.SetPen({0, 0, true});
        s.Polygon({{1000, 1000}, {2000, 1000}, {1000, 0}});   // green triangle at lower left
    });
    EXPECT_EQ(img.pixel(150, 150), qRgb(255, 0, 0));
    // Five pixels right of the red edge; with the pen off there is no outline here.
    EXPECT_EQ(img.pixel(205, 150), qRgb(255, 255, 255));
    // The pen of 20 units is 2 pixels wide and centred on the edge, so it fills columns 299 and
    // 300.
    EXPECT_EQ(img.pixel(300, 150), qRgb(0, 0, 255));    // left edge of the outline
    EXPECT_EQ(img.pixel(350, 150), qRgb(255, 255, 255)) << "hollow brush";
    // The slanted edge runs from pixel (200, 300) to (100, 400), where x + y = 500. This point has
    // 440 and lies inside; the next has 560 and lies outside.
    EXPECT_EQ(img.pixel(120, 320), qRgb(0, 128, 0));
    EXPECT_EQ(img.pixel(180, 380), qRgb(255, 255, 255)) << "outside the triangle's slanted edge";
}

TEST_F(QtSurfaceTest, BackwardDiagonalHatchClimbsToTheRightAndStaysInside)
{
    const QImage img = Draw([](QtSurface& s) {
        s.SetPen({0, 0, true});
        s.SetBrush({Rgb(0, 0, 0), Hatch::BDiagonal, false});
        s.Rect(1000, 3000, 5000, 1000);   // pixels 100..500 x 100..300
    });
    ExpectInkWithin(Ink(img), 99, 99, 500, 300);
    int rising = 0, falling = 0, dark = 0, total = 0;
    // Stays 30 pixels away from the rectangle's edges, so each probe 6 pixels off still falls
    // within the hatch.
    for (int y = 130; y < 270; ++y)
        for (int x = 130; x < 470; ++x) {
            ++total;
            if (!Dark(img, x, y)) continue;
            ++dark;
            // On a line climbing at 45 degrees the pixel 6 right and 6 up is on the same line,
            // while 6 right and 6 down is dark only where it happens to meet a neighbouring line.
            if (Dark(img, x + 6, y - 6)) ++rising;   // up and to the right on the page
            if (Dark(img, x + 6, y + 6)) ++falling;
        }
    EXPECT_GT(dark, total / 40) << "lines are there";
    EXPECT_LT(dark, total / 2) << "with gaps between them";
    EXPECT_GT(rising, dark * 9 / 10);
    EXPECT_LT(falling, dark / 4);

    // A triangle: lines are cut at its slanted edge too (the lower right half stays white).
    const QImage tri = Draw([](QtSurface& s) {
        s.SetPen({0, 0, true});
        // The climbing lines run parallel to the slanted edge; only the crossing ones end at it,
        // so this pattern shows whether they are cut.
        s.SetBrush({Rgb(0, 0, 0), Hatch::DiagCross, false});
        s.Polygon({{1000, 3000}, {3000, 3000}, {1000, 1000}});   // pixels (100,100) (300,100) (100,300)
    });
    int inside = 0, outside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            if (!Dark(tri, x, y)) continue;
            // The slanted edge is x + y = 400; 402 leaves room for smoothing.
            if (x >= 99 && y >= 99 && x + y <= 402) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(QtSurfaceTest, AlignmentIsRelativeToTheReferencePoint)
{
    struct Case {
        HAlign h;
        VAlign v;
    };
    // Reference point at pixel (300, 200); font cell 40 pixels.
    for (const Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Right, VAlign::Bottom},
                         Case{HAlign::Center, VAlign::Baseline}, Case{HAlign::Right, VAlign::Center}}) {
        const QImage img = Draw([&](QtSurface& s) {
            s.SetFont(Arial(400));
            s.SetTextAlign(c.h, c.v);
            // Capital H has flat ends and no descender, so its ink shows the base line and the
            // sides of the text directly.
            s.Text(3000, 2000, "HHHH");
        });
        const Box b = Ink(img);
        ASSERT_FALSE(b.Empty());
        const std::string what = "h" + std::to_string(static_cast<int>(c.h)) + " v" + std::to_string(static_cast<int>(c.v));
        if (c.h == HAlign::Left) { EXPECT_NEAR(b.left, 300, 4) << what; }
        if (c.h == HAlign::Right) { EXPECT_NEAR(b.right, 300, 4) << what; }
        // Shows that the text extends to the left of the reference point and is not merely a
        // sliver ending there.
        if (c.h == HAlign::Right) { EXPECT_LT(b.left, 300 - 50) << what; }
        if (c.h == HAlign::Center) { EXPECT_NEAR((b.left + b.right) / 2.0, 300, 2) << what; }
        if (c.v == VAlign::Top) {
            // With Top the cell takes rows 200 to 240; with Bottom it takes 160 to 200, and with
            // Center 180 to 220.
            EXPECT_GT(b.top, 200) << what;   // internal leading above the capitals
            EXPECT_LT(b.bottom, 240) << what;
        }
        if (c.v == VAlign::Bottom) { EXPECT_LT(b.bottom, 200 - 4) << what; }   // descent below the base line
        // The letters stand on the base line at row 200, so their last dark row is 199.
        if (c.v == VAlign::Baseline) { EXPECT_NEAR(b.bottom, 199, 1.5) << what; }
        if (c.v == VAlign::Center) { EXPECT_NEAR((b.top + b.bottom) / 2.0, 200, 4) << what; }
    }
}

TEST_F(QtSurfaceTest, TextIsNeitherMirroredNorFlipped)
{
    const QImage img = Draw([](QtSurface& s) {
        s.SetFont(Arial(2000));
        // An L is lopsided both ways: mirroring would move its stem to the right, flipping would
        // move its bar to the top.
        s.Text(1000, 3500, "L");
    });
    const Box b = Ink(img);
    ASSERT_GT(b.Height(), 100);
    const int midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    EXPECT_TRUE(Dark(img, b.left + 3, b.top + 5)) << "stem at the left";
    EXPECT_FALSE(Dark(img, b.right - 3, b.top + 5)) << "nothing at the top right";
    EXPECT_TRUE(Dark(img, b.right - 3, b.bottom - 3)) << "bar at the bottom";
    EXPECT_FALSE(Dark(img, midX + 10, midY));
}

TEST_F(QtSurfaceTest, EscapementRotatesCounterClockwiseAboutTheReferencePoint)
{
    const QImage img = Draw([](QtSurface& s) {
        s.SetFont(Arial(300, 900));
        s.SetTextAlign(HAlign::Left, VAlign::Baseline);
        s.Text(3000, 1000, "ABWEICHUNG");   // pixel (300, 300); no descenders
    });
    // Turned by 90 degrees the text climbs from row 300, and what was above the base line now lies
    // left of column 300.
    const Box b = Ink(img);
    ASSERT_FALSE(b.Empty());
    EXPECT_GT(b.Height(), 3 * b.Width()) << "taller than wide";
    EXPECT_LE(b.bottom, 301) << "reads upward from the reference point";
    EXPECT_GT(b.bottom, 290);
    EXPECT_LE(b.right, 301) << "the letters stand left of their base line";

    const QImage down = Draw([](QtSurface& s) {
        s.SetFont(Arial(300, 2700));
        s.SetTextAlign(HAlign::Left, VAlign::Baseline);
        s.Text(3000, 3000, "Nivora");   // pixel (300, 100)
    });
    // At 270 degrees everything is reversed: the text runs down from row 100 and its letters stand
    // to the right of column 300.
    const Box d = Ink(down);
    EXPECT_GE(d.top, 99) << "reads downward";
    EXPECT_GE(d.left, 299);
}

TEST_F(QtSurfaceTest, CellHeightAndExtentMatchWhatIsDrawn)
{
    EnsureGuiApp();
    QtSurface metrics;   // no painter: measuring only
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (int height : {250, 350, 2000}) {
            metrics.SetFont({face, height, 400, false, false, false, 1});
            const Size e = metrics.TextExtent("Messung");
            // The measured height must be the requested cell height to within 2 percent, for
            // instance 343 to 357 for 350. The escapement of 1 must not affect it.
            EXPECT_NEAR(e.cy, height, height * 0.02) << face << " " << height;
            EXPECT_GT(e.cx, 0);
        }
    }
    metrics.SetFont({"Courier New", 350, 400, false, false, false, 0});
    EXPECT_EQ(metrics.TextExtent("iiii").cx, metrics.TextExtent("MMMM").cx) << "Courier New is monospaced";
    metrics.SetFont(Arial(350));
    EXPECT_LT(metrics.TextExtent("iiii").cx, metrics.TextExtent("MMMM").cx);
    metrics.SetFont({"Arial", 350, 700, false, false, false, 0});
    const int bold = metrics.TextExtent("Grenzwert").cx;
    // The surface keeps the last font set, so the regular one has to be selected again before the
    // comparison.
    metrics.SetFont(Arial(350));
    EXPECT_GT(bold, metrics.TextExtent("Grenzwert").cx);

    // The cell drawn: "Top" puts the cell top at the reference, "Bottom" the cell bottom, so the
    // same text moves by the cell height between them.
    const auto inkTop = [&](VAlign v) {
        // The reference is row 250, so the 200 pixel cell spans rows 250 to 450 with Top and 50 to
        // 250 with Bottom. The image ends at row 399, which does no harm because only the upper
        // edge of the ink is compared.
        return Ink(Draw([&](QtSurface& s) {
                   s.SetFont(Arial(2000));
                   s.SetTextAlign(HAlign::Left, v);
                   s.Text(500, 1500, "H");
               }))
            .top;
    };
    EXPECT_NEAR(inkTop(VAlign::Top) - inkTop(VAlign::Bottom), 200, 4);

    // The measured width is the width drawn, at another scale too.
    metrics.SetFont(Arial(300));
    const int cx = metrics.TextExtent("Ebenheitspruefung").cx;
    const QImage img = Draw([](QtSurface& s) {
        s.SetFont(Arial(300));
        s.Text(100, 3000, "Ebenheitspruefung");
    });
    // The extent came from a surface without a painter; times 0.1 it must match the drawn width
    // within 4 percent.
    EXPECT_NEAR(Ink(img).Width(), cx * kScale, cx * kScale * 0.04);
}

TEST_F(QtSurfaceTest, TextRectAlignsInsideAndClips)
{
    // Rectangle pixels 200..400 x 150..250.
    const QImage centred = Draw([](QtSurface& s) {
        s.SetFont(Arial(400));
        s.TextRect(2000, 2500, 4000, 1500, "Anlage", HAlign::Center, VAlign::Center);
    });
    const Box c = Ink(centred);
    ASSERT_FALSE(c.Empty());
    EXPECT_NEAR((c.left + c.right) / 2.0, 300, 2);
    EXPECT_NEAR((c.top + c.bottom) / 2.0, 200, 5);

    const QImage clipped = Draw([](QtSurface& s) {
        s.SetFont(Arial(1500));
        // The cell is 150 pixels high and the rectangle only 100, and the word is too wide as
        // well, so both the right and the lower side have to cut.
        s.TextRect(2000, 2500, 4000, 1500, "Ueberschreitung", HAlign::Left, VAlign::Top);
    });
    const Box k = Ink(clipped);
    ExpectInkWithin(k, 200, 150, 400, 250);
    EXPECT_GT(k.Width(), 180) << "the text fills the rectangle up to its right edge";
}

TEST_F(QtSurfaceTest, OpaqueBackgroundCoversWhatIsBehindTheText)
{
    const auto draw = [](bool opaque) {
        // The inner lambda copies the flag, since it runs after the outer call has returned.
        return [opaque](QtSurface& s) {
            s.SetPen({0, 0, true});
            s.SetBrush({0, Hatch::None, false});
            s.Rect(0, 4000, 6000, 0);   // black everywhere
            s.SetBackgroundOpaque(opaque);
            s.SetBackgroundColor(Rgb(255, 255, 255));
            s.SetTextColor(Rgb(0, 0, 0));
            s.SetFont(Arial(400));
            s.Text(1000, 2000, "Keine");
        };
    };
    // The text cell begins at pixel (100, 200). Two pixels in from that corner lies the blank
    // strip above the letters, so only the background decides the colour there.
    EXPECT_EQ(qGray(Draw(draw(false)).pixel(102, 202)), 0) << "transparent by default";
    EXPECT_EQ(qGray(Draw(draw(true)).pixel(102, 202)), 255);
}

// The Liberation faces have the same letter widths as Arial, Times New Roman and Courier New, so
// text keeps its line lengths. Lookup ignores case, and a name without a substitute comes back
// unchanged.
TEST(QtSurfaceFaces, WindowsFacesResolveToTheirMetricTwins)
{
    EXPECT_EQ(QtSurface::ResolveFace("Arial"), "Liberation Sans");
    EXPECT_EQ(QtSurface::ResolveFace("arial"), "Liberation Sans");
    EXPECT_EQ(QtSurface::ResolveFace("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(QtSurface::ResolveFace("Courier New"), "Liberation Mono");
    EXPECT_EQ(QtSurface::ResolveFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(QtSurface::ResolveFace("MS Shell Dlg"), "Liberation Sans");
    EXPECT_EQ(QtSurface::ResolveFace("DejaVu Sans"), "DejaVu Sans");
}

TEST(QtSurfaceMapping, FitMappingKeepsTheAspect)
{
    const PageMapping m = qt::FitMapping(0, 21000, 29700, 0, 1754, 1240);
    EXPECT_DOUBLE_EQ(m.left, 0);
    EXPECT_DOUBLE_EQ(m.top, 21000);
    // The smaller ratio wins so that both sides fit: here the height, with 1240 / 21000 = 0.05905
    // against 0.05906 for the width.
    EXPECT_NEAR(m.scale, std::min(1754 / 29700.0, 1240 / 21000.0), 1e-12);
    const PageMapping p = qt::FitMapping(100, 500, 1100, 0, 2000, 2000);
    // 1000 units across 2000 pixels allow 2.0 and 500 units in height allow 4.0, so the width
    // decides.
    EXPECT_DOUBLE_EQ(p.scale, 2.0);
    // An inch is 2540 hundredths of a millimetre, so 2540 dpi gives one pixel per unit.
    EXPECT_NEAR(qt::ScaleForDpi(2540), 1.0, 1e-12);
}

// An escapement within half a degree of a right angle is drawn at that angle: a line of text
// meant to look straight gets one base line on every device.
TEST(QtSurfaceAngles, NearRightAnglesAreDrawnAtThem)
{
    const struct {
        int escapement;
        double grad;   // clockwise on the device
    } faelle[] = {
        {0, 0},     {1, 0},     {5, 0},      {-5, 0},     {3599, 0},   {3600, 0},  {6, -0.6},
        {-6, 0.6},  {900, -90}, {895, -90},  {906, -90.6}, {2700, -270}, {2705, -270}, {450, -45},
    };
    // Results a full turn apart are equal here: for 3600 both 0 and -360 pass, because remainder
    // reduces the difference to 0. The table's limit shows at 5, which becomes 0, and 6, which
    // stays at -0.6.
    for (const auto& f : faelle)   // the same turn, whichever way round it is written
        EXPECT_NEAR(std::remainder(QtSurface::DrawnAngle(f.escapement) - f.grad, 360.0), 0.0, 1e-9) << f.escapement;
}

TEST_F(QtSurfaceTest, TextWithEscapementOneHasAStraightBaseline)
{
    // A long line at 0.1 degrees would rise by 1.4 pixels over its length here.
    const std::string zeile = "Die Auswerte-Software Nivora 4 beziehen Sie über die Fax-Nummer";
    const QImage gerade = Draw([&](QtSurface& s) {
        s.SetFont(Arial(300, 0));
        s.Text(200, 3000, zeile);
    });
    const QImage eins = Draw([&](QtSurface& s) {
        s.SetFont(Arial(300, 1));
        s.Text(200, 3000, zeile);
    });
    // The images must agree in every pixel, so the tenth of a degree has to be dropped entirely,
    // not just made smaller.
    EXPECT_EQ(gerade, eins);
    // A full degree is beyond the half degree that is straightened, so this image must differ; it
    // proves that the comparison above can notice a slope.
    const QImage schraeg = Draw([&](QtSurface& s) {
        s.SetFont(Arial(300, 10));
        s.Text(200, 3000, zeile);
    });
    EXPECT_NE(gerade, schraeg);
}

TEST_F(QtSurfaceTest, APenWiderThanAnyPageIsCapped)
{
    // 20 km wide: drawn capped, it still covers the whole image around the line.
    const QImage img = Draw([](QtSurface& s) {
        // The width still fits a 32-bit int but would be 200 million pixels at this scale.
        s.SetPen({Rgb(0, 0, 0), 2000000000, false});
        s.Line(3000, 2000, 3100, 2000);
    });
    // The line lies near the middle of the image, so dark pixels at two opposite corners show that
    // the capped pen still reaches past the edges.
    EXPECT_TRUE(Dark(img, 0, 0));
    EXPECT_TRUE(Dark(img, 599, 399));
}
