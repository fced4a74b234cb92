// The readers take plain decimals ("123.4", "-0.25") and their records in one pass; that
// way must give exactly what the general conversions give, for every text.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"
#include "measurement/formats/TextSplitting.h"

namespace {

using testfiles::Rng;

// Decimals of every shape the files hold and many they should not.
std::string RandomNumber(Rng& rng)
{
    // 2.675 and 1.005 look like exact halves at two places, but neither has an exact binary value.
    // In double, 2.675 * 100 is 267.5 while 1.005 * 100 is 100.49999999999999, so a scaling that
    // only shifted the decimal digits would round the second one up and differ. 214748364.75 times
    // 10 and 21474836.475 times 100 both give 2147483647.5, just past INT_MAX.
    static const char* const kOdd[] = {"", "-", ".", "-.", ".5", "-.5", "1.", "-0", "-0.0", "+1", " 1", "1 ",
                                       "1e3", "1E-2", "0x1p3", "1,5", "1.2.3", "inf", "nan", "--1", "1-",
                                       "999999999999999", "9999999999999999", "0.000000000000001",
                                       "214748364.75", "-214748364.85", "21474836.475", "2.675", "1.005"};
    // One text in five comes from the odd list; the others are built digit by digit below.
    if (rng() % 5 == 0) return kOdd[rng() % (sizeof kOdd / sizeof kOdd[0])];
    std::string t = rng() % 3 == 0 ? "-" : "";
    // Zero digits are possible, so "", "-", "." and "-." also arise here. Eleven digits go past
    // the int range even before scaling.
    const int intDigits = static_cast<int>(rng() % 12);
    for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + rng() % 10);
    // Three texts in four get a point, followed by none to six digits, so "12." occurs as well as
    // "12.345678".
    if (rng() % 4 != 0) {
        t += '.';
        const int fracDigits = static_cast<int>(rng() % 7);
        for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + rng() % 10);
    }
    return t;
}

// Comparing the bytes tells -0.0 from 0.0, which == calls equal, and lets a NaN match a NaN of the
// same bits, which == never does.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The lines split alone, then the readers tried in their order on them.
void ReadAfterSplitting(CMessFahrtDaten& run, const std::string& content)
{
    // Finish must follow the last Feed: it closes the text, and its result is the value by which
    // the overlong case below is told from the others.
    formats::LineSplitter split(run.zeilen, false, content.size());
    split.Feed(content);
    run.abgebrochenBeiZeile = split.Finish();
    // The order is part of the rule, as the first reader that accepts gives the format. The
    // five-field list stands before the four-field list, so a file holding both kinds of record
    // becomes format 7.
    const std::pair<int, bool (*)(CMessFahrtDaten&)> readers[] = {
        {1001, formats::ReadPm01bs01},   {6, formats::ReadStrasseList},   {5, formats::ReadGrenzwertList},
        {7, formats::ReadFiveFieldList}, {3, formats::ReadFourFieldList}, {4, formats::ReadRodorovide},
        {1003, formats::ReadDatumTable},
    };
    for (const auto& [code, read] : readers) {
        if (read(run)) {
            run.dateiformat = code;
            run.gelesen = true;
            return;
        }
    }
    // The fallback sets format 1 whether or not the control check accepts the lines; only gelesen
    // tells the two outcomes apart.
    run.dateiformat = 1;
    run.gelesen = formats::ReadControlCheck(run);
}

// Compares everything a reader leaves in the run: the format, the outcome, the header values, the
// lines and then the points one by one.
void ExpectSameRun(const CMessFahrtDaten& got, const CMessFahrtDaten& want)
{
    EXPECT_EQ(got.dateiformat, want.dateiformat);
    EXPECT_EQ(got.gelesen, want.gelesen);
    EXPECT_EQ(got.abgebrochenBeiZeile, want.abgebrochenBeiZeile);
    EXPECT_EQ(got.kopfText, want.kopfText);
    EXPECT_EQ(got.grenzwert, want.grenzwert);
    EXPECT_EQ(got.vonStation, want.vonStation);
    EXPECT_EQ(got.bisStation, want.bisStation);
    // The plain == inside EXPECT_TRUE keeps a mismatch from printing the two line containers.
    EXPECT_TRUE(got.zeilen == want.zeilen);
    // The sizes must be equal before the loop, because the index runs over want and is used on got
    // as well.
    ASSERT_EQ(got.messungen.size(), want.messungen.size());
    for (size_t i = 0; i < want.messungen.size(); ++i) {
        const MESSUNG& g = got.messungen[i];
        const MESSUNG& w = want.messungen[i];
        // HatKommentar is compared beside the text, so that a remark stored as empty does not pass
        // for no remark at all. The speed goes by its bits, the integer members by ==.
        ASSERT_TRUE(g.station == w.station && g.wert == w.wert && g.breite == w.breite && g.grenzwert == w.grenzwert &&
                    SameDouble(g.geschw, w.geschw) && got.HatKommentar(i) == want.HatKommentar(i) &&
                    got.Kommentar(i) == want.Kommentar(i))
            << "point " << i;
    }
}

}  // namespace

