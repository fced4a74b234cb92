// nivora-cli export: the CSV read back as a spreadsheet program would, here with Python's
// csv module: byte-order mark, separators, decimal signs, remarks with separators, quotes,
// line breaks and Windows-1252 characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <fstream>

#include "CliRun.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {


// A run of 20 m in two sections with three exceedances whose remarks are hard for a CSV.
std::string Messung(const Ordner& dir)
{
    // Writes the run and, beside it, its processing state under the same name plus ".zi4"; only
    // the path of the run is returned.
    const std::string path = dir / "bemerkungen.txt";
    {
        std::ofstream m(path, std::ios::binary);
        m << "14.05.2024 09:32:10\r\nMessstelle: Test\r\nPosition;Abweichung;Breite;Bemerkung\r\n";
        // Station digits come from integers, so no rounding enters: i = 30 gives "3.0". The loop
        // includes 200 and thus writes 201 points up to 20.0 m, and only the one at 3.0 m has a
        // remark.
        for (int i = 0; i <= 200; ++i) m << i / 10 << "." << i % 10 << ";0.4;3.50;" << (i == 30 ? "1;Gully \"rund\"" : "0;") << "\r\n";
    }
    const std::string zi4 = path + ".zi4";
    {
        std::ofstream z(zi4, std::ios::binary);
        // Positions count points of 0.1 m: the second section starts at 100, exported as 0,0100
        // km, and its width 325 becomes 3,25. The first exceedance, 10;51;1, comes out as 0,0010
        // km, 5,1 mm and p 1; a speed of -1.0 gives an empty cell. The remarks are Windows-1252,
        // where \x80 is the euro sign and \x84 and \x93 are quotation marks. Decimal commas and
        // points are mixed on purpose of the reading: 2,00 and 3.00 are both prices.
        z << "MANUVONBIS=0;200\r\n"
             "ABSCHNITTE=[0|350|40|10|1.5|2,00|1|Asphalt|||][100|325|40|10|1.0|3.00|1|Pflaster \xE4\xDF|||]\r\n"
             "UEBERSCHREITUNGSDATEN_1=[10;51;1;0;0;1;;47.5;;][50;62;2;0;0;1;;-1.0;;][150;55;3;0;0;0;;30.0;;]\r\n"
             "UEBERSCHREITUNGSDATEN_4=[10\xBFRiss; quer \"5 mm\"{{CRLF}}Foto 17\xBF" "1]"
             "[50\xBFStra\xDF" "e \x80 \x84" "Deckel\x93\xBF" "0][150\xBFGully, Schacht\xBF" "1]\r\n";
    }
    // The kennung is computed over the finished file, so the block above has to close its stream
    // first. Only the first line of the output is then appended as the KENNUNG entry; the
    // round-trip test checks that export does not call the state "inkonsistent".
    Result k = RunCli("kennung " + Quote(zi4));
    EXPECT_EQ(k.status, 0) << k.err;
    std::ofstream(zi4, std::ios::binary | std::ios::app) << "KENNUNG=" << k.out.substr(0, k.out.find('\n')) << "\r\n";
    return path;
}

// The CSV file read by Python's csv module, one record per line, fields joined by " | ",
// line breaks inside fields shown as "\n".
std::string Python(const std::string& csv, const char* delimiter)
{
    // The file is read twice: raw, to insist on the byte-order mark, then decoded without it.
    // strict=True turns malformed quoting into an exception, and a failed assert or exception
    // shows in the exit status. newline='' keeps Python from converting line breaks, so a carriage
    // return left inside a field would spoil the comparison.
    const std::string script =
        "import csv,sys\n"
        "raw=open(sys.argv[1],'rb').read()\n"
        "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no byte-order mark'\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),delimiter=sys.argv[2],strict=True))\n"
        "for r in rows: print(' | '.join(f.replace('\\n','\\\\n') for f in r))\n";
    Result r = RunShell("python3 -c " + Quote(script) + " " + Quote(csv) + " " + Quote(delimiter));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

}  // namespace

