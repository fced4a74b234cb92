// Every input either yields a run or is refused: no crash, no hang, no runaway memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"

namespace {

// A run that was read must be usable: range normalised (or left to the document for
// code 1002), points consistent with the selection built from them.
void ExpectUsable(CMessFahrtDaten& run, const std::string& what)
{
    // A refused run has to give up code 1002 as well, so a refusal cannot be mistaken for a binary
    // run by its format code alone.
    if (!run.IsRead()) {
        EXPECT_NE(run.dateiformat, 1002) << what;
        return;
    }
    EXPECT_FALSE(run.messungen.empty()) << what;
    // The range has to be set before anything is counted: a binary run arrives with both ends at
    // 0, and its selection would not yet stand for the whole run.
    run.RangeToWholeRun();
    // The ends are put in order first, so the count below holds whichever of the two is larger.
    // Both ends belong to the range.
    int lo = std::min(run.vonStation, run.bisStation), hi = std::max(run.vonStation, run.bisStation);
    size_t inside = 0;
    // Each comparison adds 0 or 1. The count is taken from the points themselves, independently of
    // the selection it is held against.
    for (const MESSUNG& m : run.messungen) inside += m.station >= lo && m.station <= hi;
    EXPECT_EQ(run.auswahl.size(), inside) << what;
    EXPECT_GE(run.auswahl.size(), 1u) << what;   // the first point always lies in the range
    // The text is thrown away; building it from whatever was read only has to come to an end.
    run.FileText();
}

// A linear congruential generator modulo 2^64. Only the top byte of each state is used, because
// the low bits of such a generator repeat after short periods. The same seed gives the same bytes,
// so a failure can be repeated from the seed in its message.
std::string Pseudorandom(size_t n, std::uint64_t seed)
{
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        c = static_cast<char>(seed >> 56);
    }
    return s;
}

}  // namespace

TEST(BadInput, EmptyNulAndRandomBytes)
{
    // Even a refused run can carry a format code: empty content ends at the fallback reader, whose
    // code is 1.
    CMessFahrtDaten empty;
    EXPECT_FALSE(empty.ReadContent(""));
    EXPECT_TRUE(empty.zeilen.empty());
    EXPECT_EQ(empty.dateiformat, 1);

    CMessFahrtDaten nul;
    // NUL bytes are dropped as control bytes while a line is short, so this line never grows and
    // nothing is stored.
    EXPECT_FALSE(nul.ReadContent(std::string(100000, '\0')));
    EXPECT_TRUE(nul.zeilen.empty());

    // The lengths run from 20997 bytes for seed 1 to 43928 for seed 24, so the content ends at a
    // different place for each seed.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        std::string bytes = Pseudorandom(20000 + seed * 997, seed);
        // The same bytes behind each first-byte signature, with both switch settings.
        for (const char* prefix : {"", "PM01BS02", "IMEXPORT001 FELDTRENNER=;\r\n", "PM01BS02\r\n***\r\n"}) {
            for (bool exportOn : {false, true}) {
                ProgrammSchalter s;
                s.exportVerfuegbar = exportOn;
                s.oesterreichModus = exportOn;
                CMessFahrtDaten run(nullptr, s);
                // The return value is ignored on purpose: random bytes may be read or refused, and
                // ExpectUsable checks whichever state results.
                run.ReadContent(prefix + bytes);
                ExpectUsable(run, std::string(prefix) + " seed " + std::to_string(seed));
            }
        }
    }
}

