/*
 * Checks the label table that turns keys into texts: its built-in German content, its replacement
 * from a language file, and the files that leave it alone. A fixture with three bracketed columns
 * per line, key, German and English, serves as the reference for both languages. Each test starts
 * from a fresh object, which holds the German labels until a file is loaded over them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/Uebersetzung.h"
#include "base/Util.h"

namespace {

// The trailing slash matters: file names are appended directly, and the bare value also serves as
// the directory that cannot be loaded.
const std::string kState = std::string(NIVORA_FIXTURES) + "/state/";

struct Zeile { std::string key, de, en; };

// The three columns of the fixture holding the whole table, read independently of the class.
std::vector<Zeile> FixtureTable()
{
    // Binary mode hands the bytes over unaltered, so the Windows-1252 labels can be compared byte
    // for byte.
    std::ifstream in(kState + "lang_en.txt", std::ios::binary);
    std::vector<Zeile> rows;
    std::string line;
    while (std::getline(in, line))
        rows.push_back({Bracketed(line, "{", "}", 0), Bracketed(line, "{", "}", 1), Bracketed(line, "{", "}", 2)});
    return rows;
}

}  // namespace

// Keys are case-sensitive, and an unknown one yields "ERROR" instead of failing. The flag appends
// " :" to that fallback too, giving "ERROR :".
TEST(Uebersetzung, BuiltInGermanLabels)
{
    const CUebersetzung u;
    struct Row { const char* key; bool doppelpunkt; const char* text; };
    const Row rows[] = {
        {"PLOTPAGE_DATE", true, "Messung vom :"},
        {"PLOTPAGE_HEADLINE", false, "Diagramm der Ebenheitsmessung mit dem Zodureduven"},
        {"PLOTPAGE_TESTED_BY", true, "Pr\xFC" "fer :"},
        {"PLOTPAGE_SCALE_LEVEL", false, "Ma\xDF" "stab H\xF6he"},
        {"PLOTPAGE_SCALE_LENGTH", true, "Ma\xDF" "stab L\xE4nge :"},
        {"PLOTPAGE_Y_AXIS", false, "Abweichung [mm]"},
        {"PLOTPAGE_PAGE_A_OF_B", false, "Seite %%A%% von %%B%%"},
        {"PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR", false, "FSB"},
        {"UNKNOWN", true, "ERROR :"},
        {"UNKNOWN", false, "ERROR"},
        {"plotpage_date", false, "ERROR"},
    };
    for (const Row& r : rows) EXPECT_EQ(u.Lookup(r.key, r.doppelpunkt), r.text) << r.key;

    const std::vector<Zeile> table = FixtureTable();
    // An ASSERT, because with an unreadable fixture the table would be empty and the loop below
    // would check nothing.
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(u.Tabelle().size(), table.size());
    for (const Zeile& z : table) EXPECT_EQ(u.Lookup(z.key, false), z.de) << z.key;
}

TEST(Uebersetzung, LangFileSwitchesToTheThirdColumn)
{
    CUebersetzung u;
    ASSERT_TRUE(u.LoadFile(kState + "lang_en.txt"));
    EXPECT_EQ(u.Lookup("PLOTPAGE_DATE", true), "Date :");
    for (const Zeile& z : FixtureTable()) EXPECT_EQ(u.Lookup(z.key, false), z.en) << z.key;

    // Loading the built-in table again goes back to German.
    u.LoadBuiltIn();
    EXPECT_EQ(u.Lookup("PLOTPAGE_DATE", true), "Messung vom :");
}

// A file is laid over the existing table: keys it names are replaced or added, and the rest keep
// their German text.
TEST(Uebersetzung, PartialLangFile)
{
    CUebersetzung u;
    ASSERT_TRUE(u.LoadFile(kState + "lang_teilweise.txt"));
    struct Row { const char* key; bool doppelpunkt; const char* text; };
    const Row rows[] = {
        {"PLOTPAGE_CLIENT", false, ""},                           // two groups: an empty label
        {"PLOTPAGE_CLIENT", true, ""},                            // and no " :" after it
        {"PLOTPAGE_DATE", true, "Datum der Pr\xFC" "fung :"},     // after an empty line
        {"EIGENER_SCHLUESSEL", false, "b"},                       // last line without line end
        {"PLOTPAGE_DEPARTMENT", true, "Abteilung :"},             // untouched
        {"", false, "ERROR"},                                     // an empty key is never stored
    };
    for (const Row& r : rows) EXPECT_EQ(u.Lookup(r.key, r.doppelpunkt), r.text) << r.key;
    // The 20 built-in entries plus EIGENER_SCHLUESSEL; the other keys from the file replace
    // existing entries, and the empty key adds none.
    EXPECT_EQ(u.Tabelle().size(), 21u);
}

TEST(Uebersetzung, MissingLangFileChangesNothing)
{
    CUebersetzung u;
    // auto makes a copy here, so the comparison at the end is against the earlier state and not
    // the table with itself.
    const auto vorher = u.Tabelle();
    EXPECT_FALSE(u.LoadFile(kState + "gibt_es_nicht.txt"));
    EXPECT_FALSE(u.LoadFile(kState));   // a directory
    EXPECT_FALSE(u.LoadFile(""));
    EXPECT_EQ(u.Tabelle(), vorher);
}
