// Supplier block, product line and limit text: the pieces the diagram and evaluation pages share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "state/Abschnitt.h"
#include "platform/RecordingSurface.h"
#include "page/FrameElements.h"
#include "base/Version.h"

using platform::HAlign;
using platform::RecordingSurface;
using platform::VAlign;

namespace {

// Draws the supplier block and the product line into a recording surface and compares each
// recorded text with its expected position, font, alignment and colour. Surface state is set to
// unusual values before each state check, so a drawing function that leaks its own settings or
// depends on the caller's is noticed. The limit text needs no surface: it is built from section
// lists made by the helper here, and once from a stored state string. The helper clears the limit
// of a section that is not evaluated, so such a section differs from an evaluated one with limit 0
// only by its flag.
ABSCHNITT Section(int grenzwert, bool auswerten)
{
    ABSCHNITT a;
    a.grenzwert = auswerten ? grenzwert : 0;
    a.auswerten = auswerten;
    return a;
}

}  // namespace

TEST(FrameSupplierBlock, FiveLinesFromTheTopLeftCorner)
{
    RecordingSurface s;
    // A non-zero origin shows up in the recorded coordinates: the left edge 1000 plus an indent of
    // 1500 is recorded as 100 + 2500 = 2600.
    s.SetOrigin(100, 200);
    // Differs from the left/top alignment the block draws with, so both its own setting and the
    // restore at the end are tested.
    s.SetTextAlign(HAlign::Right, VAlign::Bottom);
    s.SetTextColor(platform::Rgb(1, 2, 3));
    // Right and bottom must not move anything.
    DrawSupplierBlock(s, 1000, 19400, 15700, 17400);

    struct Expected {
        int y;
        int height;
        bool italic;
        std::string text;
    };
    // The y values fall down the page from the top edge 19400, in steps of 500, 600, 380 and 380.
    const std::vector<Expected> expected = {
        {19400, 350, true, "Die Auswerte-Software Nivora 4 können Sie beziehen über die"},
        {18900, 450, false, "Quendar GmbH"},
        {18300, 350, false, "Tel. +49 000 0000000  Fax +49 000 0000001"},
        {17920, 350, false, "E-Mail: info@quendar.example"},
        {17540, 350, false, "www.quendar.example"},
    };
    // Must stop the test on a mismatch, because the loop indexes the recorded texts by the
    // expected count.
    ASSERT_EQ(s.Texts().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& t = s.Texts()[i];
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(t.text, expected[i].text);
        EXPECT_EQ(t.x, 100 + 2500);
        EXPECT_EQ(t.y, 200 + expected[i].y);
        EXPECT_EQ(t.font.face, "Arial");
        EXPECT_EQ(t.font.height, expected[i].height);
        EXPECT_EQ(t.font.weight, 400);
        EXPECT_EQ(t.font.italic, expected[i].italic);
        EXPECT_EQ(t.font.escapement, 1);
        EXPECT_EQ(t.halign, HAlign::Left);
        EXPECT_EQ(t.valign, VAlign::Top);
        EXPECT_EQ(t.color, platform::Rgb(1, 2, 3));   // keeps the surface's text colour
        EXPECT_FALSE(t.opaque);
    }
    // Depth 0 means that every state saved while drawing was also restored.
    EXPECT_EQ(s.SaveDepth(), 0);
    HAlign h;
    VAlign v;
    s.GetTextAlign(h, v);
    EXPECT_EQ(h, HAlign::Right);
    EXPECT_EQ(v, VAlign::Bottom);
}

