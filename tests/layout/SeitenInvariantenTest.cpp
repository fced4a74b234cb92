// The page invariants find what they are meant to find, and nothing on a clean drawing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EchteMetrik.h"
#include "SeitenInvarianten.h"

namespace {

// Left, top, right and bottom, with y growing upwards, so the sheet reaches from 0 up to 29700.
constexpr SeitenRechteck kBlatt{0, 29700, 21000, 0};

// One case: zeichne draws on a page already begun, then pruefe runs one invariant over the log. A
// drawing must not cause a second finding, because the test accepts one at most.
struct Fall {
    const char* name;
    std::function<void(platform::Surface&)> zeichne;
    std::function<std::vector<std::string>(layout::LayoutCheck&, const platform::RecordingSurface&)> pruefe;
    const char* gefunden;   // part of the one finding; null: none
};

std::vector<std::string> Linien(layout::LayoutCheck& c, const platform::RecordingSurface& s)
{
    return layout::TextsOnLines(c, s, 1);
}

// A table row: frame, a line under the row and a column line joining them.
void Zeile(platform::Surface& s)
{
    // White keeps the frame from counting as a dark fill, which would be a finding of its own.
    s.SetBrush(platform::Brush{0xFFFFFF});
    s.Rect(1000, 10000, 9000, 9000);
    s.Line(1000, 9500, 9000, 9500);
    // Ends on the frame's top and on the row line, so it isn't taken for a strike-through.
    s.Line(5000, 10000, 5000, 9500);
}

}  // namespace

// Runs a table of drawings through the invariants. A text at y 9949 with a cell of 350 ends at
// 9599, between the frame's top at 10000 and the row line at 9500, so in the row cases the x
// position decides whether the column line or the frame's side is hit.
TEST(PageInvariants, FindWhatTheyAreMeantToFind)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    platform::RecordingSurface::Options o;
    // The surfaces and the check share one set of metrics, so check must live as long as the
    // surfaces made from o.
    o.metrics = &check.Metrics();
    const std::vector<Fall> faelle = {
        {"text inside its cell", [](platform::Surface& s) { Zeile(s); s.Text(1300, 9949, "Station"); }, Linien, nullptr},
        {"text over a column line",
         [](platform::Surface& s) { Zeile(s); s.Text(4500, 9949, "Mittlere Geschw."); }, Linien, "crossed by a line"},
        {"text through the frame's edge",
         [](platform::Surface& s) { Zeile(s); s.Text(8500, 9949, "Einheitspreis"); }, Linien, "crossed by a frame"},
        {"text on a black bar",
         [](platform::Surface& s) {
             // The bar has no outline: its edges at 9960 and 9900 would cross the text as well and
             // give a second finding.
             s.SetPen(platform::Pen{0, 0, true});
             s.SetBrush(platform::Brush{0});
             s.Rect(1000, 9960, 9000, 9900);
             s.Text(1300, 9990, "Gesamtstrecke");
         }, Linien, "dark fill"},
        {"a strike-through ending in the open",
         [](platform::Surface& s) { Zeile(s); s.Text(1300, 9949, "0,0821"); s.Line(1200, 9750, 4800, 9750); },
         Linien, nullptr},
        {"a message on white over the lines",
         [](platform::Surface& s) {
             Zeile(s);
             // Must come after Zeile: an opaque background excuses crossings of lines drawn
             // earlier, here the column line at 5000 under a text that starts at 4000.
             s.SetBackgroundOpaque(true);
             s.Text(4000, 9949, "Es erfolgt keine Auswertung");
         }, Linien, nullptr},
        {"6 pt and more", [](platform::Surface& s) { platform::Font f; f.height = 245; s.SetFont(f); s.Text(1000, 9000, "4,0"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::TooSmall(s, 1, 245); }, nullptr},
        {"below 6 pt", [](platform::Surface& s) { platform::Font f; f.height = 200; s.SetFont(f); s.Text(1000, 9000, "4,0"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::TooSmall(s, 1, 245); }, "smaller"},
        {"frame off the sheet", [](platform::Surface& s) { s.Rect(2000, 26700, 19000, -300); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::DrawnOffSheet(s, 1, kBlatt); },
         "rectangle off the sheet"},
        {"value cut at its rectangle",
         [](platform::Surface& s) {
             // The rectangle is 400 wide, far less than this text needs at a height of 350, and a
             // cut text doesn't count as drawn.
             s.TextRect(1000, 10000, 1400, 9600, "Station 0,3201 km", platform::HAlign::Left, platform::VAlign::Top);
         },
         [](layout::LayoutCheck& c, const platform::RecordingSurface& s) {
             return layout::Missing(c, s, 1, {"Station 0,3201 km"});
         }, "drawn 0 of 1"},
        {"one of two dates", [](platform::Surface& s) { s.Text(1000, 9000, "Datum:"); },
         [](layout::LayoutCheck& c, const platform::RecordingSurface& s) {
             return layout::Missing(c, s, 1, {"Datum:", "Datum:"});
         }, "drawn 1 of 2"},
        {"list on two lines, broken after a ;",
         [](platform::Surface& s) { s.Text(1000, 9000, "4;4.5;"); s.Text(1000, 8630, "3.5;-"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::ListProblems(s, 1, "4;4.5;3.5;-"); },
         nullptr},
        {"list going on elsewhere",
         [](platform::Surface& s) { s.Text(1000, 9000, "4;4.5;\xE2\x80\xA6"); s.Text(1000, 5000, "\xE2\x80\xA6" "3.5;-"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::ListProblems(s, 1, "4;4.5;3.5;-"); },
         nullptr},
        {"list broken inside a limit",
         [](platform::Surface& s) { s.Text(1000, 9000, "4;4."); s.Text(1000, 8630, "5;3.5;-"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::ListProblems(s, 1, "4;4.5;3.5;-"); },
         "other than after"},
        {"list cut",
         [](platform::Surface& s) { s.Text(1000, 9000, "4;4.5;"); },
         [](layout::LayoutCheck&, const platform::RecordingSurface& s) { return layout::ListProblems(s, 1, "4;4.5;3.5;-"); },
         "stops after"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh surface for each case keeps the records of one drawing out of the next check.
        platform::RecordingSurface s(o);
        s.BeginPage(1);
        // Alignment and font are set before zeichne, so a case inherits them unless it sets its
        // own font.
        s.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
        platform::Font schrift;
        schrift.height = 350;
        s.SetFont(schrift);
        f.zeichne(s);
        s.EndPage();
        const std::vector<std::string> fehler = f.pruefe(check, s);
        if (!f.gefunden) {
            EXPECT_TRUE(fehler.empty()) << (fehler.empty() ? "" : fehler[0]);
        } else {
            // Ends the test when the count is wrong, which also keeps the next line from reading
            // an empty vector.
            ASSERT_EQ(fehler.size(), 1u) << (fehler.empty() ? "" : fehler[0]);
            EXPECT_NE(fehler[0].find(f.gefunden), std::string::npos) << fehler[0];
        }
    }
}
