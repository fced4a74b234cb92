// PM01BS02 binary records, the IMEXPORT001 exchange text and the export text between them.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/formats/Reader.h"
#include "measurement/formats/TextSplitting.h"

using testfiles::ExpectPoints;
using testfiles::Pm01bs02Record;

namespace {

// Ten lines that each try one case of the header rules: blanks at the ends of a line and before
// the "|", an empty value, a second "|" inside a value, a repeated key, an empty key and a line
// with no "|" at all. The "***" at the end opens the records.
const std::string kHeader =
    "PM01BS02 Messdatei\r\n"
    "Zeitstempel|12.03.2021 10:15\r\n"
    " Dienststelle|Amt Nordheim \r\n"
    "Abteilung | Pruefstelle 2\r\n"
    "Pruefer|\r\n"
    "Str.-Typ|L|x\r\n"
    "Str.-Typ|K\r\n"
    "|Str.-Nr.\r\n"
    "freier Text\r\n"
    "***\r\n";

// Deviation 1.5 mm, station 12.3456 km, width 3.5 m, with a remark holding UTF-8 and a blank
// behind it; the second record has a LF and a CR among its station bytes and no remark.
std::string Records()
{
    // The line-ending bytes sit inside the numbers, so a reader that searched for line ends there
    // would cut the record apart. They change the numbers too little to matter: the stations still
    // come out as 123457 and 123458, and 0.4 as 4.
    return Pm01bs02Record(1.5, 12.3456, 3.5, "Riss gro\xC3\x9F  ") +
           Pm01bs02Record(-2.0, testfiles::WithLowByte(12.3457, 0x0A), 3.5, "") +
           Pm01bs02Record(testfiles::WithLowByte(0.4, 0x0D), testfiles::WithLowByte(12.3458, 0x0A), 3.75, "Fuge; quer");
}

// The result of ReadContent is dropped because callers ask IsRead, which lets them look at refused
// runs too.
CMessFahrtDaten Read(const std::string& content, ProgrammSchalter schalter = {})
{
    CMessFahrtDaten run(nullptr, schalter);
    run.ReadContent(content);
    return run;
}

// Stations are scaled by 10000, deviations by 10 and widths by 100, so 12.3456, 1.5 and 3.5 give
// 123456, 15 and 350. The UTF-8 pair C3 9F is folded to the single byte DF, and blanks at the end
// of a remark are gone.
const std::vector<testfiles::Point> kPoints = {
    {123456, 15, 350, -1, -1, true, "Riss gro\xDF"},
    {123457, -20, 350, -1, -1, false, ""},
    {123458, 4, 375, -1, -1, true, "Fuge; quer"},
};

}  // namespace

TEST(Pm01bs02, HeaderRecordsAndClosingLine)
{
    // The text behind the closing line must leave no trace, neither as a line nor as a point.
    CMessFahrtDaten run = Read(kHeader + Records() + "***\r\nnicht mehr gelesen\r\n");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1002);
    EXPECT_FALSE(run.IsIncomplete());
    ExpectPoints(run, kPoints);
    // Lines are trimmed before the split at "|"; blanks beside the "|" stay part of key and value.
    EXPECT_EQ(run.kopfText, "12.03.2021 10:15\xBF" "Amt Nordheim\xBF\xBF\xBFK\xBF\xBF");
    // The header names no limit, so it stays 0.
    EXPECT_EQ(run.grenzwert, 0);
    // Ten header lines, three records and the closing line.
    ASSERT_EQ(run.zeilen.size(), 14u);
    EXPECT_EQ(run.zeilen[2], "Dienststelle|Amt Nordheim");
    EXPECT_EQ(run.zeilen[9], "***");
    // Each record is also kept as text, with two decimals for deviation and width and four for the
    // station.
    EXPECT_EQ(run.zeilen[10], "1.50 12.3456 3.50 Riss gro\xDF");
    // The blank before the remark stays even when there is no remark.
    EXPECT_EQ(run.zeilen[11], "-2.00 12.3457 3.50 ");
    // The closing line keeps its CR LF, unlike the "***" at index 9 that ends the header.
    EXPECT_EQ(run.zeilen[13], "***\r\n");
    // The range is left to the document.
    EXPECT_EQ(run.vonStation, 0);
    EXPECT_EQ(run.bisStation, 0);
    // Without the Austrian switch only header lines and the two "***" lines are prepared.
    std::vector<std::string> exportLines = {"PM01BS02 Messdatei", "Zeitstempel_S_12.03.2021 10:15",
                                            "Dienststelle_S_Amt Nordheim", "Abteilung _S_ Pruefstelle 2",
                                            "Pruefer_S_", "Str.-Typ_S_L_S_x", "Str.-Typ_S_K", "_S_Str.-Nr.",
                                            "freier Text", "***", "***"};
    // "_S_" marks the place of a separator and replaces every "|", hence twice in the first
    // Str.-Typ line. The records are missing, which leaves 10 + 1 entries, and the closing line
    // stands here without its CR LF.
    EXPECT_EQ(run.exportZeilen, exportLines);
}

