// Fitting values into their room, measured with the recording surface's rule of thumb
// (width = characters x height / 2), so the numbers can be checked by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingSurface.h"
#include "page/TextEinpassen.h"

namespace {

// Only the height matters to the recording surface's widths, so the rest of the font keeps its
// defaults.
platform::Font Schrift(int h)
{
    platform::Font f;
    f.height = h;
    return f;
}

}  // namespace

TEST(TextEinpassen, ShrinkThenWrapThenCut)
{
    struct Fall {
        const char* name;
        std::string text;
        int breite, raum, minHoehe;
        int hoehe;                          // font height drawn
        std::vector<std::string> zeilen;    // empty: check only the cut below
        bool gekuerzt;
    };
    const std::string lang(100, 'x');
    // Several rows fill the width exactly, which pins the limit: 11 characters at 300 take 11 x
    // 150 = 1650, and 10 at 250 take 1250. The 14 digits at 142 take 14 x 71 = 994 of 1000.
    const std::vector<Fall> faelle = {
        {"fits", "Amt Nord", 1500, 0, 0, 350, {"Amt Nord"}, false},
        {"smaller", "Strassenbau", 1650, 0, 0, 300, {"Strassenbau"}, false},
        {"wrapped in the row", "Lindenallee Station bis", 1500, 500, 0, 250, {"Lindenallee", "Station bis"}, false},
        {"no room to wrap: cut", "Lindenallee Station bis", 1500, 400, 0, 245, {}, true},
        {"numbers shrink further", "12345678901234", 1000, 0, 120, 142, {"12345678901234"}, false},
        {"a word wider than the line breaks inside", "Fahrbahnoberflaeche", 1250, 500, 0, 250,
         {"Fahrbahnob", "erflaeche"}, false},
        {"too long for two lines: the second is cut", lang, 1500, 500, 0, 245, {}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh surface for each row keeps the font of one row out of the next.
        platform::RecordingSurface s;
        const Einpassung e = FitText(s, Schrift(350), f.text, f.breite, f.raum, f.minHoehe);
        EXPECT_EQ(e.font.height, f.hoehe);
        EXPECT_EQ(e.gekuerzt, f.gekuerzt);
        if (!f.zeilen.empty()) { EXPECT_EQ(e.zeilen, f.zeilen); }
        // The extents below depend on the font set in the surface, so the one FitText chose goes
        // in first.
        s.SetFont(e.font);
        for (const std::string& z : e.zeilen) EXPECT_LE(s.TextExtent(z).cx, f.breite) << z;
        if (f.gekuerzt) {
            const std::string& letzte = e.zeilen.back();
            // Without this stop a shorter line would make the unsigned subtraction below wrap
            // around and substr throw.
            ASSERT_GE(letzte.size(), kAuslassung.size());
            EXPECT_EQ(letzte.substr(letzte.size() - kAuslassung.size()), kAuslassung);
            // The cut may waste up to three characters of width. At 245 that is 3 x 245 / 2 = 367,
            // so in 1500 the last line must be wider than 1133.
            EXPECT_GT(s.TextExtent(letzte).cx + 3 * e.font.height / 2, f.breite) << "cut no shorter than needed";
        }
        EXPECT_EQ(s.SaveDepth(), 0);
    }
}

TEST(TextEinpassen, WhereTheLinesAreDrawn)
{
    platform::RecordingSurface s;
    s.SetFont(Schrift(350));
    // Kept: at its top. Smaller: on the same base line. Wrapped: from the room's top, one cell apart.
    PutFittedText(s, "Amt Nord", 1000, 2500, 5000, 5046, 4556, platform::HAlign::Left, true);
    PutFittedText(s, "Strassenbau", 1000, 2650, 4000, 4046, 3556, platform::HAlign::Left, true);
    // The room from 3046 down to 2556 is 490 high, two lines of 245. The table above gives the
    // same text 500 and gets 250.
    PutFittedText(s, "Lindenallee Station bis", 1000, 2500, 3000, 3046, 2556, platform::HAlign::Left, true);
    const auto& t = s.Texts();
    // Three calls give four texts because the last one wraps; the indexes below rely on it.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].top, 5000);
    // The base line lies 4/5 of the height below the top, so the smaller font starts (350 - 300) x
    // 4 / 5 = 40 lower, at 3960.
    EXPECT_EQ(t[1].top, 4000 - (350 - 300) * 4 / 5);
    EXPECT_EQ(t[2].top, 3046);
    EXPECT_EQ(t[3].top, 3046 - 245);
    EXPECT_EQ(t[3].bottom, 3046 - 2 * 245);
    EXPECT_EQ(t[2].font.height, 245);
    EXPECT_EQ(s.GetFont().height, 350) << "the font is restored";
}

TEST(TextEinpassen, EllipsisKeepsTheLongestStartThatFits)
{
    platform::RecordingSurface s;
    s.SetFont(Schrift(200));   // 100 per character
    // 14 x 100 = 1400: an exact fit is not cut.
    EXPECT_EQ(ElideText(s, "AC 16 TD SP LW", 1400), "AC 16 TD SP LW");
    // Eight characters and the ellipsis take 900. With the blank kept it would be exactly 1000, so
    // it is not dropped for lack of room.
    EXPECT_EQ(ElideText(s, "AC 16 TD SP LW", 1000), "AC 16 TD\xE2\x80\xA6");   // the blank before it goes
    // The umlaut is two bytes but one character, so five letters and the ellipsis take 6 x 100 =
    // 600. The literal is split because a hex escape swallows the hex digits after it, and b is
    // one.
    EXPECT_EQ(ElideText(s, "\xC3\x9C" "berschreitung", 600), "\xC3\x9C" "bers\xE2\x80\xA6");
}
