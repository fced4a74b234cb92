// Reading a file without keeping its lines: the run comes out as with its lines, only that
// zeilen counts them; a line that was not kept cannot be read by mistake.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/formats/Reader.h"

using testfiles::FixturePath;
using testfiles::Pm01bs02Record;

namespace {

// Copies the lines that are still held. The bound is Gehalten(), not size(), because indexing a
// line that was only counted throws.
std::vector<std::string> Held(const CZeilenListe& z)
{
    std::vector<std::string> v;
    for (std::size_t i = 0; i < z.Gehalten(); ++i) v.emplace_back(z[i]);
    return v;
}

// Everything of a read run but its lines' texts.
void ExpectSameRun(const CMessFahrtDaten& off, const CMessFahrtDaten& on, const std::string& what)
{
    EXPECT_EQ(off.gelesen, on.gelesen) << what;
    EXPECT_EQ(off.dateiformat, on.dateiformat) << what;
    EXPECT_EQ(off.unvollstaendig, on.unvollstaendig) << what;
    EXPECT_EQ(off.abgebrochenBeiZeile, on.abgebrochenBeiZeile) << what;
    // size() includes lines that were only counted, so it must agree even when off holds none.
    EXPECT_EQ(off.zeilen.size(), on.zeilen.size()) << what;
    EXPECT_EQ(off.kopfText, on.kopfText) << what;
    EXPECT_EQ(off.messungNr + off.datum + off.dienststelle + off.abteilung + off.pruefer + off.strTyp + off.strNr,
              on.messungNr + on.datum + on.dienststelle + on.abteilung + on.pruefer + on.strTyp + on.strNr)
        << what;
    EXPECT_EQ(off.strasse + "|" + off.startKm, on.strasse + "|" + on.startKm) << what;
    EXPECT_EQ(off.grenzwert, on.grenzwert) << what;
    EXPECT_EQ(off.vonStation, on.vonStation) << what;
    EXPECT_EQ(off.bisStation, on.bisStation) << what;
    EXPECT_EQ(off.exportZeilen, on.exportZeilen) << what;
    EXPECT_EQ(off.begleitDateien, on.begleitDateien) << what;
    // The loop below indexes both lists by the size of one, so unequal sizes must end the helper
    // here. ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(off.messungen.size(), on.messungen.size()) << what;
    for (std::size_t i = 0; i < on.messungen.size(); ++i) {
        const MESSUNG& a = off.messungen[i];
        const MESSUNG& b = on.messungen[i];
        // Values are compared without a tolerance: the same text must give the same numbers
        // whichever way it was read. Remarks are asked of the run by the index of the point.
        const bool same = a.station == b.station && a.wert == b.wert && a.breite == b.breite &&
                          a.geschw == b.geschw && a.grenzwert == b.grenzwert &&
                          off.HatKommentar(i) == on.HatKommentar(i) && off.Kommentar(i) == on.Kommentar(i);
        ASSERT_TRUE(same) << what << ", point " << i;
    }
}

// The ways into a run. Path takes a file name, while Stream and Content take the text itself,
// which is why one string parameter of Read serves for both meanings.
enum class Weg { Path, Stream, Content };

bool Read(CMessFahrtDaten& run, Weg weg, const std::string& pathOrContent)
{
    switch (weg) {
    case Weg::Path: return testfiles::ReadPath(run, pathOrContent);
    case Weg::Stream: {
        std::istringstream in(pathOrContent);
        return run.ReadFile(in);
    }
    case Weg::Content: return run.ReadContent(pathOrContent);
    }
    return false;
}

// Reads with and without lines and compares; the run without lines holds none afterwards.
void ExpectSameWithoutLines(Weg weg, const std::string& input, const std::string& what,
                            const ProgrammSchalter& schalter = kProgrammSchalter)
{
    CMessFahrtDaten on(nullptr, schalter);
    CMessFahrtDaten off(nullptr, schalter);
    // The only difference between the two runs. It must be set before reading, since the reading
    // itself decides which lines to hold.
    off.zeilenBehalten = false;
    const bool a = Read(on, weg, input);
    const bool b = Read(off, weg, input);
    // Only agreement is asked for, not success, so a file that both runs refuse passes as well.
    EXPECT_EQ(a, b) << what;
    ExpectSameRun(off, on, what);
    EXPECT_EQ(off.zeilen.Gehalten(), 0u) << what;
    ASSERT_TRUE(on.zeilen.AlleGehalten()) << what;
    if (!off.zeilen.empty()) {
        EXPECT_THROW((void)off.zeilen[0], std::logic_error) << what;
        EXPECT_THROW((void)off.FileText(), std::logic_error) << what;
    }
}

std::string FiveFieldList(int records, const char* end, const std::string& header = "")
{
    std::string s = "01.02.2020 08:00:00";
    s += end;
    s += header;
    for (int i = 0; i < records; ++i) {
        // Record 13 comes out as "1.3;3,23;3,5;0;": a station with a point, then values with a
        // comma. Each 500th record, starting with the first, has the flag 1 and a remark that
        // itself contains a comma.
        s += std::to_string(i / 10) + "." + std::to_string(i % 10) + ";" + std::to_string(i % 7 - 3) + ",2" +
             std::to_string(i % 10) + ";3,5;" + (i % 500 == 0 ? "1;Riss, quer" : "0;") + end;
    }
    return s;
}

// A date line, then usual records with every other kind of line between them: numbers the
// usual form does not take, control bytes, remarks with ";", TAB or high bytes, blank lines,
// overlong lines that are not the last... Repeated, so that pieces and steps cut them.
std::string Shapes(int fields, bool overlongAtTheEnd = true)
{
    // The additional field of the five-field form. It is empty for four fields, so the same odd
    // lines serve both formats.
    const std::string w = fields == 5 ? "3.50;" : "";
    // Some literals are split because a hex escape would swallow following letters such as "da" of
    // "danach". The line with the zero byte is given its length, as a string built from the bare
    // literal would end at that byte.
    const std::vector<std::string> odd = {
        "1,5;2,25;" + w + "0;Komma\r\n",
        "+1.5;2;" + w + "0;\n",
        "1e1;-2.5e-1;" + w + "1;Exponent\n",
        "1234567890123456;2;" + w + "0;\n",
        "  12.5;3;" + w + "0;\n",
        "12.;.5;" + w + "0;\n",
        "-;1;" + w + "0;\n",
        "12.5;3;" + w + "1;Bemerkung; mit; Semikolon\n",
        "12.5;3;" + w + "1;Tab\tim Text\n",
        "12.5;3;" + w + "1;Gr\xFC\xDF" "e \xBF\n",
        "12.5;3;" + w + "1;Steuer\x01zeichen\n",
        "12\x02.5;3;" + w + "0;\n",
        std::string("12.5;3;") + w + "0;" + std::string(140, 'x') + "\x03" "danach\n",
        "\r\r\n\n",
        std::string("\x00\x1A", 2) + "\n",
        "12.5;3;" + w + "\n",
        "12.5;3;" + w + "1\n",
        "Zwischenzeile ohne Feld\n",
        "12.5;3;" + w + "0;" + std::string(2100, 'y') + "\n",
    };
    std::string s = "01.02.2020 08:00:00\r\n";
    // The overlong line, last in the list, appears at most once, behind the last records; earlier
    // it would keep the rest from being read. With overlongAtTheEnd false it is left out, so that
    // a caller can append more text that is still read.
    for (int round = 0; round < 16; ++round) {
        for (size_t k = 0; k < odd.size(); ++k) {
            // The overlong line ends the file's reading.
            if (k + 1 == odd.size() && (round + 1 < 16 || !overlongAtTheEnd)) continue;
            // The number of records grows by one per round, which moves the odd lines against any
            // fixed piece size. Line ends are mixed on purpose. With five fields, round 2 and i =
            // 13 give "2013.3;1.13;3.50;0;" and CR LF.
            for (int i = 0; i < 300 + round; ++i)
                s += std::to_string(round * 1000 + i) + "." + std::to_string(i % 10) + ";" + std::to_string(i % 5 - 2) +
                     "." + std::to_string(i % 100) + ";" + w + (i % 97 ? "0;" : "1;Riss, quer") + (i % 3 ? "\r\n" : "\n");
            s += odd[k];
        }
    }
    return s;
}

}  // namespace

