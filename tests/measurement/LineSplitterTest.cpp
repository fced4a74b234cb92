// The splitter takes the file in pieces; where the pieces are cut must not matter.

#include <gtest/gtest.h>

#include <algorithm>

#include "TestFiles.h"
#include "measurement/formats/TextSplitting.h"

using namespace std::string_literals;

namespace {

struct Split {
    CZeilenListe zeilen;
    int abgebrochen = 0;
    formats::Splitting way = formats::Splitting::Text;
};

Split InPieces(const std::string& content, size_t piece, bool exportOn)
{
    Split s;
    formats::LineSplitter splitter(s.zeilen, exportOn, content.size());
    for (size_t i = 0; i < content.size(); i += piece)
        if (!splitter.Feed(std::string_view(content).substr(i, piece))) break;
    s.abgebrochen = splitter.Finish();
    s.way = splitter.Way();
    return s;
}

}  // namespace

TEST(LineSplitter, PiecesDoNotMatter)
{
    const std::string rec = testfiles::Pm01bs02Record(1.5, testfiles::WithLowByte(0.1, 0x0A), 3.5, "Riss") +
                            testfiles::Pm01bs02Record(testfiles::WithLowByte(2, 0x0D), 0.2, 3.5, "");
    const std::string contents[] = {
        testfiles::Slurp(testfiles::FixturePath("f7-fuenf-felder.txt")),
        testfiles::Slurp(testfiles::FixturePath("f1002-imexport001.exp")),
        "ab\x1A" "cd\r" + std::string(140, 'y') + "\x01z\n\n\r\nend",
        "12.03.2021\n" + std::string(2046, 'x') + "\n" + std::string(2047, 'y') + "\nnie\n",
        "PM01BS02\r\nZeitstempel|1\r\n***\r\n" + rec + rec + "***\r\nRest",
        "PM01BS02\r\n***\r\n" + rec + rec.substr(0, 30),
        "PM01BS02\r\n***\r\n" + rec + std::string(3000, 'r') + "\r\n" + rec,
        "IMEXPORT001 FELDTRENNER=;\r\n***\r\n1;2;3;a\0b\r\n"s + std::string(3000, 'r') + "\r\n",
        "IMEXPORT001 FELDTRENNER=;\r\n***\r\n1;2;3;x\r\n",
        "IMEXPORT0",
        "PM01BS0",
        "",
    };
    for (const std::string& c : contents) {
        for (bool exportOn : {false, true}) {
            Split whole = InPieces(c, c.size() + 1, exportOn);
            for (size_t piece : {1, 2, 3, 5, 7, 11, 12, 41, 42, 64, 2047}) {
                Split cut = InPieces(c, piece, exportOn);
                EXPECT_EQ(cut.zeilen, whole.zeilen) << "piece " << piece << " of " << c.substr(0, 20);
                EXPECT_EQ(cut.abgebrochen, whole.abgebrochen) << "piece " << piece << " of " << c.substr(0, 20);
                EXPECT_EQ(cut.way, whole.way);
            }
        }
    }
}

TEST(LineSplitter, WaysAndTheirLines)
{
    Split text = InPieces("a\r\n\r\nb\rc", 3, false);
    EXPECT_EQ(text.way, formats::Splitting::Text);
    EXPECT_EQ(text.zeilen.ToStrings(), (std::vector<std::string>{"a", "b", "c"}));

    Split exchangeOff = InPieces("IMEXPORT001 FELDTRENNER=;\r\nx\r\n", 4, false);
    EXPECT_EQ(exchangeOff.way, formats::Splitting::Text);
    Split exchange = InPieces("IMEXPORT001 FELDTRENNER=;\r\n***\r\na\0b\r\n***\r\nnicht\r\n"s, 4, true);
    EXPECT_EQ(exchange.way, formats::Splitting::Exchange);
    EXPECT_EQ(exchange.zeilen.ToStrings(), (std::vector<std::string>{"IMEXPORT001 FELDTRENNER=;\r\n", "***\r\n", "a", "***\r\n"}));
    // The CR LF behind the content ends an unfinished line, but makes no line of its own.
    EXPECT_EQ(InPieces("IMEXPORT001 x\r\nlast", 5, true).zeilen.back(), "last\r\n");
    EXPECT_EQ(InPieces("IMEXPORT001 x\r\n", 5, true).zeilen.size(), 1u);

    Split binary = InPieces("PM01BS02\r\n***\r\n" + testfiles::Pm01bs02Record(1, testfiles::WithLowByte(0.1, 0x0A), 3, ""), 9, false);
    EXPECT_EQ(binary.way, formats::Splitting::BinaryRecords);
    ASSERT_EQ(binary.zeilen.size(), 3u);
    EXPECT_EQ(binary.zeilen[2].size(), 42u);   // the LF among the number bytes did not end the record
}