TEST(BadInput, OverlongLineStopsReadingAndIsRecorded)
{
    // Two stored lines and one point. The expected counts below build on these.
    const std::string head = "12.03.2021 10:15:00\r\n0.0;1.0;3.5;0;\r\n";
    struct Case {
        const char* what;
        std::string content;
        size_t lines;
        int abgebrochen;
        size_t points;
    } cases[] = {
        {"2046 bytes are a line", head + std::string(2046, 'x') + "\r\n0.1;2.0;3.5;0;\r\n", 4, 0, 2},
        {"2047 bytes stop", head + std::string(2047, 'x') + "\r\n0.1;2.0;3.5;0;\r\n", 2, 3, 1},
        {"empty lines are not counted", head + "\r\n\r\n\r\n" + std::string(5000, 'x'), 2, 3, 1},
        {"a line without end", head + std::string(3000000, '7'), 2, 3, 1},
        {"first line", std::string(2047, 'x') + "\r\n" + head, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run;
        run.ReadContent(c.content);
        EXPECT_EQ(run.zeilen.size(), c.lines) << c.what;
        EXPECT_EQ(run.abgebrochenBeiZeile, c.abgebrochen) << c.what;
        EXPECT_EQ(run.messungen.size(), c.points) << c.what;
    }
    // A control byte ends a line only once it holds more than 128 bytes; shorter lines drop it.
    CMessFahrtDaten ctl;
    // The literal is split after \x1A because the letters c and d would otherwise be taken as
    // further hex digits. The 129 y are closed by the control byte and leave z as a line of its
    // own, whereas the 128 w lose the control byte and continue with v.
    ctl.ReadContent("ab\x1A" "cd\n" + std::string(129, 'y') + "\x1A" "z\n" + std::string(128, 'w') + "\x01" "v\n");
    ASSERT_EQ(ctl.zeilen.size(), 4u);
    EXPECT_EQ(ctl.zeilen[0], "abcd");
    EXPECT_EQ(ctl.zeilen[1], std::string(129, 'y'));
    EXPECT_EQ(ctl.zeilen[2], "z");
    EXPECT_EQ(ctl.zeilen[3], std::string(128, 'w') + "v");
    EXPECT_EQ(ctl.abgebrochenBeiZeile, 0);
}

TEST(BadInput, OverlongBinaryOrExchangeLine)
{
    std::string rec = testfiles::Pm01bs02Record(1.5, 0.1, 3.5, "");
    CMessFahrtDaten pm;
    ASSERT_TRUE(pm.ReadContent("PM01BS02\r\n***\r\n" + rec + testfiles::Pm01bs02Record(1, 0.2, 3, std::string(2100, 'r')) + rec + "***\r\n"));
    EXPECT_EQ(pm.messungen.size(), 1u);
    EXPECT_EQ(pm.abgebrochenBeiZeile, 4);
    EXPECT_TRUE(pm.IsIncomplete());   // the closing line was never reached

    ProgrammSchalter on;
    on.exportVerfuegbar = true;
    CMessFahrtDaten ex(nullptr, on);
    EXPECT_FALSE(ex.ReadContent("IMEXPORT001 FELDTRENNER=;\r\n***\r\n1;0;3;x\r\n1;0.1;3;" + std::string(2100, 'r') + "\r\n***\r\n"));
    EXPECT_EQ(ex.abgebrochenBeiZeile, 4);
}

TEST(BadInput, NumbersOutOfRangeOrNotNumbers)
{
    // The fields are scaled by 10, 10 and 100 and then clamped to int. In "1,2,3;4,5,6;7,8" the
    // comma is a decimal mark and a second one ends the number, so 1.2, 4.5 and 7.8 become 12, 45
    // and 780. Likewise -300000000 times 10 falls below INT_MIN, and 0x10 is read as 16 and gives
    // 160. What is not a number gives 0.
    struct Case {
        const char* line;
        int station;
        int wert;
        int breite;
    } cases[] = {
        {"1e999;1e999;1e999;0;", INT_MAX, INT_MAX, INT_MAX},
        {"-1e999;-1e999;-1e999;0;", INT_MIN, INT_MIN, INT_MIN},
        {"nan;nan;nan;0;", 0, 0, 0},
        {"-;-;-;0;", 0, 0, 0},
        {"1,2,3;4,5,6;7,8;0;", 12, 45, 780},
        {"9999999999;2147483647.9;;0;", INT_MAX, INT_MAX, 0},
        {"-300000000;0;0;0;", INT_MIN, 0, 0},
        {"0x10;inf;infinity;0;", 160, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run;
        ASSERT_TRUE(run.ReadContent(std::string("12.03.2021 10:15:00\n") + c.line + "\n")) << c.line;
        ASSERT_EQ(run.messungen.size(), 1u);
        EXPECT_EQ(run.messungen[0].station, c.station) << c.line;
        EXPECT_EQ(run.messungen[0].wert, c.wert) << c.line;
        EXPECT_EQ(run.messungen[0].breite, c.breite) << c.line;
        // From here on no result is compared; the calls only have to cope with points that may
        // already sit at INT_MIN or INT_MAX.
        run.kilometrierungAngepasst = "-2147483648;0";
        run.ApplyKilometrage();   // saturating arithmetic at the ends of the range
        run.RangeToWholeRun();
        run.ShiftStations(INT_MIN);
        run.SetCalibration(INT_MAX);
    }
    // Binary numbers: NaN, infinities and huge stations.
    const double inf = 1.0 / 0.0;
    // The arguments are deviation, station and width, while a point lists the station first. So
    // the infinite station of the first record becomes INT_MAX in front, and its NaN deviation the
    // 0 behind it.
    std::string recs = testfiles::Pm01bs02Record(0.0 / 0.0, inf, -inf, "") + testfiles::Pm01bs02Record(1e300, -1e300, 1e-300, "x");
    CMessFahrtDaten pm;
    ASSERT_TRUE(pm.ReadContent("PM01BS02\r\n***\r\n" + recs + "***\r\n"));
    testfiles::ExpectPoints(pm, {{INT_MAX, 0, INT_MIN, -1, -1, false, ""}, {INT_MIN, INT_MAX, 0, -1, -1, true, "x"}});
    // The text shows the clamped integers scaled back, not the raw numbers: INT_MAX / 10000 is
    // 214748.3647 and INT_MIN / 100 is -21474836.48.
    EXPECT_EQ(pm.zeilen[2], "0.00 214748.3647 -21474836.48 ");
}

TEST(BadInput, HeaderLinesWithoutValues)
{
    CMessFahrtDaten pm;
    ASSERT_TRUE(pm.ReadContent("PM01BS02\r\nZeitstempel|\r\nPruefer\r\n|\r\nDienststelle| \r\n***\r\n" +
                               testfiles::Pm01bs02Record(1, 0, 3, "") + "***\r\n"));
    // Six header fields, each closed by the byte 0xBF even when it is empty. A key without "|", a
    // lone "|" and a blank value all leave their field empty.
    EXPECT_EQ(pm.kopfText, "\xBF\xBF\xBF\xBF\xBF\xBF");

    CMessFahrtDaten f1001;
    ASSERT_TRUE(f1001.ReadContent("PM01BS01\n01.02.2020 08:00\nDienststelle\nAbteilung\nPruefer\nStr.-Typ\nStr.-Nr.\n1\t0\t0\t0\t0\t3\n"));
    EXPECT_EQ(f1001.kopfText, "01.02.2020 08:00\xBF\xBF\xBF\xBF\xBF\xBF");

    CMessFahrtDaten f5;
    ASSERT_TRUE(f5.ReadContent("Grenzwert\nx\n0 1\n"));
    // A limit label without a number counts as limit 0, and the point carries the same value.
    EXPECT_EQ(f5.grenzwert, 0);
    EXPECT_EQ(f5.messungen[0].grenzwert, 0);

    CMessFahrtDaten f6;
    ASSERT_TRUE(f6.ReadContent("Strasse:\nStart-Km:\n0 1\n"));
    // A label with nothing behind it gives an empty text; the following line is not taken as its
    // value.
    EXPECT_EQ(f6.strasse, "");
    EXPECT_EQ(f6.startKm, "");
}

TEST(BadInput, UnreadableStream)
{
    // A stream that fails at once reads as an empty file and is refused.
    std::ifstream missing("/nonexistent/nivora/run.txt", std::ios::binary);
    CMessFahrtDaten run;
    EXPECT_FALSE(run.ReadFromArchive(missing, "/nonexistent/nivora/run.txt"));
    // The path is recorded even though the run is refused.
    EXPECT_EQ(run.dateipfad, "/nonexistent/nivora/run.txt");
    EXPECT_TRUE(run.zeilen.empty());
    // A stream that cannot tell its size is read to its end all the same.
    std::istringstream text("12.03.2021 10:15:00\n0.0;1.0;3.5;0;\n");
    CMessFahrtDaten fromString;
    EXPECT_TRUE(fromString.ReadFile(text));
}
