// The line-per-point formats, each read from its fixture the way the document reads it.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"

using testfiles::ExpectPoints;
using testfiles::FixturePath;
using testfiles::ReadPath;

namespace {

// The result of ReadPath is dropped; a test that relies on the read has to check IsRead itself.
CMessFahrtDaten ReadFixture(const std::string& name)
{
    CMessFahrtDaten run;
    ReadPath(run, FixturePath(name));
    return run;
}

// Reads from memory, so the run has no path and no companion file is looked for.
CMessFahrtDaten ReadText(const std::string& content)
{
    CMessFahrtDaten run;
    run.ReadContent(content);
    return run;
}

}  // namespace

TEST(Format1001, TabTable)
{
    CMessFahrtDaten run = ReadFixture("f1001-pm01bs01.txt");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1001);
    // A point lists station, deviation, width, speed, limit, flag and remark. The line "1,5 /
    // 0,0000 / 3,50 / Riss" gives deviation 15 (tenths), station 0 (ten-thousandths of a km) and
    // width 350 (hundredths). The remark's last letter is the single byte DF in the point, while
    // the rewritten line holds it as two UTF-8 bytes.
    ExpectPoints(run, {
                                    {0, 15, 350, -1, -1, true, "Riss"},
                                    {1, -20, 350, -1, -1, false, ""},
                                    {2, 4, 375, -1, -1, true, "Schlagloch gro\xDF"},
                                    {3, 4, 375, -1, -1, false, ""},
                                });
    // Each header value is closed by the byte BF, so empty values show as several of them in a
    // row.
    EXPECT_EQ(run.kopfText, "12.03.2021 10:15\xBFStrassenbauamt Nordheim\xBFPruefstelle 2\xBFK. Lindner\xBFL\xBF\xBF");
    EXPECT_EQ(run.grenzwert, 0);
    EXPECT_EQ(run.vonStation, 0);
    // The end of the range lies one past the last station, which is 3.
    EXPECT_EQ(run.bisStation, 4);
    // Records are rewritten to deviation, station, width and the trimmed (unfolded) remark.
    EXPECT_EQ(run.zeilen[1], "12.03.2021\t10:15");
    // The decimal sign is not unified: this line has commas, the next one points.
    EXPECT_EQ(run.zeilen[7], "1,5\t0,0000\t3,50\tRiss");
    EXPECT_EQ(run.zeilen[8], "-2.0\t0.0001\t3.50\t");
    EXPECT_EQ(run.zeilen[9], "0.4\t0.0002\t3.75\tSchlagloch gro\xC3\x9F");
    // A line with too few fields stays as it is and makes no point.
    EXPECT_EQ(run.zeilen[10], "zu\twenige\tFelder");
}

TEST(Format1001, HeaderLabelsMustStartAtTheFirstByte)
{
    std::string content = testfiles::Slurp(FixturePath("f1001-pm01bs01.txt"));
    std::string shifted = content;
    // One blank before the label is enough for the file to be refused. The 9 is the length of
    // "Abteilung", so only the blank is added.
    shifted.replace(shifted.find("Abteilung"), 9, " Abteilung");
    CMessFahrtDaten run = ReadText(shifted);
    EXPECT_FALSE(run.IsRead());
    EXPECT_TRUE(run.messungen.empty());

    std::string noTime = content;
    // The 16 characters are date, tab and time; what remains is the date alone, and that is not
    // accepted.
    noTime.replace(noTime.find("12.03.2021\t10:15"), 16, "12.03.2021");
    EXPECT_FALSE(ReadText(noTime).IsRead());

    // The label in line 0 may stand anywhere, but must be there.
    std::string noLabel = content;
    noLabel.replace(noLabel.find("PM01BS01"), 8, "PM01BS0x");
    // Only the format is checked, since without the label the other readers get their turn.
    EXPECT_NE(ReadText(noLabel).dateiformat, 1001);
}

TEST(Format6, StrasseList)
{
    CMessFahrtDaten run = ReadFixture("f6-strasse.txt");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 6);
    EXPECT_EQ(run.strasse, "B 27 Ortsdurchfahrt Tannbach");
    // The start is kept as text, with its comma, and does not shift the stations, which begin at
    // 0.
    EXPECT_EQ(run.startKm, "12,300");
    EXPECT_EQ(run.kopfText, "");
    ExpectPoints(run, {{0, 15, 0, -1, -1, false, ""}, {1, -20, 0, -1, -1, false, ""}, {2, 4, 0, -1, -1, false, ""}});
    // Both header lines are present, but without a line of numbers the file is not read.
    EXPECT_FALSE(ReadText("Strasse: x\nStart-Km: 0\nkeine Zahlen\n").IsRead());
}