// AtofRange is the reference. AtofView has to match it for every text, while PlainDecimal is held
// to it only for the texts it reads to their end.
TEST(PlainDecimal, ValueAndScaledEqualTheGeneralConversion)
{
    Rng rng{2024};
    for (int i = 0; i < 300000; ++i) {
        const std::string t = RandomNumber(rng);
        const double general = AtofRange(t.data(), t.data() + t.size());
        ASSERT_TRUE(SameDouble(formats::AtofView(t), general)) << t;
        formats::PlainDecimal d;
        const char* end = d.Read(t.data(), t.data() + t.size());
        // A null result, or an end short of the text's end, means the plain way did not take the
        // whole text; there is then no value to compare.
        if (!end || end != t.data() + t.size()) continue;
        ASSERT_TRUE(SameDouble(d.Value(), general)) << t;
        // Scaled(1) stands for tenths and Scaled(2) for hundredths. Both must equal the rounding
        // of the double product, not of the written digits: for "1.005" the product with 100 lies
        // just below 100.5, and Scaled(2) has to follow it.
        ASSERT_EQ(d.Scaled(1), RoundHalfAway(general * 10)) << t;
        ASSERT_EQ(d.Scaled(2), RoundHalfAway(general * 100)) << t;
    }
}

// Format 7 and 3 records read in one pass against the field-by-field rules: split at ";",
// exactly five (four) fields, commas taken as points in the whole line, atof of each field.
TEST(PlainDecimal, SemicolonRecordsEqualTheFieldRules)
{
    Rng rng{77};
    for (int fields : {5, 4}) {
        // The date line with all six values is needed for a file to count as one of these lists;
        // "Kopf" has no ";" and so makes no point.
        std::string content = "14.05.2024 09:32:10\r\nKopf\r\n";
        std::vector<testfiles::Point> want;
        for (int i = 0; i < 20000; ++i) {
            std::vector<std::string> f;
            // A record is numbers, then a flag, then a remark: three numbers for five fields, two
            // for four, which lack the width.
            for (int k = 0; k < fields - 2; ++k) f.push_back(RandomNumber(rng));
            // Only the exact text "1" sets the flag; "11", "x" and an empty field must leave it
            // unset.
            static const char* const kFlags[] = {"0", "1", "", "x", "11"};
            static const char* const kRemarks[] = {"", "", "", "Riss", "a,b", " Fuge ", "gro\xC3\x9F"};
            f.push_back(kFlags[rng() % 5]);
            f.push_back(kRemarks[rng() % 7]);
            // About one line in thirty gets too many fields and must leave no point behind.
            if (rng() % 30 == 0) {
                f.push_back("mehr");
                if (fields == 4) f.push_back("noch");   // five fields would make it format 7
            }
            std::string line;
            for (size_t k = 0; k < f.size(); ++k) line += (k ? ";" : "") + f[k];
            content += line + "\r\n";
            // The line is already in the content, but only one with the exact number of fields
            // adds to the expected points.
            if (static_cast<int>(f.size()) != fields) continue;
            const bool comma = line.find(',') != std::string::npos;
            // The argument is a copy, so the field itself keeps its commas. "1,5" is converted as
            // 1.5 and gives 15 after the factor 10.
            auto number = [&](std::string s) {
                if (comma)
                    for (char& c : s)
                        if (c == ',') c = '.';
                return AtofRange(s.data(), s.data() + s.size());
            };
            // Station and deviation are kept in tenths and the width in hundredths, so fields "2",
            // "-0.25" and "3.5" give 20, -3 and 350. Speed and limit are -1 because these lists
            // carry neither.
            testfiles::Point p{RoundHalfAway(number(f[0]) * 10), RoundHalfAway(number(f[1]) * 10.0),
                               fields == 5 ? RoundHalfAway(number(f[2]) * 100) : 0, -1, -1,
                               f[static_cast<size_t>(fields - 2)] == "1", f[static_cast<size_t>(fields - 1)]};
            // The remark is part of the line, so its commas turn into points too: "a,b" is
            // expected as "a.b". Blanks stay, as in " Fuge ".
            for (char& c : p.kommentar)
                if (c == ',') c = '.';
            want.push_back(p);
        }
        CMessFahrtDaten run;
        ASSERT_TRUE(run.ReadContent(content));
        ASSERT_EQ(run.dateiformat, fields == 5 ? 7 : 3);
        testfiles::ExpectPoints(run, want);
    }
}

