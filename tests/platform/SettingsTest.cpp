/*
 * Settings are values filed under a group and a key, read as text or as a number with a default
 * for what is absent. The tests cover the number parser first, then three stores with the same
 * calls: one in memory, one filled from INI text, and one that writes to a file through QSettings.
 * Names are compared without regard to case in the first two, and text is held as Windows-1252
 * bytes. The Qt test needs its two stores one after the other, as the second reads what the first
 * wrote.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <string>
#include <vector>

#include "platform/IniSettings.h"
#include "platform/MemorySettings.h"
#include "platform/qt/QtSettings.h"

using namespace platform;

TEST(ParseSettingInt, DecimalAndHexOnly)
{
    // Decimal numbers out of range are clamped to INT_MAX or INT_MIN. Hex is taken as a 32-bit
    // pattern, so 0xFFFFFFFF is -1 and a ninth significant digit is refused. Blanks around the
    // number are accepted, other characters after it are not.
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const std::vector<Case> cases = {
        {"255", true, 255},           {" -500 ", true, -500},      {"+7", true, 7},
        {"0x00FF00", true, 0xFF00},   {"0XffFFff", true, 0xFFFFFF}, {"0xFFFFFFFF", true, -1},
        {"99999999999", true, INT_MAX}, {"-99999999999", true, INT_MIN},
        {"", false, 0},               {"abc", false, 0},           {"12abc", false, 0},
        {"0x", false, 0},             {"0x1G", false, 0},          {"0x100000000", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        // The output must stay untouched on failure, so it starts with a value that none of the
        // cases yields.
        int v = 12345;
        EXPECT_EQ(ParseSettingInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
    }
}

TEST(MemorySettings, ValuesDefaultsCaseAndGroups)
{
    MemorySettings s;
    EXPECT_EQ(s.GetInt("Farben", "Farbe0", 42), 42);
    EXPECT_EQ(s.GetText("Sonstiges", "NrDiagramme", "3"), "3");
    // Asking with a default does not create the entry.
    EXPECT_FALSE(s.Has("Farben", "Farbe0"));

    s.SetInt("Farben", "Farbe0", 0xFF);
    s.SetText("Sonstiges", "Waerung", "\x80");   // Windows-1252 euro sign
    s.SetText("Sonstiges", "NrAusWertung", "x");
    s.SetInt("Spaltenbreiten", "AuswertungDlgiSortInfo", -1);
    // A group below "Spaltenbreiten" and one that merely starts with the same letters.
    // RemoveGroup() must take the first and leave the second, so a plain prefix comparison would
    // not do.
    s.SetText("Spaltenbreiten/Unter", "a", "1");
    s.SetText("SpaltenbreitenX", "b", "2");

    EXPECT_EQ(s.GetInt("farben", "FARBE0", 0), 255) << "names compare like registry names";
    EXPECT_EQ(s.GetText("Farben", "Farbe0", ""), "255");
    EXPECT_EQ(s.GetText("Sonstiges", "Waerung", ""), "\x80");
    EXPECT_EQ(s.GetInt("Sonstiges", "NrAusWertung", 9), 9) << "a text that is no number reads as the default";
    // Keys come back sorted, not in the order they were set: "Waerung" was stored first.
    EXPECT_EQ(s.Keys("Sonstiges"), std::vector<std::string>({"NrAusWertung", "Waerung"}));

    s.RemoveGroup("spaltenbreiten");
    EXPECT_FALSE(s.Has("Spaltenbreiten", "AuswertungDlgiSortInfo"));
    EXPECT_FALSE(s.Has("Spaltenbreiten/Unter", "a"));
    EXPECT_TRUE(s.Has("SpaltenbreitenX", "b")) << "only the group and the groups below it go";
    EXPECT_TRUE(s.Has("Farben", "Farbe0"));
}

TEST(IniSettings, ReadsGroupsKeysAndSkipsBrokenLines)
{
    IniSettings s;
    ASSERT_TRUE(s.Load(NIVORA_FIXTURES "/surface/settings.ini"));
    EXPECT_EQ(s.GetInt("Farben", "Farbe0", -1), 255);
    EXPECT_EQ(s.GetInt("Farben", "Farbe3", -1), 0x00FF00);
    EXPECT_EQ(s.GetInt("Farben", "TextFarbe5", -1), 12) << "a group may come back later";
    EXPECT_EQ(s.GetInt("Druck", "linkerRand", 0), -500);
    EXPECT_FALSE(s.Has("Druck", "VarKanzeigen"));
    EXPECT_EQ(s.GetText("Sonstiges", "NrDiagramme", ""), "3") << "quotes dropped; the broken header's value lost";
    EXPECT_EQ(s.GetText("Sonstiges", "Waerung", ""), "EUR");
    EXPECT_EQ(s.GetText("Sonstiges", "LastFileOpen", ""), "C:\\Messungen\\Stra\xDF" "e.dat") << "UTF-8 to Windows-1252";
    EXPECT_EQ(s.GetText("Sonstiges", "Alt", ""), "Gr\xFC\xDF" "e") << "Windows-1252 kept";
    EXPECT_EQ(s.IgnoredLines(), std::vector<int>({9, 10, 11, 12}));
    EXPECT_EQ(s.Groups(), std::vector<std::string>({"Druck", "Farben", "Sonstiges"}));

    s.SetInt("Sonstiges", "DiagrammeProSeite", 2);   // in memory only
    EXPECT_EQ(s.GetInt("Sonstiges", "DiagrammeProSeite", 3), 2);
}

TEST(IniSettings, MissingFileAndOddText)
{
    IniSettings missing;
    EXPECT_FALSE(missing.Load(NIVORA_FIXTURES "/surface/no-such-file.ini"));
    EXPECT_TRUE(missing.Groups().empty());

    IniSettings odd;
    odd.LoadText("top=1\n[]\nx=2\n[ Druck ]\nNummerierung=1\nleer=\n");
    EXPECT_EQ(odd.GetInt("", "top", 0), 1);
    EXPECT_FALSE(odd.Has("", "x")) << "an empty group name is a broken header";
    EXPECT_EQ(odd.GetInt("Druck", "Nummerierung", 0), 1);
    EXPECT_TRUE(odd.Has("Druck", "leer"));
    // A key with an empty value exists, so its text is "" and not the default. As a number it
    // cannot be parsed, so GetInt() falls back to the default.
    EXPECT_EQ(odd.GetText("Druck", "leer", "def"), "");
    EXPECT_EQ(odd.GetInt("Druck", "leer", 5), 5);
    EXPECT_EQ(odd.IgnoredLines(), std::vector<int>({2, 3}));
}

// A file with many values is sorted in batches while read; whatever the batches, a name keeps its
// first spelling, the last value wins, and values set before or after the file mix with it.
TEST(IniSettings, LargeFilesKeepFirstSpellingAndLastValue)
{
    for (const int lines : {3, 5000, 40000}) {
        std::string text = "[Farben]\nFarbe0=1\n";
        for (int i = 0; i < lines; ++i) {
            // The group header returns every seventh round in another spelling, and the key below
            // alternates its own. Both have to be merged into a single group and a single key.
            if (i % 7 == 0) text += "[farben]\n";
            text += i % 2 ? "FARBE0=" : "farbe0=";
            text += std::to_string(i) + "\nk" + std::to_string(i) + "=" + std::to_string(i * 3) + "\n";
        }
        text += "[Druck]\nlinkerRand=5\n";

        IniSettings s;
        s.SetText("Sonstiges", "Waerung", "EUR");
        // Set before loading, so this spelling of the group is the one Groups() reports later,
        // although the file writes "Farben".
        s.SetText("FARBEN", "Vorher", "x");
        s.LoadText(text);
        s.SetText("druck", "LINKERrand", "7");

        EXPECT_EQ(s.GetInt("Farben", "Farbe0", -1), lines - 1) << lines;
        const std::string lastKey = std::string("k").append(std::to_string(lines - 1));
        EXPECT_EQ(s.GetInt("farben", lastKey, -1), 3 * (lines - 1)) << lines;
        EXPECT_EQ(s.GetText("Farben", "vorher", ""), "x") << lines;
        EXPECT_EQ(s.GetInt("Druck", "linkerRand", 0), 7) << lines;
        EXPECT_EQ(s.Groups(), std::vector<std::string>({"Druck", "FARBEN", "Sonstiges"})) << lines;
        const std::vector<std::string> keys = s.Keys("Farben");
        // One k key per round plus "Farbe0" and "Vorher": 3 rounds give 5 keys. The differently
        // spelled repeats of "Farbe0" add none.
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(lines) + 2) << lines;
        EXPECT_EQ(keys.front(), "Farbe0") << "the first spelling of a key stays";
        EXPECT_EQ(s.Keys("Druck"), std::vector<std::string>({"linkerRand"}));

        s.RemoveGroup("farben");
        EXPECT_FALSE(s.Has("Farben", "k0"));
        EXPECT_EQ(s.Groups(), std::vector<std::string>({"Druck", "Sonstiges"})) << lines;
    }
}

TEST(QtSettings, StoresAndReadsBackThroughQSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("Nivora.ini").toStdString();
    {
        // The block ends the first store before the second opens the same path, so the values
        // below come from the file and not from a live object.
        qt::QtSettings s(path);
        EXPECT_EQ(s.GetInt("Sonstiges", "DiagrammeProSeite", 3), 3);
        s.SetInt("Sonstiges", "DiagrammeProSeite", 2);
        // The bytes 0xDF and 0x80 are Windows-1252, not valid UTF-8, and must come back unchanged
        // after the trip through the file.
        s.SetText("Sonstiges", "LastFileOpen", "C:\\Stra\xDF" "e \x80.dat");
        s.SetText("Spaltenbreiten", "AuswertungDlg", "40;0;100;");
        s.SetText("Druck", "linkerRand", "0x10");
        s.Sync();
    }
    qt::QtSettings s(path);
    EXPECT_EQ(s.GetInt("Sonstiges", "DiagrammeProSeite", 3), 2);
    EXPECT_EQ(s.GetText("Sonstiges", "LastFileOpen", ""), "C:\\Stra\xDF" "e \x80.dat");
    // Stored as the text "0x10" and parsed when read, so hex works here as well and gives 16.
    EXPECT_EQ(s.GetInt("Druck", "linkerRand", 0), 16);
    EXPECT_EQ(s.GetInt("Sonstiges", "LastFileOpen", 7), 7);
    EXPECT_TRUE(s.Has("Spaltenbreiten", "AuswertungDlg"));
    s.RemoveGroup("Spaltenbreiten");
    EXPECT_FALSE(s.Has("Spaltenbreiten", "AuswertungDlg"));
    EXPECT_TRUE(s.Has("Sonstiges", "DiagrammeProSeite"));
}