TEST(Format5, ColumnsAndCompanionRemarks)
{
    CMessFahrtDaten run = ReadFixture("f5-grenzwert.dat");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 5);
    // Limits are held in tenths, so 40 stands for 4.0 mm.
    EXPECT_EQ(run.grenzwert, 40);
    // Speed and limit may be missing: no speed is -1, no limit is the run's limit; limits truncate.
    ExpectPoints(run, {
                                    {0, 15, 0, 52.5, 40, true, "Flickstelle l\xE4ngs"},
                                    {1, -20, 0, 51.0, 35, false, ""},
                                    {2, 4, 0, -1, 40, false, ""},
                                    {3, 52, 0, 50, 40, false, ""},
                                });
    run.RangeToWholeRun();
    // Three of the four points have a speed; the one with -1 is not counted, and that single gap
    // is enough for HasSpeed to be false.
    EXPECT_EQ(run.anzahlMitGeschw, 3);
    EXPECT_FALSE(run.HasSpeed());
}

TEST(Format5, CompanionFileMissingEmptyOrBinaryIsHarmless)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "nivora-measurement-pgc";
    fs::create_directories(dir);
    const std::string dat = (dir / "lauf.dat").string();
    // The companion has the data file's name with the extension PGC and lies in the same
    // directory.
    const std::string pgc = (dir / "lauf.PGC").string();
    testfiles::WriteFile(dat, testfiles::Slurp(FixturePath("f5-grenzwert.dat")));

    std::string binary;
    // 7919 is odd, so any 256 bytes in a row hold each byte value once, NUL, CR and LF among them,
    // and the content is the same on every run.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919 + 13) & 0xFF);
    static const char kTable[] = "\ntable\n0.0000\t\0\t\xFF\t\x01\tbin\xE4r\n";
    // The explicit length keeps the NUL inside the table text, at which a plain C string would
    // end; the -1 leaves out only the closing NUL.
    binary.insert(1000, kTable, sizeof kTable - 1);
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        std::string remarkAt0;
    } cases[] = {
        {"missing", false, "", ""},
        {"empty", true, "", ""},
        {"binary", true, binary, ""},
        {"CR only, no LF", true, "table\r0.0000\ta\tb\tc\tx\r/table\r", ""},
    };
    for (const Case& c : cases) {
        // Takes away the file of the previous case, so that "missing" really finds none and no
        // case sees old bytes.
        fs::remove(pgc);
        if (c.present) testfiles::WriteFile(pgc, c.bytes);
        CMessFahrtDaten run;
        ASSERT_TRUE(ReadPath(run, dat)) << c.name;
        // The companion can only add remarks: whatever it holds, the four points remain. The check
        // also guards the index 0 used next.
        ASSERT_EQ(run.messungen.size(), 4u) << c.name;
        EXPECT_EQ(run.Kommentar(0), c.remarkAt0) << c.name;
        // A point either has a remark with text or has none; an empty one must never be stored.
        for (size_t i = 0; i < run.messungen.size(); ++i)
            EXPECT_FALSE(run.HatKommentar(i) && run.Kommentar(i).empty()) << c.name;
    }
    fs::remove_all(dir);
}

TEST(Format5, RunWithoutPathLooksForNoCompanion)
{
    CMessFahrtDaten run;
    // This is the same data as in the fixture test that finds remarks, but handed over without a
    // path.
    run.ReadContent(testfiles::Slurp(FixturePath("f5-grenzwert.dat")));
    ASSERT_TRUE(run.IsRead());
    for (size_t i = 0; i < run.messungen.size(); ++i) EXPECT_FALSE(run.HatKommentar(i));
}

TEST(Format7, FiveFieldRecordsAndHeaderText)
{
    CMessFahrtDaten run = ReadFixture("f7-fuenf-felder.txt");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 7);
    // A value too large for int stops at INT_MAX instead of wrapping. The comma in "Riss. quer "
    // has become a point, while the blank at its end stays.
    ExpectPoints(run, {
                                    {0, 15, 350, -1, -1, false, ""},
                                    {1, -20, 350, -1, -1, true, "Riss. quer "},
                                    {2, 4, 375, -1, -1, false, "x"},
                                    {3, 0, 375, -1, -1, true, ""},
                                    {4, INT_MAX, 0, -1, -1, false, "1.2.3"},
                                });
    // Header lines below index 7, trimmed, commas turned into points, joined by ", ".
    EXPECT_EQ(run.kopfText, "12.03.2021 10:15:00, Messstelle Tannbach. Fahrstreifen 1, Pr\xFC" "fer: K. Lindner");
    EXPECT_EQ(run.zeilen[1], "Messstelle Tannbach, Fahrstreifen 1");   // the lines themselves stay
    EXPECT_EQ(run.grenzwert, 0);
    EXPECT_EQ(run.bisStation, 5);
}