// The same on every bundled example of formats 7 and 3: each point as the field rules give it
// from the example's own lines.
TEST(PlainDecimal, ExampleRecordsEqualTheFieldRules)
{
    int lists = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NIVORA_EXAMPLES)) {
        CMessFahrtDaten run;
        if (!testfiles::ReadPath(run, entry.path().string())) continue;
        if (run.dateiformat != 7 && run.dateiformat != 3) continue;
        ++lists;
        const size_t fields = run.dateiformat == 7 ? 5 : 4;
        std::vector<testfiles::Point> want;
        for (size_t i = 1; i < run.zeilen.size(); ++i) {
            // Works on a copy, since the run's own lines keep their commas.
            std::string line(run.zeilen[i]);
            std::replace(line.begin(), line.end(), ',', '.');
            std::vector<std::string> f;
            // Whatever follows the last ";" is a field of its own, even when empty: "0;1;0;" has
            // four fields, the last one an empty remark.
            for (size_t start = 0;;) {
                const size_t semi = line.find(';', start);
                f.push_back(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
                if (semi == std::string::npos) break;
                start = semi + 1;
            }
            // Header lines drop out here, as their field count is not that of a record.
            if (f.size() != fields) continue;
            auto number = [](const std::string& t) { return AtofRange(t.data(), t.data() + t.size()); };
            want.push_back({RoundHalfAway(number(f[0]) * 10), RoundHalfAway(number(f[1]) * 10.0),
                            fields == 5 ? RoundHalfAway(number(f[2]) * 100) : 0, -1, -1, f[fields - 2] == "1",
                            f[fields - 1]});
        }
        SCOPED_TRACE(entry.path().string());
        testfiles::ExpectPoints(run, want);
    }
    EXPECT_GE(lists, 2);   // the examples hold lists of both kinds
}

// PM01BS02 records are rewritten as "%.2f %.4f %.2f " of the point's mm, km and m and the remark.
TEST(PlainDecimal, BinaryRecordLinesEqualPrintf)
{
    Rng rng{5};
    std::string content = "PM01BS02\r\n***\r\n";
    // Holds values at the edges of the stored integers and of the printing: 214748.3647 km times
    // 10000 and 21474836.47 m times 100 are both INT_MAX, 0.125 is an exact tie at two decimals,
    // and 1e300 fits no integer.
    const double kOdd[] = {0.0, -0.0, 1e300, -1e300, 5e-324, 2147483647.5, -2147483648.5, 214748.3647,
                           -214748.3648, 0.00005, -0.005, 0.125, 1.005, 2.675, 21474836.47, -21474836.48};
    // Otherwise an even spread from -1e9 to 1e9 before the division: scale 1000 gives up to a
    // million either way, 1e7 up to 100.
    auto value = [&](double scale) {
        if (rng() % 8 == 0) return kOdd[rng() % (sizeof kOdd / sizeof kOdd[0])];
        return (static_cast<double>(rng() % 2000000001) - 1000000000.0) / scale;
    };
    const int n = 20000;
    // The order in which the three value() calls run is left to the compiler. That does no harm,
    // because the expected lines are built from the points the run stored, not from the numbers
    // put in.
    for (int i = 0; i < n; ++i)
        content += testfiles::Pm01bs02Record(value(1000), value(1e7), value(1000), rng() % 4 ? "" : "Riss ");
    content += "***\r\n";
    CMessFahrtDaten run;
    ASSERT_TRUE(run.ReadContent(content));
    ASSERT_EQ(run.messungen.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const MESSUNG& m = run.messungen[static_cast<size_t>(i)];
        // Starts from the stored integers: wert 15, station 1 and breite 350 must give "1.50
        // 0.0001 3.50 ".
        std::string want = Sprintf("%.2f %.4f %.2f ", m.wert / 10.0, m.station / 10000.0, m.breite / 100.0);
        want += run.Kommentar(static_cast<size_t>(i));
        ASSERT_EQ(run.zeilen[static_cast<size_t>(i) + 2], want) << i;
    }
}