// Runs of control bytes between lines are dropped as a whole, whatever their length and
// wherever a piece ends; inside a line they keep their meaning.
TEST(LineSplitter, RunsOfControlBytes)
{
    const std::string nuls(37, '\0');
    struct Case {
        std::string content;
        std::vector<std::string> zeilen;
    } cases[] = {
        {nuls + "a" + nuls + "\n" + nuls + "b\r\n", {"a", "b"}},
        {std::string(1000, '\n') + "x\t" + std::string(1000, '\r'), {"x\t"}},
        {"\x01\x02\x03\x1F\x1A\x7F", {"\x7F"}},                             // DEL is a line byte
        {"\t\0\0\0\0\0\0\0\0\tz"s, {"\t\tz"}},                              // TAB starts a line
        {"ab" + nuls + "cd\n", {"abcd"}},                                    // a short line drops them
        {std::string(130, 'L') + nuls + "rest\n", {std::string(130, 'L'), "rest"}},
        {"\n\n\x1A\r\n" + std::string(15, '\x0B') + "\xFF\n", {"\xFF"}},
    };
    for (const Case& c : cases) {
        for (size_t piece : {1, 3, 7, 8, 9, 16, 4096}) {
            const Split s = InPieces(c.content, piece, false);
            EXPECT_EQ(s.zeilen.ToStrings(), c.zeilen) << "piece " << piece << " of " << c.content.substr(0, 12);
        }
    }
}

// A file whose lines are all dropped reserves no room for them, however dense its line ends.
TEST(LineSplitter, DroppedLinesReserveNothing)
{
    const size_t size = size_t{16} << 20;
    struct Case {
        const char* name;
        std::string content;
        size_t zeilen;
    } cases[] = {
        {"LF", std::string(size, '\n'), 0},
        {"CR LF", [&] {
             std::string s;
             for (size_t i = 0; i < size / 2; ++i) s += "\r\n";
             return s;
         }(),
         0},
        {"NUL", std::string(size, '\0'), 0},
        {"one line, then blank", "a\n" + std::string(size, '\n'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Split s;
        formats::LineSplitter splitter(s.zeilen, false, c.content.size());
        for (size_t i = 0; i < c.content.size(); i += size_t{1} << 20)
            splitter.Feed(std::string_view(c.content).substr(i, size_t{1} << 20));
        splitter.Finish();
        EXPECT_EQ(s.zeilen.size(), c.zeilen);
        EXPECT_LE(s.zeilen.capacity(), 64u);
    }
    // A file of real lines still gets a list that fits it.
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "1;2;3;4;5\r\n";
    Split s;
    formats::LineSplitter splitter(s.zeilen, false, lines.size());
    splitter.Feed(lines);
    splitter.Finish();
    EXPECT_EQ(s.zeilen.size(), 100000u);
    EXPECT_LE(s.zeilen.capacity(), 2 * s.zeilen.size());
}

// Text lines are reserved for at the pace of the file's start and of its end: never for many
// more lines than the file holds, whichever way the lines' length changes along it; and the
// list keeps no more room than an eighth.
TEST(LineSplitter, ReservesForAboutTheLinesTheFileHolds)
{
    auto lines = [](size_t n, size_t length) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += std::string(length, '7') + "\r\n";
        return s;
    };
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"uniform", lines(400000, 20)},
        {"growing", lines(100000, 14) + lines(300000, 22)},
        {"long lines, then a dense end", lines(8000, 1000) + lines(200000, 1)},
        {"short lines, then long ones", lines(100000, 3) + lines(20000, 400)},
    };
    // The largest number of lines asked for, which the reader's points are sized by too.
    struct Expected final : formats::TextLineSink {
        size_t most = 0;
        void Line(std::string_view) override {}
        void Expect(size_t lines) override { most = std::max(most, lines); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool sample : {false, true}) {
            Split s;
            Expected expected;
            formats::LineSplitter splitter(s.zeilen, false, c.content.size(), nullptr, &expected);
            if (sample) splitter.SampleEnd(std::string_view(c.content).substr(c.content.size() - (size_t{64} << 10)));
            for (size_t i = 0; i < c.content.size(); i += size_t{1} << 18)
                splitter.Feed(std::string_view(c.content).substr(i, size_t{1} << 18));
            splitter.Finish();
            const size_t n = s.zeilen.size();
            // Without the end's pace (files too small to sample) only the pace so far is known.
            if (sample) { EXPECT_LE(expected.most, n + n / 8 + 64); }
            EXPECT_LE(s.zeilen.capacity(), n + n / 8 + 64) << sample;
        }
    }
}