TEST(ZeilenListe, CountsTheLinesItDoesNotKeep)
{
    CZeilenListe z;
    z.push_back("eins");
    z.push_back("zwei");
    // From here on new lines are only counted. The two held before stay readable under their old
    // indexes, so the held lines are the front part of the list.
    z.NurZaehlen();
    z.push_back("drei");
    z.push_back(std::string(5000, 'x'));
    EXPECT_EQ(z.size(), 4u);
    EXPECT_EQ(z.Gehalten(), 2u);
    EXPECT_FALSE(z.AlleGehalten());
    EXPECT_EQ(z[1], "zwei");
    EXPECT_EQ(z.front(), "eins");
    // Index 2 is below size() but its text was not kept. Access has to throw, as do the calls
    // below that need the last line, all lines or a line to replace.
    EXPECT_THROW((void)z[2], std::logic_error);
    EXPECT_THROW((void)z.back(), std::logic_error);
    EXPECT_THROW((void)z.ToStrings(), std::logic_error);
    EXPECT_THROW(z.Replace(3, "y"), std::logic_error);
    EXPECT_GE(z.capacity(), z.size());

    // A copy keeps and counts the same; equality looks at both.
    CZeilenListe copy(z);
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(Held(copy), (std::vector<std::string>{"eins", "zwei"}));
    EXPECT_TRUE(copy == z);
    // The counts now differ, 5 against 4, which is enough to make the lists unequal.
    copy.push_back("fuenf");
    EXPECT_FALSE(copy == z);

    // Drops the held texts but not the count, so z[0], readable until now, throws, and the next
    // push_back goes on from 4 to 5.
    z.Verwerfen();
    EXPECT_EQ(z.size(), 4u);
    EXPECT_EQ(z.Gehalten(), 0u);
    EXPECT_THROW((void)z[0], std::logic_error);
    z.push_back("sechs");
    EXPECT_EQ(z.size(), 5u);

    // clear() makes it a list that keeps its lines again.
    z.clear();
    EXPECT_TRUE(z.empty());
    z.push_back("sieben");
    EXPECT_EQ(z.ToStrings(), std::vector<std::string>{"sieben"});
    EXPECT_TRUE(z.AlleGehalten());
}