TEST(Format3, FourFieldRecords)
{
    CMessFahrtDaten run = ReadFixture("f3-vier-felder.txt");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 3);
    // Four-field records have no width, so it is 0.
    ExpectPoints(run, {{0, 10, 0, -1, -1, false, ""}, {1, 25, 0, -1, -1, true, "Kante"}, {2, -15, 0, -1, -1, false, ""}});
    // The second line has a ";" but only two fields, which makes it header text and not a record.
    EXPECT_EQ(run.kopfText, "01.02.2020 08:00:00, Strasse;K 12 Birkenweg, Pruefer: A. Vogt");
}

TEST(Format73, DateLineAndHeaderLimits)
{
    // A five-field line makes the file format 7 even when four-field lines are the majority.
    CMessFahrtDaten mixed = ReadText("01.02.2020 08:00:00\n0;1;0;\n0.1;2;0;\n0.2;3;3.5;0;\n");
    EXPECT_EQ(mixed.dateiformat, 7);
    EXPECT_EQ(mixed.messungen.size(), 1u);
    // Without six date values there is no list.
    EXPECT_NE(ReadText("01.02.2020 08:00\n0;1;3.5;0;\n").dateiformat, 7);
    // The title line of the five-field list is no header; line 7 and later are none either.
    CMessFahrtDaten titled = ReadText("01.02.2020 08:00:00\na\nb\nPosition;Abweichung;Breite;x\nc\nd\ne\nf\n0;1;3.5;0;\n");
    EXPECT_EQ(titled.kopfText, "01.02.2020 08:00:00, a, b, c, d, e");
    CMessFahrtDaten four = ReadText("01.02.2020 08:00:00\na\nb\nc\nd\ne\nf\n0;1;0;\n");
    EXPECT_EQ(four.dateiformat, 3);
    EXPECT_EQ(four.kopfText, "01.02.2020 08:00:00, a, b, c, d, e");
    // Trailing commas and blanks of the joined header go.
    EXPECT_EQ(ReadText("01.02.2020 08:00:00\n , \n0;1;3.5;0;\n").kopfText, "01.02.2020 08:00:00, .");
}

TEST(Format4, Rodorovide)
{
    CMessFahrtDaten run = ReadFixture("f4-rodorovide.txt");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 4);
    EXPECT_EQ(run.grenzwert, 50);   // the last limit line counts
    ExpectPoints(run, {{0, 15, 0, -1, -1, false, ""}, {1, -20, 0, -1, -1, false, ""}, {2, 4, 0, -1, -1, false, ""}});
    // The keyword is Windows-1252; its UTF-8 form is another file.
    EXPECT_NE(ReadText("RODOROVIDE: Me\xC3\x9F" "datens\xC3\xA4tze;\n0;1;\n").dateiformat, 4);
}

TEST(Format1003, DatumTableWithTitlesAndRemarkLines)
{
    CMessFahrtDaten run = ReadFixture("f1003-datum.csv");
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1003);
    // The third point has the limit 0 where the others have 40, so the limit is taken line by line
    // here.
    ExpectPoints(run, {
                                    {0, 15, 350, 52.5, 40, true, "Riss l\xC3\xA4ngs"},
                                    {1, -20, 350, 51.0, 40, true, "Schlagloch"},
                                    {2, 4, 375, 50, 0, true, "Kante"},
                                });
    EXPECT_EQ(run.zeilen[1], "Datum: 12.03.2021 10:15:00");
    // Labels and values are joined without a blank and each entry is closed by the byte BF.
    EXPECT_EQ(run.kopfText,
              "Datum: 12.03.2021 10:15:00\xBFPr\xFC" "fer:K. Lindner\xBFStrasse:L 1234 Tannbach\xBFGesamtl\xE4nge:0,3 m\xBF");
    // The run's own limit stays 0 although single points carry one.
    EXPECT_EQ(run.grenzwert, 0);
}

