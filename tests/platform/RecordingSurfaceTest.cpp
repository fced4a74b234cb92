/*
 * Drawing calls go to a RecordingSurface, and the tests compare what it kept: a log with one JSON
 * object per line, and typed records for lines, rectangles, polygons and texts. Setters for pen,
 * brush, font, colours and alignment write no line themselves; their values appear in the drawing
 * operations that follow. The log can also go to a stream while drawing, with or without records.
 * The last test puts a TeeSurface in front of two recorders and checks that both end up with the
 * same log while the first one answers the queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RecordingSurface.h"
#include "platform/TeeSurface.h"

using namespace platform;

namespace {

// Splits a log into its lines (each must end in '\n').
std::vector<std::string> LinesOf(const std::string& log)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < log.size()) {
        const std::size_t end = log.find('\n', pos);
        EXPECT_NE(end, std::string::npos) << "last line without line end";
        // Without this break, npos + 1 would wrap to 0 and the loop would start again from the
        // first line for ever. The lines found so far are still returned.
        if (end == std::string::npos) break;
        lines.push_back(log.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// One drawing and the log line it must produce. The line is given without its '\n', which the test
// adds.
struct LogCase {
    const char* name;
    std::function<void(Surface&)> draw;
    const char* line;
};

}  // namespace

TEST(RecordingSurfaceLog, EveryOpHasItsExactLine)
{
    // The font members run face, height, weight, italic, two further flags and escapement. The two
    // flags have no key in the log's font object.
    const Font a300{"Arial", 300, 300, false, false, false, 1};
    const std::vector<LogCase> cases = {
        {"page", [](Surface& s) { s.BeginPage(3); }, R"({"op":"page","number":3})"},
        {"line with a coloured pen",
         [](Surface& s) {
             s.SetPen({Rgb(255, 0, 255), 50, false});
             s.Line(10, -20, 30000, -3200);
         },
         R"({"op":"line","x1":10,"y1":-20,"x2":30000,"y2":-3200,"pen":{"color":"#FF00FF","width":50}})"},
        {"line with an empty pen",
         [](Surface& s) {
             // The pen's last member marks it as empty, which is logged as "pen":null. Width 0
             // alone does not do that: a default pen is still logged as an object with width 0.
             s.SetPen({0, 0, true});
             s.Line(0, 0, 1, 1);
         },
         R"({"op":"line","x1":0,"y1":0,"x2":1,"y2":1,"pen":null})"},
        {"rect filled without outline",
         [](Surface& s) {
             s.SetPen({0, 0, true});
             // Two different nulls: Hatch::None gives "hatch":null inside a brush object, a solid
             // fill, while a hollow brush replaces the whole object with "brush":null.
             s.SetBrush({Rgb(209, 209, 209), Hatch::None, false});
             s.Rect(100, -50, 300, -3150);
         },
         R"({"op":"rect","left":100,"top":-50,"right":300,"bottom":-3150,"pen":null,"brush":{"color":"#D1D1D1","hatch":null}})"},
        {"rect hatched",
         [](Surface& s) {
             s.SetPen({0, 0, true});
             s.SetBrush({Rgb(80, 80, 80), Hatch::BDiagonal, false});
             s.Rect(0, 10, 20, 0);
         },
         R"({"op":"rect","left":0,"top":10,"right":20,"bottom":0,"pen":null,"brush":{"color":"#505050","hatch":"bdiagonal"}})"},
        {"rect outlined, hollow brush",
         [](Surface& s) {
             s.SetPen({Rgb(1, 2, 3), 10, false});
             s.SetBrush({0, Hatch::None, true});
             // The corners are logged as passed in, without swapping: here top is 2 and bottom 4,
             // in the cases above top is the larger value.
             s.Rect(1, 2, 3, 4);
         },
         R"({"op":"rect","left":1,"top":2,"right":3,"bottom":4,"pen":{"color":"#010203","width":10},"brush":null})"},
        {"polygon",
         [](Surface& s) {
             s.SetPen({0, 10, false});
             s.SetBrush({Rgb(255, 255, 255), Hatch::None, false});
             s.Polygon({{-100, 5}, {0, -195}, {100, 5}});
         },
         R"({"op":"polygon","points":[[-100,5],[0,-195],[100,5]],"pen":{"color":"#000000","width":10},"brush":{"color":"#FFFFFF","hatch":null}})"},
        {"text right-aligned",
         [&](Surface& s) {
             s.SetFont(a300);
             s.SetTextAlign(HAlign::Right, VAlign::Top);
             // Colours are logged as upper-case hex in the order red, green, blue, so 0x12, 0x34,
             // 0x56 becomes "#123456".
             s.SetTextColor(Rgb(0x12, 0x34, 0x56));
             s.Text(-200, 150, "5.0");
         },
         R"({"op":"text","x":-200,"y":150,"text":"5.0","font":{"face":"Arial","height":300,"weight":300,"italic":false,"escapement":1},"align":"right","valign":"top","color":"#123456"})"},
        {"text vertical, bold, baseline",
         [](Surface& s) {
             s.SetFont({"Arial", 300, 700, true, false, false, 900});
             s.SetTextAlign(HAlign::Center, VAlign::Baseline);
             s.Text(0, -1600, "Abweichung [mm]");
         },
         R"({"op":"text","x":0,"y":-1600,"text":"Abweichung [mm]","font":{"face":"Arial","height":300,"weight":700,"italic":true,"escapement":900},"align":"center","valign":"baseline","color":"#000000"})"},
        {"textrect centred",
         [](Surface& s) {
             s.SetFont({"Times New Roman", 350, 800, false, false, false, 1});
             // A text rectangle takes its alignment from its own arguments and logs it as
             // "halign", whereas plain text uses the alignment state and logs it as "align".
             s.TextRect(16700, 26700, 18700, 26200, "Anlage", HAlign::Center, VAlign::Center);
         },
         R"({"op":"textrect","left":16700,"top":26700,"right":18700,"bottom":26200,"text":"Anlage","font":{"face":"Times New Roman","height":350,"weight":800,"italic":false,"escapement":1},"halign":"center","valign":"center","color":"#000000"})"},
        {"text on an opaque background",
         [](Surface& s) {
             // The "background" key appears just when the background is opaque; the text cases
             // above have no such key. No font is set here, so the line also pins the default
             // font: Arial, height 300, weight 400, escapement 0.
             s.SetBackgroundOpaque(true);
             s.SetBackgroundColor(Rgb(255, 255, 255));
             s.Text(1, 2, "x");
         },
         R"({"op":"text","x":1,"y":2,"text":"x","font":{"face":"Arial","height":300,"weight":400,"italic":false,"escapement":0},"align":"left","valign":"top","color":"#000000","background":"#FFFFFF"})"},
    };
    for (const LogCase& c : cases) {
        // A fresh surface per case keeps pens, brushes and fonts of one case out of the next.
        RecordingSurface s;
        c.draw(s);
        EXPECT_EQ(s.Log(), std::string(c.line) + "\n") << c.name;
    }
}

TEST(RecordingSurfaceLog, StringsAreEscapedAndStayUtf8)
{
    struct Case {
        std::string text;
        std::string json;
    };
    // Some literals are split because a hex escape takes as many hex digits as follow: "\xDFe"
    // would be read as one escape. The control characters are built with explicit lengths, since a
    // '\0' would otherwise end the string.
    const std::vector<Case> cases = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\Messungen\\A7.dat", R"("C:\\Messungen\\A7.dat")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("\x01\x1F", 2) + std::string(1, '\0'), R"("\u0001\u001f\u0000")"},
        {"\xE2\x88\x91 p\xC2\xB2", "\"\xE2\x88\x91 p\xC2\xB2\""},           // UTF-8 unchanged
        {"Stra\xDF" "e \x80", "\"Stra\xC3\x9F" "e \xE2\x82\xAC\""},         // stray Windows-1252 bytes
        {"\xE2\x88", "\"\xC3\xA2\xCB\x86\""},   // cut-off sequence: both bytes as Windows-1252
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        s.Text(0, 0, c.text);
        const std::string line = LinesOf(s.Log()).at(0);
        // The comma belongs to the expected text: it pins the closing quote, so extra characters
        // after the string would not match.
        const std::string expected = "\"text\":" + c.json + ",";
        EXPECT_NE(line.find(expected), std::string::npos) << line;
        EXPECT_EQ(s.Texts().at(0).text, c.text) << "records keep the text as given";
    }
}

TEST(RecordingSurface, OriginIsAppliedToEveryRecord)
{
    RecordingSurface s;
    s.SetOrigin(1000, -500);
    // OffsetOrigin adds to the origin instead of replacing it: (1000, -500) plus (100, -100) gives
    // (1100, -600). The line's end (10, -10) is therefore recorded at (1110, -610).
    s.OffsetOrigin(100, -100);
    s.Line(0, 0, 10, -10);
    s.Rect(0, 0, 20, -20);
    s.Polygon({{0, 0}, {5, 5}});
    s.Text(1, 2, "a");
    s.TextRect(0, 10, 30, 0, "b", HAlign::Left, VAlign::Top);

    const LineRecord& l = s.Lines().at(0);
    EXPECT_EQ(std::vector<int>({l.x1, l.y1, l.x2, l.y2}), std::vector<int>({1100, -600, 1110, -610}));
    const RectRecord& r = s.Rects().at(0);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({1100, -600, 1120, -620}));
    EXPECT_EQ(s.Polygons().at(0).points, std::vector<Point>({{1100, -600}, {1105, -595}}));
    EXPECT_EQ(s.Texts().at(0).x, 1101);
    EXPECT_EQ(s.Texts().at(0).y, -598);
    // Text and TextRect share one list in drawing order, so the rectangle text is entry 1, and
    // inRect tells the two kinds apart. Its top of 10 becomes -600 + 10 = -590.
    const TextRecord& tr = s.Texts().at(1);
    EXPECT_TRUE(tr.inRect);
    EXPECT_EQ(std::vector<int>({tr.left, tr.top, tr.right, tr.bottom}), std::vector<int>({1100, -590, 1130, -600}));
    EXPECT_NE(s.Log().find(R"("x1":1100,"y1":-600,"x2":1110,"y2":-610)"), std::string::npos);
}

TEST(RecordingSurface, RestoreBringsBackEveryPieceOfState)
{
    RecordingSurface s;
    const Pen pen{Rgb(1, 2, 3), 10, false};
    const Brush brush{Rgb(4, 5, 6), Hatch::BDiagonal, false};
    const Font font{"Courier New", 350, 400, true, false, false, 0};
    s.SetPen(pen);
    s.SetBrush(brush);
    s.SetFont(font);
    s.SetTextColor(Rgb(7, 8, 9));
    s.SetTextAlign(HAlign::Right, VAlign::Bottom);
    s.SetOrigin(11, 12);

    s.Save();
    {
        // The guard saves on construction and restores on destruction. Together with the explicit
        // Save() the depth is 2 inside the block and 1 after it.
        SurfaceState inner(s);
        s.SetPen({0, 0, true});
        s.SetBrush({0, Hatch::None, true});
        s.SetFont({});
        s.SetTextColor(0);
        s.SetTextAlign(HAlign::Left, VAlign::Top);
        // The background was never set before the save, so after the restore it has to be back at
        // its default, not opaque.
        s.SetBackgroundOpaque(true);
        s.SetBackgroundColor(Rgb(9, 9, 9));
        s.SetOrigin(0, 0);
        EXPECT_EQ(s.SaveDepth(), 2);
    }
    EXPECT_EQ(s.SaveDepth(), 1);
    s.Restore();
    // At depth 0 there is nothing to bring back. The call must neither push the depth below 0 nor
    // disturb the state checked next.
    s.Restore();   // one too many changes nothing

    EXPECT_EQ(s.SaveDepth(), 0);
    EXPECT_EQ(s.GetPen(), pen);
    EXPECT_EQ(s.GetBrush(), brush);
    EXPECT_EQ(s.GetFont(), font);
    EXPECT_EQ(s.GetTextColor(), Rgb(7, 8, 9));
    HAlign h;
    VAlign v;
    s.GetTextAlign(h, v);
    EXPECT_EQ(h, HAlign::Right);
    EXPECT_EQ(v, VAlign::Bottom);
    EXPECT_FALSE(s.GetBackgroundOpaque());
    EXPECT_EQ(s.GetOrigin(), (Point{11, 12}));
}

TEST(RecordingSurface, RecordsKeepPagesOrderAndState)
{
    RecordingSurface s;
    s.BeginPage(1);
    s.SetPen({Rgb(255, 0, 0), 20, false});
    s.Line(0, 0, 1, 1);
    s.EndPage();
    s.BeginPage(2);
    s.Text(5, 5, "Seite 2");
    s.Rect(0, 1, 1, 0);
    s.EndPage();

    EXPECT_EQ(s.Pages(), std::vector<int>({1, 2}));
    // EndPage() does not reset the current page; it stays 2 until another page begins.
    EXPECT_EQ(s.CurrentPage(), 2);
    EXPECT_EQ(s.Lines().at(0).page, 1);
    EXPECT_EQ(s.Lines().at(0).pen.color, Rgb(255, 0, 0));
    EXPECT_EQ(s.Texts().at(0).page, 2);
    // Five entries: page, line, page, text, rectangle. EndPage() leaves none, neither here nor in
    // the log.
    ASSERT_EQ(s.Order().size(), 5u);
    EXPECT_EQ(s.Order()[2].kind, OpKind::Page);
    EXPECT_EQ(s.Order()[3].kind, OpKind::Text);
    EXPECT_EQ(s.Order()[4].kind, OpKind::Rect);
    ASSERT_NE(s.FindText("Seite 2"), nullptr);
    // FindText() compares the whole text and returns null without a match, while FindTexts() also
    // accepts a part: "Seite" is found by the second alone.
    EXPECT_EQ(s.FindText("Seite"), nullptr);
    EXPECT_EQ(s.FindTexts("Seite").size(), 1u);

    const std::vector<std::string> lines = LinesOf(s.Log());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"op":"page","number":1})");
    EXPECT_EQ(lines[2], R"({"op":"page","number":2})");
    // rfind with start position 0 can match at the beginning only, so this is a prefix test. The
    // font and colour that follow are left open.
    EXPECT_EQ(lines[3].rfind(R"({"op":"text","x":5,"y":5,"text":"Seite 2")", 0), 0u);
}

TEST(RecordingSurface, StreamedLogEqualsTheLogOfTheRecords)
{
    // The surface writes to this stream as late as its destructor, so the stream has to be
    // declared outside the block and outlive it.
    std::ostringstream streamed;
    RecordingSurface::Options options;
    options.log = &streamed;
    std::string fromRecords;
    {
        RecordingSurface s(options);
        for (int page = 1; page <= 2; ++page) {
            s.BeginPage(page);
            for (int i = 0; i < 3000; ++i) s.Line(i, -i, i + 1, -i - 7);   // more than one flush
            s.Text(1, 1, "Ende");
            s.EndPage();
        }
        s.Polygon({{1, 1}, {2, 2}, {3, 1}});   // after the last page: handed over on destruction
        // Taken while the surface still exists, since the records go with it. The streamed text is
        // compared after the block, when the polygon has been handed over too.
        fromRecords = s.Log();
    }
    EXPECT_EQ(streamed.str(), fromRecords);

    std::ostringstream only;
    options.log = &only;
    // Without records the typed lists stay empty and the stream is the one place the output goes.
    // lean is still alive at the comparison, so the page's lines must be out once EndPage()
    // returns.
    options.keepRecords = false;
    RecordingSurface lean(options);
    lean.BeginPage(1);
    lean.Line(1, 2, 3, 4);
    lean.EndPage();
    EXPECT_TRUE(lean.Lines().empty());
    EXPECT_EQ(only.str(), "{\"op\":\"page\",\"number\":1}\n"
                          "{\"op\":\"line\",\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4,\"pen\":{\"color\":\"#000000\",\"width\":0}}\n");
}

TEST(RecordingSurface, TextExtentApproximationAndMetricsProvider)
{
    RecordingSurface s;
    s.SetFont({"Arial", 301, 400, false, false, false, 900});
    EXPECT_EQ(s.TextExtent("Hallo"), (Size{752, 301}));            // 5 x 301 / 2
    // Characters are counted, not bytes: the text has 7 bytes but 4 code points, so the width is 4
    // x 301 / 2 = 602. The odd height also shows the rounding above, where 752.5 is cut to 752.
    EXPECT_EQ(s.TextExtent("\xE2\x88\x91 p\xC2\xB2"), (Size{602, 301}));   // 4 characters
    EXPECT_EQ(s.TextExtent(""), (Size{0, 301}));

    // A provider whose answer cannot be mistaken for the approximation: 1000 per byte and a fixed
    // height. It keeps the font it was handed, so the test can see that the current one arrives.
    struct Fixed : TextMetrics {
        Font seen;
        Size Measure(const Font& font, const std::string& utf8) override
        {
            seen = font;
            return {static_cast<int>(utf8.size()) * 1000, 7};
        }
    } metrics;
    RecordingSurface::Options options;
    options.metrics = &metrics;
    RecordingSurface measured(options);
    measured.SetFont({"Courier New", 200, 400, false, false, false, 2700});
    EXPECT_EQ(measured.TextExtent("abc"), (Size{3000, 7}));
    EXPECT_EQ(metrics.seen.face, "Courier New");
}

TEST(TeeSurface, BothSurfacesGetEveryCallAndTheFirstAnswers)
{
    // Just the first surface gets this provider. If the second one answered, "x" at height 450
    // would measure 225 x 450 instead of 42 x 43.
    struct Fixed : TextMetrics {
        Size Measure(const Font&, const std::string&) override { return {42, 43}; }
    } metrics;
    RecordingSurface::Options options;
    options.metrics = &metrics;
    RecordingSurface first(options);
    RecordingSurface second;
    TeeSurface tee(first, second);

    tee.BeginPage(1);
    tee.SetOrigin(100, 200);
    tee.SetPen({Rgb(1, 1, 1), 5, false});
    tee.SetBrush({Rgb(2, 2, 2), Hatch::Cross, false});
    tee.SetFont({"Arial", 450, 300, false, false, false, 1});
    tee.SetTextColor(Rgb(3, 3, 3));
    tee.SetTextAlign(HAlign::Center, VAlign::Bottom);
    tee.SetBackgroundOpaque(true);
    tee.SetBackgroundColor(Rgb(4, 4, 4));
    tee.Save();
    tee.SetOrigin(0, 0);
    // Were the restore not passed on to a surface, that surface would log the drawing below at
    // origin (0, 0) and the two logs would differ.
    tee.Restore();
    tee.Line(0, 0, 1, 1);
    tee.Rect(0, 1, 1, 0);
    tee.Polygon({{0, 0}, {1, 0}, {0, 1}});
    tee.Text(0, 0, "t");
    tee.TextRect(0, 1, 1, 0, "r", HAlign::Right, VAlign::Top);
    tee.EndPage();

    EXPECT_EQ(first.Log(), second.Log());
    // Six drawing operations make six lines: page, line, rectangle, polygon, text and text
    // rectangle.
    EXPECT_EQ(LinesOf(first.Log()).size(), 6u);
    EXPECT_EQ(tee.TextExtent("x"), (Size{42, 43}));
    EXPECT_EQ(tee.GetOrigin(), (Point{100, 200}));
    EXPECT_EQ(tee.GetBrush().hatch, Hatch::Cross);
    EXPECT_TRUE(tee.GetBackgroundOpaque());
    EXPECT_EQ(second.SaveDepth(), 0);
}
