// Names stored in a processing state are Windows-1252: keys reach the JSON as UTF-8, and
// comparison paths name the UTF-8 files of the file system.

#include <gtest/gtest.h>

#include "NivoraDocFixture.h"
#include "base/Text.h"
#include "CliRun.h"

using namespace doctest;

// Follows stored bytes from the state file through the command-line tool to its JSON, for a key, a
// plain value and a remark.
TEST(StoredNames, KeysWithUmlautsAreUtf8InTheJson)
{
    TempFolder dir("keys");
    const std::string messpfad = dir / "strecke.txt";
    WriteFile(messpfad, Format7(Strecke(0, 100, 10)));
    // The literals are split because a hex escape swallows following hex digits: "\xDFe" would be
    // read as one escape. In the remark, the first \xBF separates the key from the text; the
    // second belongs to the text and comes out as \xC2\xBF.
    WriteFile(messpfad + ".zi4", WithKennung("Gr\xF6\xDF" "e=gro\xDF\r\n"
                                             "UEBERSCHREITUNGSDATEN_4=[K\xE4\xBFRiss \xFC" "ber\xBF" "1]\r\n"));
    const clitest::Result r = clitest::RunCli("inspect " + clitest::Quote(messpfad) + " --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    // Checked on the raw output, ahead of the parser.
    EXPECT_TRUE(platform::IsValidUtf8(r.out));
    const clitest::Json doc = clitest::ParseJson(r.out);
    const clitest::Json& werte = doc["bearbeitungsstand"]["werte"];
    ASSERT_TRUE(werte.Has("Gr\xC3\xB6\xC3\x9F" "e"));
    EXPECT_EQ(werte["Gr\xC3\xB6\xC3\x9F" "e"].s, "gro\xC3\x9F");
    ASSERT_TRUE(doc["bemerkungen"].Has("K\xC3\xA4"));
    EXPECT_EQ(doc["bemerkungen"]["K\xC3\xA4"].s, "Riss \xC3\xBC" "ber\xC2\xBF" "1");
}

// Each case is told apart by its number of points: steps of 10 from 0 to 50 give 6, from 0 to 30
// give 4. A wrong file in the slot would therefore show.
TEST(StoredNames, ComparisonPathsInWindows1252OpenTheirFiles)
{
    TempFolder dir("vgl");
    const std::string messpfad = dir / "strecke.txt";
    WriteFile(messpfad, Format7(Strecke(0, 100, 10)));
    fs::create_directories(dir.path() / "Vergleiche");
    // On disk the names are UTF-8.
    WriteFile(dir / "Vergleich \xC3\xA4.txt", Format7(Strecke(0, 50, 10)));
    WriteFile(dir / "Vergleiche/Stra\xC3\x9F" "e.txt", Format7(Strecke(0, 30, 10)));
    // An absolute path is stored as one Windows-1252 string, so the folder part is converted as
    // well as the name.
    const std::string ordner1252 = platform::ToCp1252(dir.path().string());

    struct Case {
        const char* name;
        std::string gespeichert;   // the value of VGL_PATH_1, Windows-1252 unless said otherwise
        size_t punkte;             // points of comparison run 1; 0: the slot stays empty
    } cases[] = {
        {"absolute", ordner1252 + "/Vergleich \xE4.txt", 6},
        {"beside the measurement", "Vergleich \xE4.txt", 6},
        {"beside, with a backslash", "Vergleiche\\Stra\xDF" "e.txt", 4},
        {"stored in UTF-8 already", "Vergleich \xC3\xA4.txt", 6},
        {"no such file", "Vergleich \xF6.txt", 0},
        {"a folder", "Vergleiche", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the state file and opens a new document, so no comparison run is
        // left over from the case before.
        WriteFile(messpfad + ".zi4", WithKennung("VGL_PATH_1=" + c.gespeichert + "\r\n"));
        RecordingPrompts prompts;
        CNivoraDoc doc(VORGABEN(), &prompts);
        ASSERT_TRUE(doc.OnOpenDocument(messpfad));
        EXPECT_EQ(doc.vergleichsfahrten[0].messungen.size(), c.punkte);
        EXPECT_EQ(doc.vergleichsfahrten[0].IsRead(), c.punkte > 0);
        // Holds for the last two cases as well: a path that leads to no readable file leaves the
        // slot empty without telling the user.
        EXPECT_TRUE(prompts.Messages().empty());
    }
}