TEST(Pm01bs02, MissingClosingLineOrCutRecordIsIncomplete)
{
    std::string full = kHeader + Records();
    // None of these contents has a closing line, so each run counts as read but incomplete; what
    // varies is the last record. 30 bytes end inside the 40 number bytes and give no point, while
    // 43 bytes hold all the numbers and the whole remark, which makes a fourth point.
    struct Case {
        const char* what;
        std::string content;
        size_t points;
    } cases[] = {
        {"no closing line", full, 3},
        {"cut inside the number bytes", full + Pm01bs02Record(1, 12.4, 3, "x").substr(0, 30), 3},
        // The CR LF appended behind the content completes a record that has its 40 number bytes.
        {"cut in the remark", full + Pm01bs02Record(1, 12.4, 3, "xyz").substr(0, 43), 4},
        {"cut before the CR LF of the last record", full.substr(0, full.size() - 2), 3},
        {"last record ends with LF only", full.substr(0, full.size() - 2) + "\n", 3},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = Read(c.content);
        ASSERT_TRUE(run.IsRead()) << c.what;
        EXPECT_TRUE(run.IsIncomplete()) << c.what;
        EXPECT_EQ(run.messungen.size(), c.points) << c.what;
    }
}

// Binary records are read as they are split; that must leave what splitting first and
// reading the lines then leaves, for contents of every kind.
TEST(Pm01bs02, ReadWhileSplitEqualsReadAfterSplitting)
{
    // The fixed seed makes the contents the same in each test run.
    testfiles::Rng rng{31};
    // Signed zeros, numbers far outside the int range, the smallest positive double and values at
    // the edges of scaling: 214748.3647 times 10000 is just INT_MAX, and 0.00005 times 10000 is
    // 0.5, halfway between two stations.
    const double kValues[] = {0.0, -0.0, 1.5, -2.25, 1e300, -1e300, 5e-324, 2147483647.5, 214748.3647, 0.00005, 12.3456};
    auto value = [&] { return kValues[rng() % (sizeof kValues / sizeof kValues[0])]; };
    const std::string kRemarks[] = {"", "", "Riss", "  Fuge; quer  ", "gro\xC3\x9F", "\t", "***"};
    std::vector<std::string> contents = {kHeader + Records() + "***\r\nRest\r\n", kHeader, "PM01BS02", ""};
    for (int c = 0; c < 60; ++c) {
        std::string content = rng() % 2 ? kHeader : "PM01BS02\r\n";
        if (rng() % 3 == 0) content += "Zeitstempel|" + std::string(rng() % 3000, 'z') + "\r\n";   // maybe overlong
        if (rng() % 5 != 0) content += "***\r\n";
        const int records = static_cast<int>(rng() % 200);
        for (int i = 0; i < records; ++i) {
            // About one station in four gets a LF byte inside its number.
            std::string r = Pm01bs02Record(value(), testfiles::WithLowByte(value(), rng() % 4 ? 0x41 : 0x0A), value(),
                                           kRemarks[rng() % 7]);
            // Three bytes are overwritten, not inserted, so the record keeps its length.
            if (rng() % 40 == 0) r = "***" + r.substr(3);   // a record that starts like the closing line
            content += r;
        }
        if (rng() % 2) content += "***\r\nnicht mehr\r\n";
        // The cut may fall anywhere, from empty to full length. The + 1 allows the full length and
        // keeps the divisor above 0.
        if (rng() % 4 == 0) content.resize(rng() % (content.size() + 1));
        contents.push_back(content);
    }
    // Both settings are needed because the switch decides whether record lines enter exportZeilen.
    for (bool austrian : {false, true}) {
        ProgrammSchalter s;
        s.oesterreichModus = austrian;
        for (const std::string& content : contents) {
            CMessFahrtDaten streamed = Read(content, s);

            // The reference run takes the two steps apart: the splitter first fills after.zeilen
            // from the whole content, and only then does the reader work on the finished lines.
            // Finish has to come before the reader, as it returns the line at which splitting
            // stopped.
            CMessFahrtDaten after(nullptr, s);
            formats::LineSplitter split(after.zeilen, false, content.size());
            split.Feed(content);
            after.abgebrochenBeiZeile = split.Finish();
            // Some contents, such as the empty one, are not split as binary records. This reader
            // is not meant for them, so there is nothing to compare.
            if (split.Way() != formats::Splitting::BinaryRecords) continue;
            const bool read = formats::ReadPm01bs02(after);

            ASSERT_EQ(streamed.IsRead(), read);
            ASSERT_EQ(streamed.zeilen, after.zeilen);
            ASSERT_EQ(streamed.abgebrochenBeiZeile, after.abgebrochenBeiZeile);
            ASSERT_EQ(streamed.exportZeilen, after.exportZeilen);
            ASSERT_EQ(streamed.kopfText, after.kopfText);
            ASSERT_EQ(streamed.IsIncomplete(), after.IsIncomplete());
            ASSERT_EQ(streamed.grenzwert, after.grenzwert);
            // The sizes must agree before the loop, which indexes both runs with the same i.
            ASSERT_EQ(streamed.messungen.size(), after.messungen.size());
            for (size_t i = 0; i < after.messungen.size(); ++i) {
                const MESSUNG& a = streamed.messungen[i];
                const MESSUNG& b = after.messungen[i];
                ASSERT_EQ(a.station, b.station);
                ASSERT_EQ(a.wert, b.wert);
                ASSERT_EQ(a.breite, b.breite);
                // The flag is compared apart from the text, because a point can be marked as
                // having a remark whose text is empty.
                ASSERT_EQ(streamed.HatKommentar(i), after.HatKommentar(i));
                ASSERT_EQ(streamed.Kommentar(i), after.Kommentar(i));
            }
        }
    }
}