TEST(ToolsExport, ExceedancesSurviveTheRoundTripInBothConventions)
{
    Ordner dir("runde");
    const std::string mess = Messung(dir);
    struct Case {
        const char* option;
        const char* delimiter;
        // In section 1 the squares 1 and 4 add up to 5, and the deduction 52,50 is 5 × 1,5 × 2,00
        // × 3,50 from factor, price and width. In section 2 the square 9 belongs to an exceedance
        // marked "nein", so sum and deduction stay 0. Each section's sum row follows its
        // exceedances, and the total closes the table.
        std::string want;
    } cases[] = {
        {"", ";",
         "Nr. | Station [km] | Messwert [mm] | p [mm] | p\xC2\xB2 [mm\xC2\xB2] | ber\xC3\xBC" "cksichtigt | v [km/h] | "
         "Bemerkung | Abschnitt | Summe p\xC2\xB2 [mm\xC2\xB2] | Abzug | W\xC3\xA4hrung\n"
         "1 | 0,0010 | 5,1 | 1 | 1 | ja | 47,5 | Riss; quer \"5 mm\"\\nFoto 17 | 1 |  |  | \n"
         "2 | 0,0050 | 6,2 | 2 | 4 | ja |  | Stra\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9E" "Deckel\xE2\x80\x9C | 1 |  |  | \n"
         " |  |  |  |  |  |  |  | 1 | 5 | 52,50 | EUR\n"
         "3 | 0,0150 | 5,5 | 3 | 9 | nein | 30,0 | Gully, Schacht | 2 |  |  | \n"
         " |  |  |  |  |  |  |  | 2 | 0 | 0,00 | EUR\n"
         "Gesamt |  |  |  |  |  |  |  |  | 5 | 52,50 | EUR\n"},
        {" --decimal point", ",",
         "Nr. | Station [km] | Messwert [mm] | p [mm] | p\xC2\xB2 [mm\xC2\xB2] | ber\xC3\xBC" "cksichtigt | v [km/h] | "
         "Bemerkung | Abschnitt | Summe p\xC2\xB2 [mm\xC2\xB2] | Abzug | W\xC3\xA4hrung\n"
         "1 | 0.0010 | 5.1 | 1 | 1 | ja | 47.5 | Riss; quer \"5 mm\"\\nFoto 17 | 1 |  |  | \n"
         "2 | 0.0050 | 6.2 | 2 | 4 | ja |  | Stra\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9E" "Deckel\xE2\x80\x9C | 1 |  |  | \n"
         " |  |  |  |  |  |  |  | 1 | 5 | 52.50 | EUR\n"
         "3 | 0.0150 | 5.5 | 3 | 9 | nein | 30.0 | Gully, Schacht | 2 |  |  | \n"
         " |  |  |  |  |  |  |  | 2 | 0 | 0.00 | EUR\n"
         "Gesamt |  |  |  |  |  |  |  |  | 5 | 52.50 | EUR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delimiter);
        const std::string csv = dir / "u.csv";
        Result r = RunCli("export " + Quote(mess) + " --what exceedances --out " + Quote(csv) + c.option);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("inkonsistent"), std::string::npos) << r.err;
        // The whole table is compared, so order of rows, empty cells and number of digits all
        // count.
        EXPECT_EQ(Python(csv, c.delimiter), c.want);
    }
}

TEST(ToolsExport, SectionsAndPoints)
{
    Ordner dir("tabellen");
    const std::string mess = Messung(dir);
    Result s = RunCli("export " + Quote(mess) + " --what sections --out " + Quote(dir / "s.csv"));
    ASSERT_EQ(s.status, 0) << s.err;
    const std::string sections = Python(dir / "s.csv", ";");
    EXPECT_EQ(sections.substr(0, sections.find('\n')),
              "Abschnitt | von [km] | bis [km] | L\xC3\xA4nge [km] | Fahrspurbreite [m] | Fahrbahnoberfl\xC3\xA4" "che | "
              "Grenzwert [mm] | Faktor k | Einheitspreis [WE/m\xC2\xB2] | ausgewertet | Summe p\xC2\xB2 [mm\xC2\xB2] | "
              "Abzug | W\xC3\xA4hrung");
    // The leading line break ties the match to the start of a row. Factor and price lose their
    // trailing zeros (2,00 becomes 2), while the deduction keeps two places.
    EXPECT_NE(sections.find("\n1 | 0,0000 | 0,0100 | 0,0100 | 3,50 | Asphalt | 4,0 | 1,5 | 2 | ja | 5 | 52,50 | EUR\n"),
              std::string::npos)
        << sections;
    EXPECT_NE(sections.find("\n2 | 0,0100 | "), std::string::npos) << sections;
    EXPECT_NE(sections.find(" | 3,25 | Pflaster \xC3\xA4\xC3\x9F | 4,0 | 1 | 3 | ja | 0 | 0,00 | EUR\n"), std::string::npos)
        << sections;

    // Points to stdout: station, deviation, speed, remark of the selected range.
    Result p = RunCli("export " + Quote(mess) + " --what points --decimal point");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.out.rfind("\xEF\xBB\xBFStation [m],Abweichung [mm],Geschwindigkeit [km/h],Bemerkung\r\n", 0), 0u);
    // The remark is quoted and its quotes doubled, and the empty cell before it is the speed,
    // which this run does not have. The record ends with CR LF.
    EXPECT_NE(p.out.find("\r\n3.0,0.4,,\"Gully \"\"rund\"\"\"\r\n"), std::string::npos) << "quoted for its quotes";
    size_t records = 0;
    // Counting CR LF counts records only because no remark in this run contains a line break.
    for (size_t at = p.out.find("\r\n"); at != std::string::npos; at = p.out.find("\r\n", at + 2)) ++records;
    EXPECT_EQ(records, 202u);   // head and 201 points
}