TEST(Format1003, ColumnsAndAcceptance)
{
    const std::string head = "Kopf\nDatum: 01.02.2020 Zeit: 08:00:00\na\nb\nc\n";
    // Default columns: deviation 1, speed 2, width 4; no remark, no limit column.
    CMessFahrtDaten plain = ReadText(head + "x\n1;2,5;30;9;1,25;x;Riss\n-2;0;0;0;0;0\n");
    ASSERT_EQ(plain.dateiformat, 1003);
    // In the first record "1" gives station 10, "2,5" deviation 25, "30" the speed and "1,25"
    // width 125. The 9 and the "Riss" stand in columns without a meaning by default and are
    // dropped.
    ExpectPoints(plain, {{10, 25, 125, 30, 0, false, ""}, {-20, 0, 0, 0, 0, false, ""}});
    // Titles in Windows-1252 and a speed title that only begins with "Geschw".
    CMessFahrtDaten titled = ReadText(head + "x\nStation;Grenze;Kommentar;Geschwindigkeit;H\xF6he;Breite\n"
                                             "1;4;Riss;30;2,5;3\n");
    // The titles move the columns: the deviation now comes from the fifth field, the limit from
    // the second ("4" gives 40), and the remark is taken.
    ExpectPoints(titled, {{10, 25, 300, 30, 40, true, "Riss"}});
    // Fewer than eight lines, no date among lines 0 to 2, or no data line: not this format.
    EXPECT_NE(ReadText("Datum: 01.02.2020 Zeit: 08:00:00\n1;1;1;1;1;1\n").dateiformat, 1003);
    EXPECT_NE(ReadText("a\nb\nc\nDatum: 01.02.2020 Zeit: 08:00:00\nd\ne\nf\n1;1;1;1;1;1\n").dateiformat, 1003);
    // Again eight lines, with the date in its place, but none of them holds values.
    EXPECT_NE(ReadText(head + "x\ny\nz\n").dateiformat, 1003);
    EXPECT_NE(ReadText("Datum: 1.2.2020\n" + head + "1;1;1;1;1;1\n").dateiformat, 1003);
}

TEST(LineEndings, CrLfLfAndCrGiveTheSameLines)
{
    std::string crlf = testfiles::Slurp(FixturePath("f7-fuenf-felder.txt"));
    // The fixture must really contain CR LF, or the comparison with the LF text would prove
    // nothing.
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    std::string lf, cr, mixedEmpty;
    // Builds the other variants from the CR LF text: CR is dropped first, then each LF is kept,
    // replaced by CR, or widened to LF, CR LF, LF.
    for (char c : crlf) {
        if (c == '\r') continue;
        lf += c;
        cr += c == '\n' ? '\r' : c;
        // Every line is followed by blank lines here, and these must vanish from zeilen for the
        // results to be equal.
        mixedEmpty += c == '\n' ? std::string("\n\r\n\n") : std::string(1, c);
    }
    CMessFahrtDaten a = ReadText(crlf), b = ReadText(lf), c = ReadText(cr), d = ReadText(mixedEmpty);
    // A fixed count keeps the comparisons from passing on empty or cut-off line lists.
    ASSERT_EQ(a.zeilen.size(), 10u);
    EXPECT_EQ(a.zeilen, b.zeilen);
    EXPECT_EQ(a.zeilen, c.zeilen);
    EXPECT_EQ(a.zeilen, d.zeilen);
    EXPECT_EQ(a.kopfText, c.kopfText);
    EXPECT_EQ(a.messungen.size(), c.messungen.size());
}

TEST(Recognition, OrderDecidesBetweenLookalikes)
{
    // Several of these texts carry marks of more than one format, so a change in the order of the
    // readers shows here as another code. The Datum table has six fields per record and thus fits
    // neither list, and the last text has a limit line but is still left to the control check.
    struct Case {
        const char* what;
        std::string content;
        int code;
    } cases[] = {
        {"PM01BS01 comes before everything", "PM01BS01\n01.02.2020 08:00\nDienststelle\nAbteilung\nPruefer\nStr.-Typ\nStr.-Nr.\n1\t0\t0\t0\t0\t3\n", 1001},
        {"Strasse before Grenzwert", "Strasse: a\nStart-Km: 0\n0 1\n", 6},
        {"Grenzwert list", "Grenzwert 4\nx\n0 1\n", 5},
        {"five fields", "01.02.2020 08:00:00\n0;1;3;0;\n", 7},
        {"four fields", "01.02.2020 08:00:00\n0;1;0;\n", 3},
        {"Datum table", "x\nDatum: 01.02.2020 Zeit: 08:00:00\na\nb\nc\nd\ne\n0;1;2;3;4;5\n", 1003},
        {"control check as fallback", "Kopf\nGrenzwert 4,0\n-10   0  +10  +20  +30\n 35 100\n", 1},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = ReadText(c.content);
        // Needed beside the code, since format 1 is also what a text gets when no reader accepts
        // it.
        EXPECT_TRUE(run.IsRead()) << c.what;
        EXPECT_EQ(run.dateiformat, c.code) << c.what;
    }
}