TEST(Pm01bs02, WithoutRecordsRefused)
{
    // A header alone is not a run, with or without the closing line.
    EXPECT_FALSE(Read(kHeader + "***\r\n").IsRead());
    EXPECT_FALSE(Read(kHeader).IsRead());
    EXPECT_FALSE(Read("PM01BS02").IsRead());
    // The refused binary file ends with code 0, not with 1 as empty content does.
    EXPECT_EQ(Read("PM01BS02").dateiformat, 0);
}

TEST(Pm01bs02, AustrianSwitchPreparesRecordLines)
{
    ProgrammSchalter s;
    s.oesterreichModus = true;
    CMessFahrtDaten run = Read(kHeader + Records() + "***\r\n", s);
    ASSERT_TRUE(run.IsRead());
    ASSERT_EQ(run.exportZeilen.size(), 14u);
    // "_D_" holds the place of the decimal mark and "_S_" that of the separator, so both can be
    // chosen when the text is written. Numbers get six decimals, and the remark keeps its UTF-8
    // bytes although the point holds the folded form.
    EXPECT_EQ(run.exportZeilen[10], "1_D_500000_S_12_D_345600_S_3_D_500000_S_Riss gro\xC3\x9F");
    EXPECT_EQ(run.exportZeilen[11], "-2_D_000000_S_12_D_345700_S_3_D_500000_S_");
    // The 27 bytes are the whole first line including its CR LF.
    EXPECT_EQ(run.ExportText(true, ";").substr(0, 27), "IMEXPORT001 FELDTRENNER=;\r\n");
    std::string text = run.ExportText(true, ";");
    EXPECT_NE(text.find("\r\n1,500000;12,345600;3,500000;Riss gro\xC3\x9F\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nZeitstempel;12.03.2021 10:15\r\n"), std::string::npos);
    EXPECT_EQ(text.find("PM01BS02"), std::string::npos);   // the first entry is left out
}

TEST(ExportText, SeparatorAndDecimalMark)
{
    CMessFahrtDaten run;
    // ExportText works from exportZeilen alone, so the test can fill it without reading a file.
    // The first entry is dropped in favour of the IMEXPORT001 line.
    run.exportZeilen = {"erste Zeile", "Pruefer_S_X", "***", "1_D_500000_S_12_D_345600_S_3_D_500000_S_Riss", "***"};
    // A tab is spelled out as TABULATOR in the first line but written as a real tab between the
    // fields. With false the decimal mark is a point.
    EXPECT_EQ(run.ExportText(false, "\t"),
              "IMEXPORT001 FELDTRENNER=TABULATOR\r\nPruefer\tX\r\n***\r\n1.500000\t12.345600\t3.500000\tRiss\r\n***\r\n");
    // A separator may be longer than one character and is repeated in full.
    EXPECT_EQ(run.ExportText(true, "; "),
              "IMEXPORT001 FELDTRENNER=; \r\nPruefer; X\r\n***\r\n1,500000; 12,345600; 3,500000; Riss\r\n***\r\n");
    CMessFahrtDaten none;
    // Without prepared lines the first line still comes out.
    EXPECT_EQ(none.ExportText(true, ";"), "IMEXPORT001 FELDTRENNER=;\r\n");
}