// Formats 7 and 3 are read line by line as the text is split; the run must be the one the
// readers make of the lines split first, for every number shape and line layout, whether the
// content comes whole or in the pieces a stream is read in.
TEST(PlainDecimal, ListsReadWhileSplittingEqualTheReadersAfterSplitting)
{
    const std::string date = "14.05.2024 09:32:10";
    const std::string head = date + "\r\nMessstelle: Nord\r\nPosition;Abweichung;Breite;Bemerkung\r\n";
    const std::vector<std::string> crlf{"\r\n"};
    // Some entries hold several line ends in a row, which make blank lines between the records.
    const std::vector<std::string> mixed{"\n", "\r", "\r\n", "\r\n\r\n", "\n\n\n", "\r\r\n"};
    enum class Records { Five, Four, FourThenFive, Three };
    struct Case {
        const char* name;
        std::string head;
        Records records;
        std::vector<std::string> ends;
        bool lastEnd;
        bool commas;           // decimal commas in place of points
        size_t longRemarks;    // lines with a long remark first (lines that come denser later)
        bool overlong;         // a line of more than 2046 bytes in the middle
        int format;            // the format the readers find
    } cases[] = {
        {"five fields, CR LF", head, Records::Five, crlf, true, false, 0, false, 7},
        {"five fields, mixed ends and blank lines, no last end", head, Records::Five, mixed, false, false, 0, false, 7},
        {"five fields, decimal commas", head, Records::Five, mixed, true, true, 0, false, 7},
        {"four fields", date + "\nBirkenweg\n;;;\n", Records::Four, mixed, false, false, 0, false, 3},
        {"four fields, then five", date + "\r\n", Records::FourThenFive, crlf, true, false, 0, false, 7},
        {"date line naming PM01BS01", date + " PM01BS01\r\nKopf\r\n", Records::Five, crlf, true, false, 0, false, 7},
        {"no records", date + "\r\nMessstelle: Nord\r\n", Records::Three, crlf, true, false, 0, false, 1},
        {"an overlong line", head, Records::Five, crlf, true, false, 0, true, 7},
        {"lines denser later", head, Records::Five, crlf, true, false, 20000, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed depends only on the case, so a failing case builds the same content again on
        // the next run.
        Rng rng{static_cast<std::uint64_t>(c.name[0]) * 31 + c.head.size()};
        std::string content = c.head;
        const int lines = 40000;
        for (int i = 0; i < lines; ++i) {
            // FourThenFive has only four-field lines in its first half; after that about two lines
            // in three have five fields. The change of format thus comes after 20000 records have
            // already been read as the other kind.
            const int fields = c.records == Records::Five                                 ? 5
                               : c.records == Records::Four                               ? 4
                               : c.records == Records::Three                              ? 3
                               : i < lines / 2 || rng() % 3 == 0 ? 4 : 5;
            std::string line;
            for (int k = 0; k < fields - 2; ++k) {
                std::string number = RandomNumber(rng);
                if (c.commas) std::replace(number.begin(), number.end(), '.', ',');
                line += number + ";";
            }
            static const char* const kFlags[] = {"0", "1", "", "x"};
            // A remark with a ";" gives the line one field more: only where that makes no record.
            static const char* const kRemarks[] = {"", "", "", "Riss", "a,b", " Fuge ", "gro\xC3\x9F", "a;b"};
            // The eighth remark, "a;b", is drawn only for five-field lines, where it makes six
            // fields. In a four-field line it would make five and turn the file into format 7.
            line += std::string(kFlags[rng() % 4]) + ";" + kRemarks[rng() % (c.records == Records::Five ? 8 : 7)];
            if (static_cast<size_t>(i) < c.longRemarks) line += std::string(80, 'R');
            if (c.overlong && i == lines / 2) line += std::string(3000, 'L');
            content += line;
            // Without a last end, the final record is complete only when the splitter is told that
            // the text is over.
            if (i + 1 < lines || c.lastEnd) content += c.ends[rng() % c.ends.size()];
        }
        CMessFahrtDaten want;
        ReadAfterSplitting(want, content);
        // Checks the reference run itself first; otherwise both ways could agree on a wrong format
        // and still pass.
        EXPECT_EQ(want.dateiformat, c.format);
        EXPECT_EQ(want.abgebrochenBeiZeile > 0, c.overlong);
        CMessFahrtDaten whole;
        // The result is not checked here, because the case without records may fail to read;
        // ExpectSameRun compares gelesen instead.
        whole.ReadContent(content);
        ExpectSameRun(whole, want);
        CMessFahrtDaten pieces;
        // Reading through a stream lets a piece end anywhere, even inside a number or between CR
        // and LF.
        std::istringstream in(content);
        pieces.ReadFile(in);
        ExpectSameRun(pieces, want);
    }
}