TEST(FrameMakerLine, BothModes)
{
    struct Case {
        int mode;
        int escapement;
        HAlign halign;
    };
    // Both modes draw at the same point; only rotation and horizontal alignment differ.
    const Case cases[] = {
        {kMakerLineAufwaerts, 900, HAlign::Center},
        {kMakerLineAbwaerts, 2700, HAlign::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh surface per mode keeps the count at one text and carries no state over from the
        // previous mode.
        RecordingSurface s;
        // Colour, opaque background and font all differ from what the line draws with (black,
        // transparent, Courier New).
        s.SetTextColor(platform::Rgb(200, 0, 0));
        s.SetBackgroundOpaque(true);
        platform::Font before;
        before.face = "Times New Roman";
        s.SetFont(before);
        DrawMakerLine(s, 26200, -3600, c.mode, NIVORA_VERSION_TEXT);

        ASSERT_EQ(s.Texts().size(), 1u);
        const auto& t = s.Texts()[0];
        EXPECT_EQ(t.text, "Nivora " NIVORA_VERSION_TEXT "  www.quendar.example");
        // 60 left of the x passed in: 26200 - 60 = 26140, while y stays as given.
        EXPECT_EQ(t.x, 26140);
        EXPECT_EQ(t.y, -3600);
        EXPECT_EQ(t.font.face, "Courier New");
        EXPECT_EQ(t.font.height, 200);
        EXPECT_EQ(t.font.weight, 400);
        EXPECT_FALSE(t.font.italic);
        EXPECT_EQ(t.font.escapement, c.escapement);
        EXPECT_EQ(t.halign, c.halign);
        EXPECT_EQ(t.valign, VAlign::Baseline);
        EXPECT_EQ(t.color, platform::Rgb(0, 0, 0));
        EXPECT_FALSE(t.opaque);
        // State restored.
        EXPECT_EQ(s.GetTextColor(), platform::Rgb(200, 0, 0));
        EXPECT_TRUE(s.GetBackgroundOpaque());
        EXPECT_EQ(s.GetFont(), before);
    }
}

TEST(FrameMakerLine, DefaultVersionIsThisBuild)
{
    RecordingSurface s;
    // Leaves out the version argument, so the default is used.
    DrawMakerLine(s, 0, 0, kMakerLineAufwaerts);
    ASSERT_EQ(s.Texts().size(), 1u);
    EXPECT_EQ(s.Texts()[0].text, MakerLineText(ProgramVersionText()));
    EXPECT_EQ(ProgramVersionText(), NIVORA_VERSION_TEXT);
}

TEST(FrameGrenzwertText, SectionLists)
{
    struct Case {
        const char* name;
        std::vector<ABSCHNITT> sections;
        const char* text;
        int count;
    };
    // Limits are in 1/10 mm and lose a trailing zero decimal: 45 gives "4.5", 40 gives "4".
    // Sections that are not evaluated appear as "-" and still count.
    const std::vector<Case> cases = {
        {"none", {}, "", 0},
        {"one", {Section(40, true)}, "4", 1},
        {"several with one not evaluated", {Section(40, true), Section(45, true), Section(0, false)}, "4;4.5;-", 3},
        {"not evaluated in the middle", {Section(30, true), Section(0, false), Section(35, true)}, "3;-;3.5", 3},
        {"only not evaluated", {Section(0, false)}, "-", 1},
        {"ten millimetres", {Section(100, true)}, "10", 1},
        {"half a millimetre", {Section(5, true)}, "0.5", 1},
        {"hundred millimetres", {Section(1000, true)}, "100", 1},
        {"evaluated with limit 0", {Section(0, true), Section(40, true)}, "0;4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GrenzwertTextErgebnis r = GrenzwertText(c.sections);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.abschnittAnzahl, c.count);
    }
}

TEST(FrameGrenzwertText, FromTheStoredSections)
{
    CBearbeitungsstand stand;
    stand.Set("MANUVONBIS", "0;3000");
    // The third section stores limit 50 but has its evaluation flag at 0, so it must give "-" and
    // not "5".
    stand.SetAbschnitte("[0|350|40|10|1.0|2.0|1||||][1000|350|45|10|||1||||][2000|300|50|10|||0||||]");
    const GrenzwertTextErgebnis r = GrenzwertText(stand);
    EXPECT_EQ(r.text, "4;4.5;-");
    EXPECT_EQ(r.abschnittAnzahl, 3);
}