TEST(Imexport, ReadOnlyWithTheSwitch)
{
    std::string text = testfiles::Slurp(testfiles::FixturePath("f1002-imexport001.exp"));
    ProgrammSchalter on;
    on.exportVerfuegbar = true;
    CMessFahrtDaten run = Read(text, on);
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1002);
    EXPECT_FALSE(run.IsIncomplete());
    // The separator inside a remark survives; remarks are taken unfolded.
    ExpectPoints(run, {
                                    {123456, 15, 350, -1, -1, true, "Riss; gro\xC3\x9F"},
                                    {123457, -20, 350, -1, -1, false, ""},
                                    {123458, 20, 0, -1, -1, false, ""},   // missing fields read as 0
                                });
    // "key;value" lines give no field; only "|" separates key and value.
    EXPECT_EQ(run.kopfText, "12.03.2021 10:15\xBF\xBF\xBF\xBF\xBF\xBF");
    EXPECT_EQ(run.vonStation, 123456);
    // The end lies one past the last station: 123458 + 1. Unlike the binary reader, this one sets
    // the range itself.
    EXPECT_EQ(run.bisStation, 123459);
    EXPECT_EQ(run.exportZeilen[0], "IMEXPORT001 FELDTRENNER=;");
    EXPECT_EQ(run.exportZeilen[5], "1_D_500000_S_12_D_345600_S_3_D_500000_S_Riss; gro\xC3\x9F");

    EXPECT_FALSE(Read(text).IsRead());   // switch off: a text file that no reader takes
}

TEST(Imexport, RefusedWithoutSeparatorRecordsOrClosingLine)
{
    ProgrammSchalter on;
    on.exportVerfuegbar = true;
    const std::string rec = "1,5;12,3456;3,5;x\r\n";
    // read and points are checked apart, since a refused run may still hold points.
    struct Case {
        const char* what;
        std::string content;
        bool read;
        size_t points;
    } cases[] = {
        {"complete", "IMEXPORT001 FELDTRENNER=;\r\n***\r\n" + rec + "***\r\n", true, 1},
        {"TABULATOR", "IMEXPORT001 FELDTRENNER=TABULATOR\r\n***\r\n1.5\t12.3456\t3.5\tx\r\n***\r\n", true, 1},
        {"empty separator", "IMEXPORT001 FELDTRENNER=\r\n***\r\n" + rec + "***\r\n", false, 0},
        {"no separator", "IMEXPORT001\r\n***\r\n" + rec + "***\r\n", false, 0},
        {"LF only", "IMEXPORT001 FELDTRENNER=;\n***\n" + rec + "***\n", false, 0},
        {"no records", "IMEXPORT001 FELDTRENNER=;\r\n***\r\n***\r\n", false, 0},
        // The points read so far stay in the refused run.
        {"no closing line", "IMEXPORT001 FELDTRENNER=;\r\n***\r\n" + rec + rec, false, 2},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = Read(c.content, on);
        EXPECT_EQ(run.IsRead(), c.read) << c.what;
        EXPECT_EQ(run.messungen.size(), c.points) << c.what;
        // Without its closing line an exchange file is refused rather than marked incomplete, so
        // the flag stays false in every case.
        EXPECT_FALSE(run.IsIncomplete()) << c.what;
    }
}

TEST(Imexport, RoundTripThroughExportText)
{
    // Both switches are needed: oesterreichModus puts the records into the export text, and
    // exportVerfuegbar lets that text be recognised when it is read again.
    ProgrammSchalter s;
    s.oesterreichModus = true;
    s.exportVerfuegbar = true;
    CMessFahrtDaten source = Read(kHeader + Records() + "***\r\n", s);
    ASSERT_TRUE(source.IsRead());
    for (const char* sep : {";", "\t", "#", ", "}) {
        for (bool komma : {true, false}) {
            // A separator with a comma in it is tried only with the decimal point, which leaves
            // seven of the eight pairs.
            if (komma && std::string(sep).find(',') != std::string::npos) continue;
            CMessFahrtDaten again = Read(source.ExportText(komma, sep), s);
            ASSERT_TRUE(again.IsRead()) << sep << komma;
            ASSERT_EQ(again.messungen.size(), source.messungen.size());
            for (size_t i = 0; i < source.messungen.size(); ++i) {
                // The integers must come back exactly: six decimals in the text are more than the
                // four a station needs.
                EXPECT_EQ(again.messungen[i].station, source.messungen[i].station) << sep << i;
                EXPECT_EQ(again.messungen[i].wert, source.messungen[i].wert) << sep << i;
                EXPECT_EQ(again.messungen[i].breite, source.messungen[i].breite) << sep << i;
            }
            // Remarks come back as they were read from the binary file, before folding.
            EXPECT_EQ(again.Kommentar(0), "Riss gro\xC3\x9F") << sep;
            // This remark contains ";", so with that separator only the first three may split the
            // line.
            EXPECT_EQ(again.Kommentar(2), "Fuge; quer") << sep;
        }
    }
}