TEST(ToolsExport, ALongRunsPointsAreWholeInTheFileAndOnStdout)
{
    // 40,000 points give about 560 KB of text, written in many pieces; every row must come
    // once, in order, with its remark, and the file replaced must end up exactly that text.
    Ordner dir("lang");
    const std::string path = dir / "lang.txt";
    {
        std::ofstream m(path, std::ios::binary);
        m << "14.05.2024 09:32:10\r\nMessstelle: Test\r\nPosition;Abweichung;Breite;Bemerkung\r\n";
        // Deviations cycle through seven values from -3.5 to 3.5. Every 997th point, starting with
        // 5, has a remark with its own index, 41 in all, so a lost, repeated or misplaced piece of
        // text would show.
        for (int i = 0; i < 40000; ++i)
            m << i / 10 << "." << i % 10 << ";" << (i % 7) - 3 << ".5;3.50;"
              << (i % 997 == 5 ? "1;Riss \"" + std::to_string(i) + "\" quer" : std::string("0;")) << "\r\n";
    }
    const std::string csv = dir / "punkte.csv";
    // The target exists beforehand with other content, none of which may remain after the export.
    std::ofstream(csv, std::ios::binary) << "alter Inhalt, der ersetzt wird\n";
    Result f = RunCli("export " + Quote(path) + " --what points --out " + Quote(csv) + " --kilometrage '0;1'");
    ASSERT_EQ(f.status, 0) << f.err;
    Result o = RunCli("export " + Quote(path) + " --what points --kilometrage '0;1'");
    ASSERT_EQ(o.status, 0) << o.err;
    std::ifstream in(csv, std::ios::binary);
    const std::string datei((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the comparison that follows: two outputs cut short alike would be equal too.
    EXPECT_GT(datei.size(), size_t{500000});
    EXPECT_TRUE(datei == o.out) << "the file and stdout differ";

    const std::string rows = Python(csv, ";");
    std::string erwartet = "Station [m] | Abweichung [mm] | Geschwindigkeit [km/h] | Bemerkung\n";
    // Builds the expected rows with the same arithmetic as the input, now with decimal commas. For
    // i = 5 that is "0,5 | 2,5 |  | Riss "5" quer"; the speed stays empty.
    for (int i = 0; i < 40000; ++i) {
        erwartet += std::to_string(i / 10) + "," + std::to_string(i % 10) + " | " + std::to_string((i % 7) - 3) + ",5 |  | ";
        if (i % 997 == 5) erwartet += "Riss \"" + std::to_string(i) + "\" quer";
        erwartet += "\n";
    }
    // Compared as a plain condition, so a failure reports the first differing byte instead of
    // printing both long texts. mismatch gets both ends and also copes with texts of different
    // length.
    EXPECT_TRUE(rows == erwartet) << "first difference at byte "
                                  << std::mismatch(rows.begin(), rows.end(), erwartet.begin(), erwartet.end()).first -
                                         rows.begin();
}

TEST(ToolsExport, TheBundledExampleOpensWithItsUmlauts)
{
    Ordner dir("beispiel");
    const std::string csv = dir / "f7.csv";
    Result r = RunCli("export " + Quote(Example("f7-lindenallee.txt")) + " --what exceedances --out " + Quote(csv));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rows = Python(csv, ";");
    // The example's remarks are stored in Windows-1252 with {{CRLF}} for line breaks; the export
    // has to deliver UTF-8 and real breaks, which Python() shows as \n.
    EXPECT_NE(rows.find("Schachtdeckel, nicht ber\xC3\xBC" "cksichtigen"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Spurrinne im Fahrstreifen\\nNachmessung empfohlen"), std::string::npos) << rows;
    EXPECT_NE(rows.find("\nGesamt | "), std::string::npos) << rows;
}

TEST(ToolsExport, WrongUsage)
{
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    // In turn: no --what, an unknown table, an unknown decimal sign, an option of another command,
    // no file, and --what without its value. Each is wrong usage and ends with 2, before any table
    // is written.
    for (const std::string& args : {f7, f7 + " --what alles", f7 + " --what points --decimal semikolon",
                                    f7 + " --what points --summary", std::string("--what points"), f7 + " --what"}) {
        SCOPED_TRACE(args);
        Result r = RunCli("export " + args);
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(r.err.empty());
    }
    // Here the command line is right and only the file is absent, so the status is 1 and not 2.
    Result missing = RunCli("export /nonexistent/nivora.txt --what points");
    EXPECT_EQ(missing.status, 1);
}