TEST(ZeilenBehalten, EveryFixtureAndExampleReadsTheSameWithoutLines)
{
    std::vector<std::string> files;
    // Both macros must be string literals, as the first is joined to the folder name by the
    // preprocessor's literal concatenation.
    for (const char* dir : {NIVORA_FIXTURES "/measurement", NIVORA_EXAMPLES})
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".zi4" || ext == ".PGC" || ext == ".md") continue;
            files.push_back(e.path().string());
        }
    // Guards against passing without having tested much, for example when a directory exists but
    // is nearly empty.
    ASSERT_GE(files.size(), 20u);
    ProgrammSchalter alle;
    // The second reading of each file has these switches on, so that reading which depends on them
    // is compared too.
    alle.exportVerfuegbar = alle.korrekturwertVerfuegbar = alle.oesterreichModus = true;
    for (const std::string& f : files) {
        ExpectSameWithoutLines(Weg::Path, f, f);
        ExpectSameWithoutLines(Weg::Path, f, f + " (switches on)", alle);
    }
}

TEST(ZeilenBehalten, GeneratedFilesReadTheSameWithoutLines)
{
    std::string pm = "PM01BS02\r\nDienststelle|Amt\r\n***\r\n";
    for (int i = 0; i < 3000; ++i) pm += Pm01bs02Record(i % 9 - 4.25, i / 10000.0, 3.5, i % 700 ? "" : "Fuge");
    // Taken before the closing "***" is added, to have the same records in a file that breaks off
    // without it.
    const std::string pmOhneEnde = pm;
    pm += "***\r\nRest\r\n";
    const std::string lang(2100, 'a');

    // Records of format 3 have four fields, those of format 7 five, the last one possibly empty:
    // "1;2;1;x" against "2;3;3;0;". A file that starts with four fields and goes on with five is
    // expected as format 7.
    struct Case {
        const char* what;
        std::string content;
        int code;   // what the file reads as; 0: refused, or whatever the control check makes of it
    } cases[] = {
        {"format 7, CR LF, large enough to be paced", FiveFieldList(40000, "\r\n"), 7},
        {"format 7, CR only", FiveFieldList(300, "\r"), 7},
        {"format 7, header lines and the exclusion line", FiveFieldList(50, "\n", "Ort, Datum\nPosition;Abweichung;Breite;x;y\nPruefer X\n"), 7},
        {"format 7, the header lines behind the first records",
         "01.02.2020 08:00:00\n1;2;3;0;\nKopf eins\n2;3;3;0;\nKopf zwei\n3;4;3;0;\nKopf drei\nKopf vier\n4;1;3;1;Riss\nKein Kopf\n", 7},
        {"format 3 turning into format 7", "01.02.2020 08:00:00\n0;1;0;\n1;2;1;x\n2;3;3;0;\n3;4;3;1;Riss\n", 7},
        {"format 3", "01.02.2020 08:00:00\nKopf\n0;1;0;\n1;2,5;1;x\n", 3},
        {"format 7 cut by an overlong line", FiveFieldList(20, "\n") + lang + "\n1;2;3;0;\n", 7},
        {"an overlong line among the header lines", "01.02.2020 08:00:00\nKopf\n" + lang + "\n1;2;3;0;\n", 0},
        {"date line without records, a Datum table after it",
         "01.02.2020 08:00:00\nDatum: 01.02.2020 Zeit: 08:00:00\nStation;H\xC3\xB6he;Geschw\na\nb\nc\nd\n0;1;2;3;4;5\n1;2;3;4;5;6\n", 1003},
        {"date line without records: the control check decides", "01.02.2020 08:00:00\nKopf\nnichts\n", 0},
        {"PM01BS01 on a date line: format 7 read after the splitting", "01.02.2020 08:00:00 PM01BS01\n1;2;3;0;\n", 7},
        {"not a date line first", "Strasse: a\nStart-Km: 0\n0 1\n0,1 2\n", 6},
        {"Grenzwert list", "Grenzwert 4\nx\n0 1 50 6\n0.001 2\n", 5},
        {"format 7, lines of every shape among usual records", Shapes(5), 7},
        {"format 3, lines of every shape, then five fields", Shapes(4, false) + "7;1;3;0;\n" + Shapes(5), 7},
        {"format 3, lines of every shape", Shapes(4), 3},
        {"PM01BS02", pm, 1002},
        {"PM01BS02 without its closing line", pmOhneEnde, 1002},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        if (c.code == 7 || c.code == 3) {
            // The lines and points of the reading as it splits, with lines and without, against
            // splitting alone and the reader that walks the lines afterwards.
            CMessFahrtDaten split, on;
            // The splitter fills split.zeilen while it is fed. Finish must come before the reader
            // below, which walks those lines, and its result says where an overlong line ended the
            // reading.
            formats::LineSplitter splitter(split.zeilen, false, c.content.size());
            splitter.Feed(c.content);
            split.abgebrochenBeiZeile = splitter.Finish();
            ASSERT_TRUE(c.code == 7 ? formats::ReadFiveFieldList(split) : formats::ReadFourFieldList(split)) << c.what;
            split.gelesen = true;   // as the caller of a reader sets them
            split.dateiformat = c.code;
            on.ReadContent(c.content);
            EXPECT_TRUE(on.zeilen == split.zeilen) << c.what;
            // Both runs hold their lines here; on takes the place of the run under test and split
            // is the reference.
            ExpectSameRun(on, split, c.what);
        }
        for (Weg weg : {Weg::Content, Weg::Stream}) {
            ExpectSameWithoutLines(weg, c.content, c.what);
            if (c.code == 0) continue;
            // The comparison above would also pass if both ways agreed on a wrong format, so a run
            // without lines is checked once more against the expected code.
            CMessFahrtDaten off;
            off.zeilenBehalten = false;
            EXPECT_TRUE(Read(off, weg, c.content)) << c.what;
            EXPECT_EQ(off.dateiformat, c.code) << c.what;
        }
    }
}

TEST(ZeilenBehalten, FormatsSevenAndThreeKeepOnlyTheirHeaderLinesWhileReading)
{
    // Lines kept at the end of the splitting, before they are dropped: seen through a splitter
    // and the reader of formats 7 and 3 on a list of its own.
    const std::string content = FiveFieldList(5000, "\n", "Kopf\n");
    CMessFahrtDaten run;
    run.zeilenBehalten = false;
    // Receives the lines through the pointer given to the splitter, so it must be declared first
    // and outlive it.
    formats::SemicolonListLines lists(run);
    formats::LineSplitter split(run.zeilen, false, content.size(), nullptr, &lists, false);
    split.Feed(content);
    split.Finish();
    // The date line, the line "Kopf" and 5000 records.
    EXPECT_EQ(run.zeilen.size(), 5002u);
    EXPECT_EQ(run.zeilen.Gehalten(), 7u);   // line 0 and the six after it, which may be header lines
    // Called after the splitter's Finish, when the last line has been handed over. It returns the
    // format recognised; the header text and the points are checked only then.
    EXPECT_EQ(lists.Finish(), 7);
    // Of the seven held lines only the first two are header lines. The five records held with them
    // must not get into the text.
    EXPECT_EQ(run.kopfText, "01.02.2020 08:00:00, Kopf");
    EXPECT_EQ(run.messungen.size(), 5000u);
}
