// nivora-cli inspect and kennung end to end: every example, the first-load options, usage
// errors and unreadable files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"

using namespace clitest;

namespace {

// Binary mode keeps the bytes and line ends as stored, which matters because the KENNUNG test cuts
// its value at the first CR or LF. A file that cannot be opened is not reported here: the result
// is an empty string, so a caller has to check that it found what it looked for.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pulls one member out of each element, in array order, so that a test compares a whole column
// with one expectation. A missing, extra or misplaced element then fails as well as a wrong value.
// An empty array gives an empty vector.
std::vector<long long> Ints(const Json& list, const char* key)
{
    std::vector<long long> out;
    for (const Json& e : list.a) out.push_back(e[key].Int());
    return out;
}

// The same column view for flags. It reads the b member directly, so the JSON type of the value is
// not checked here.
std::vector<bool> Bools(const Json& list, const char* key)
{
    std::vector<bool> out;
    for (const Json& e : list.a) out.push_back(e[key].b);
    return out;
}

}  // namespace

// Opens each example that has no stored processing state and checks that the tool fills the gaps
// from the run itself: the range, the selection, the sections and the MANUVONBIS value.
// Exceedances are not derived, so their list stays empty.
TEST(ToolsInspect, EveryExampleWithoutProcessingState)
{
    struct Case {
        const char* file;
        int format;
        int punkte;
        // Stations count tenths of a metre, and bis lies one step past the last point.
        // f3-birkenweg has 61 points at the stations 0 to 300, so its range is 0 to 301.
        int von, bis;
        std::vector<std::string> contains;   // compact JSON fragments of the run, UTF-8
    } cases[] = {
        {"f1-kontrollausdruck-lindenfeld.txt", 1, 50, 25000, 25246,
         {"\"messungNr\":\"42\"", "\"datum\":\"18.04.2023\"", "\"pruefer\":\"Zizir\""}},
        {"f1001-pm01bs01-nordheim.txt", 1001, 60, 8000, 8296, {}},
        {"f1003-datum-eichenring.csv", 1003, 71, 0, 351, {"Pr\xC3\xBC" "fer:J. Sommer\xC2\xBF"}},
        {"f3-birkenweg.txt", 3, 61, 0, 301, {}},
        {"f4-rodorovide-muehlgraben.txt", 4, 80, 5000, 5396, {"\"grenzwert\":40"}},
        {"f5-tannbach.dat", 5, 90, 20000, 20446, {"\"anzahlMitGeschw\":70"}},
        {"f6-ortsdurchfahrt-tannbach.txt", 6, 70, 123000, 123346,
         {"\"strasse\":\"B 27 Ortsdurchfahrt Tannbach\"", "\"startKm\":\"12,300\""}},
        {"f7-lindenallee-2023.txt", 7, 3201, 0, 3201, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Result r = RunCli("inspect " + Quote(Example(c.file)) + " --summary");
        EXPECT_EQ(r.status, 0) << r.err;
        // rfind with position 0 can match at the very start and nowhere else. This holds the
        // output to pure JSON on standard output, with messfahrt as its first member and no
        // message before it.
        EXPECT_EQ(r.out.rfind("{\"messfahrt\":{", 0), 0u);
        // The fragments are searched in the raw text, not in the parsed tree, so they also pin the
        // spacing, the order of neighbouring members and the UTF-8 form.
        for (const std::string& f : c.contains) EXPECT_NE(r.out.find(f), std::string::npos) << f;
        Json d = ParseJson(r.out);
        const Json& m = d["messfahrt"];
        EXPECT_EQ(m["dateiformat"].Int(), c.format);
        EXPECT_TRUE(m["gelesen"].b);
        EXPECT_EQ(m["messungenAnzahl"].Int(), c.punkte);
        // With no stored range to narrow it, the selection holds as many points as the run.
        EXPECT_EQ(m["auswahlAnzahl"].Int(), c.punkte);
        EXPECT_EQ(m["vonStation"].Int(), c.von);
        EXPECT_EQ(m["bisStation"].Int(), c.bis);
        // With --summary the long lists are left out altogether, not written empty, and their
        // counts stand in for them.
        EXPECT_FALSE(m.Has("messungen"));
        EXPECT_FALSE(m.Has("zeilen"));
        EXPECT_TRUE(m.Has("zeilenAnzahl"));
        EXPECT_FALSE(d["bearbeitungsstand"]["vorhanden"].b);
        // The value is present although nothing was stored. For f3-birkenweg it reads "0;301", the
        // same range as vonStation and bisStation.
        EXPECT_EQ(d["bearbeitungsstand"]["werte"]["MANUVONBIS"].s, std::to_string(c.von) + ";" + std::to_string(c.bis));
        EXPECT_GE(d["abschnitte"].size(), 1u);   // derived from the run
        EXPECT_EQ(d["ueberschreitungen"].size(), 0u);
        // The four places for comparison runs are written even when none is set, and an unused one
        // reports 0 points. A reader of the JSON can rely on the indexes 0 to 3.
        ASSERT_EQ(d["vergleichsfahrten"].size(), 4u);
        for (const Json& v : d["vergleichsfahrten"].a) EXPECT_EQ(v["messungenAnzahl"].Int(), 0);
        EXPECT_EQ(d["dokumentName"].s, c.file);
        EXPECT_EQ(d["dokumentPfad"].s, Example(c.file));
        // The type is checked besides the size, so that an empty list of messages is told apart
        // from a member of another kind.
        EXPECT_EQ(d["meldungen"].type, Json::Type::Array);
        EXPECT_EQ(d["meldungen"].size(), 0u);
    }
}

// Opens the one example whose .zi4 file carries a full set of stored values, and follows each
// group of them into the JSON. Where the run and the stored state both have a say, the
// expectations show which one wins.
TEST(ToolsInspect, MainExampleWithItsProcessingState)
{
    Json d = Inspect(Quote(Example("f7-lindenallee.txt")) + " --summary");
    const Json& m = d["messfahrt"];
    EXPECT_EQ(m["dateiformat"].Int(), 7);
    EXPECT_TRUE(m["gelesen"].b);
    EXPECT_FALSE(m.Has("messungen"));
    EXPECT_EQ(d["meldungen"].type, Json::Type::Array);
    EXPECT_EQ(m["messungenAnzahl"].Int(), 3201);
    EXPECT_EQ(m["kopfText"].s, "14.05.2024 09:32:10, Messstelle: Lindenallee (K 4711), Dienststelle: Strassenbauamt "
                               "Lindenfeld, Pruefer: M. Berger");
    EXPECT_EQ(m["vonStation"].Int(), 0);
    EXPECT_EQ(m["bisStation"].Int(), 3201);
    EXPECT_EQ(d["meldungen"].size(), 0u);

    const Json& bs = d["bearbeitungsstand"];
    EXPECT_TRUE(bs["vorhanden"].b);
    // The state file is named by appending .zi4 to the whole file name, extension included, and
    // not by replacing the extension.
    EXPECT_EQ(bs["pfad"].s, Example("f7-lindenallee.txt.zi4"));
    EXPECT_EQ(bs["werte"]["MANUVONBIS"].s, "0;3201");   // stored 0;3200, widened to the run
    EXPECT_EQ(bs["werte"]["UBERSCHRIFT_ZEILE_1"].s, "Ausbau K 4711 Lindenallee");
    EXPECT_EQ(bs["fahrbahnIndex"].Int(), 14);             // "AC 11 D S"
    EXPECT_EQ(bs["vorgaben"]["Nummerierung"].Int(), 1);
    EXPECT_EQ(bs["vorgaben"]["NrAusWertung"].s, "3");

    const Json& ab = d["abschnitte"];
    // The sections join without a gap: each bis is the von of the next one. The last ends at 3201,
    // the widened end of the run, not at the stored 3200.
    EXPECT_EQ(Ints(ab, "von"), (std::vector<long long>{0, 1200, 2500, 2900}));
    EXPECT_EQ(Ints(ab, "bis"), (std::vector<long long>{1200, 2500, 2900, 3201}));
    EXPECT_EQ(Ints(ab, "breite"), (std::vector<long long>{350, 375, 325, 325}));
    // The last section has the limit 0 and, in the next check, auswerten false: it belongs to the
    // run but takes no part in the evaluation.
    EXPECT_EQ(Ints(ab, "grenzwert"), (std::vector<long long>{40, 40, 40, 0}));
    EXPECT_EQ(Bools(ab, "auswerten"), (std::vector<bool>{true, true, true, false}));
    EXPECT_DOUBLE_EQ(ab[0]["einheitspreis"].n, 2.5);   // stored "2,50"
    EXPECT_EQ(ab[2]["fahrbahnoberflaeche"].s, "SMA 8 D S");

    // Stored in file order, read sorted and numbered.
    const Json& ue = d["ueberschreitungen"];
    EXPECT_EQ(Ints(ue, "station"), (std::vector<long long>{811, 813, 816, 821, 2513, 2516, 2520}));
    // The numbers run through the sorted list and count the entries that are not considered too.
    // Station 821 has beruecksichtigen false and still takes number 4, so 2513 gets number 5.
    EXPECT_EQ(Ints(ue, "lfdNr"), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Ints(ue, "p"), (std::vector<long long>{1, 2, 2, 2, 1, 1, 1}));
    // pQuadrat is the square of p in the same row: p 2 at station 813 gives 4, p 1 at station 811
    // gives 1.
    EXPECT_EQ(Ints(ue, "pQuadrat"), (std::vector<long long>{1, 4, 4, 4, 1, 1, 1}));
    EXPECT_EQ(Bools(ue, "beruecksichtigen"), (std::vector<bool>{true, true, true, false, true, true, false}));
    // The round brackets matter: they build seven elements of -999. Braces would build a list of
    // the two values 7 and -999.
    EXPECT_EQ(Ints(ue, "seite"), (std::vector<long long>(7, -999)));

    // The remarks are an object with the station as a text key, not an array, so they are looked
    // up by "813" and not by an index.
    const Json& bem = d["bemerkungen"];
    EXPECT_EQ(bem.size(), 4u);
    // The literal is split because a hex escape takes in as many hex digits as follow it. Written
    // in one piece, the "0" would become part of \xBF. The same split appears wherever a digit or
    // a letter from a to f follows an escape.
    EXPECT_EQ(bem["813"].s, "Flickstelle\xC2\xBF" "0");
    EXPECT_EQ(bem["821"].s, "Schachtdeckel, nicht ber\xC3\xBC" "cksichtigen\xC2\xBF" "0");
    // Line breaks inside a remark come out as the token {{CRLF}}, not as real line ends. The
    // character U+00BF parts the text from the digit behind it.
    EXPECT_EQ(bem["2516"].s, "Querriss{{CRLF}}Breite ca. 5 mm{{CRLF}}Foto Nr. 17\xC2\xBF" "1");
    EXPECT_EQ(d["auswertungsParameter"].s, "0.0;1.0;0.60;;;EUR;;;;;;;;;;;;");

    // Star texts: the remarked points, two of them overridden by the stored texts.
    const Json& st = d["sterntexte"];
    ASSERT_EQ(st.size(), 8u);
    // Stations 600 and 1400 carry the stored texts together with their own groups. The remaining
    // star texts come from the points and stay in group 0.
    for (const Json& t : st.a) {
        SCOPED_TRACE(t["station"].Int());
        if (t["station"].Int() == 600) {
            EXPECT_EQ(t["text"].s, "Schacht_Nord");
            EXPECT_EQ(t["gruppe"].Int(), 2);
        } else if (t["station"].Int() == 1400) {
            EXPECT_EQ(t["text"].s, "Flickstelle (alt)");
            EXPECT_EQ(t["gruppe"].Int(), 3);
        } else {
            EXPECT_EQ(t["gruppe"].Int(), 0);
        }
        EXPECT_EQ(t["stationOriginal"].Int(), t["station"].Int());
    }
    EXPECT_EQ(Ints(d["freieTexte"], "station"), (std::vector<long long>{50, 3150}));
    EXPECT_EQ(d["freieTexte"][1]["text"].s, "Messende");
    EXPECT_EQ(Ints(d["bereichstexte"], "von"), (std::vector<long long>{1200, 2600}));
    EXPECT_EQ(d["bereichstexte"][1]["text"].s, "Einm\xC3\xBCndung Ahornweg");
    EXPECT_EQ(d["bereichstexte"][1]["gruppe"].Int(), 5);
    ASSERT_EQ(d["bereicheOhneErkennung"].size(), 1u);
    EXPECT_EQ(d["bereicheOhneErkennung"][0]["von"].Int(), 1500);
    EXPECT_EQ(d["bereicheOhneErkennung"][0]["bis"].Int(), 1650);
    EXPECT_EQ(d["bereicheOhneErkennung"][0]["bemerkung"].s, "Baustelle, Messung gest\xC3\xB6rt");

    // The comparison run named without folder is found beside the measurement.
    const Json& v = d["vergleichsfahrten"];
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(v[0]["gelesen"].b);
    EXPECT_EQ(v[0]["messungenAnzahl"].Int(), 3201);
    EXPECT_DOUBLE_EQ(v[0]["vergleichsOffset"].n, 0.5);
    EXPECT_FALSE(v[0]["reihenfolgeUmkehren"].b);
    // A comparison run is written more briefly than the measurement itself, which does have
    // zeilenAnzahl under --summary.
    EXPECT_FALSE(v[0].Has("zeilenAnzahl"));
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(v[i]["messungenAnzahl"].Int(), 0) << i;

    EXPECT_EQ(d["dokumentName"].s, "f7-lindenallee.txt");
    EXPECT_EQ(d["layout"]["seitenAnzahl"].Int(), 2);
}

// A wrong code in the .zi4 file does not stop the opening. The exit status stays 0, the error
// appears both in meldungen and on standard error, some stored texts are emptied, and other stored
// values such as the currency and the sections are still used.
TEST(ToolsInspect, WrongIntegrityCodeIsReportedAndOpeningGoesOn)
{
    Result r = RunCli("inspect " + Quote(Example("f1002-pm01bs02-weidenweg.pbs")) + " --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"messfahrt\":{", 0), 0u);
    Json d = ParseJson(r.out);
    // The parsed message holds real CR and LF bytes and the full path of the state file, so it is
    // compared as a whole. On standard error only its first words are looked for.
    const std::string text = "Fehler die Datei:\r\n  " + Example("f1002-pm01bs02-weidenweg.pbs.zi4") +
                             " enth\xC3\xA4lt inkonsistente Daten.";
    ASSERT_EQ(d["meldungen"].size(), 1u);
    EXPECT_EQ(d["meldungen"][0]["kind"].s, "error");
    EXPECT_EQ(d["meldungen"][0]["text"].s, text);
    EXPECT_NE(r.err.find("Fehler die Datei:"), std::string::npos);
    EXPECT_EQ(d["messfahrt"]["dateiformat"].Int(), 1002);
    EXPECT_TRUE(d["messfahrt"]["gelesen"].b);
    // The failed check concerns the state file alone, so the measurement still counts as read and
    // complete.
    EXPECT_FALSE(d["messfahrt"]["unvollstaendig"].b);
    EXPECT_FALSE(d["messfahrt"].Has("messungen"));
    EXPECT_EQ(d["messfahrt"]["messungenAnzahl"].Int(), 1501);
    // The header lines are joined by U+00BF, here the time stamp and the office. Only the
    // beginning is compared, because more fields follow.
    EXPECT_EQ(d["messfahrt"]["kopfText"].s.rfind("03.06.2024 14:05:41\xC2\xBFTiefbauamt Weidenau\xC2\xBF", 0), 0u);
    const Json& w = d["bearbeitungsstand"]["werte"];
    EXPECT_EQ(w["UBERSCHRIFT_ZEILE_1"].s, "");   // cleared
    EXPECT_EQ(w["STERNTEXTE"].s, "");
    EXPECT_EQ(d["bearbeitungsstand"]["tpEbene2017"].Int(), 2);   // the rest is used as stored
    EXPECT_EQ(d["auswertungsParameter"].s, "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;");
    EXPECT_EQ(Ints(d["abschnitte"], "von"), (std::vector<long long>{12000, 12800}));
}

// Fixes the contract for scripts: 1 means that the command was understood but the file could not
// be used, 2 means that the command line itself is wrong. Both leave standard output empty and
// give the reason on standard error.
TEST(ToolsInspect, ExitStatusOfRefusedUnreadableAndWrongUsage)
{
    Result exchange = RunCli("inspect " + Quote(Example("f1002-imexport001-weidenweg.exp")));
    EXPECT_EQ(exchange.status, 1);
    EXPECT_NE(exchange.err.find("Unerwartetes Dateiformat."), std::string::npos) << exchange.err;
    EXPECT_TRUE(exchange.out.empty());

    // A multi-track list is refused with its own message before the general one.
    Ordner ordner("mehrspur");
    const std::string multi = ordner / "nivora-mehrspur.txt";
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete on disk before the tool opens it.
    std::ofstream(multi, std::ios::binary) << "Kopf\nGrenzwert 4,0\nSp1   Sp2    Sp3\n-10   0  +10  +20  +30\n35 100\n";
    Result mt = RunCli("inspect " + Quote(multi));
    EXPECT_EQ(mt.status, 1);
    EXPECT_NE(mt.err.find("FEHLER\nDieses Dateiformat wird nicht unterst\xC3\xBCtzt!"), std::string::npos) << mt.err;
    EXPECT_NE(mt.err.find("Unerwartetes Dateiformat."), std::string::npos);
    EXPECT_TRUE(mt.out.empty());

    // A file that is not there is named in the message.
    Result missing = RunCli("inspect /nonexistent/nivora/file.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/nivora/file.txt"), std::string::npos) << missing.err;

    const std::string f3 = Quote(Example("f3-birkenweg.txt"));
    // Where a row for wrong usage names f3, that is a readable example, so the 2 comes from the
    // arguments and not from the file. A kilometrage needs both parts, and its second part must be
    // 0 or 1: "1000" and "1000;2" are refused alike. Options of one command are wrong usage for
    // the other, such as --kind with inspect or --summary with render.
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        // The file cannot be read.
        {"inspect /nonexistent/nivora/a.txt", 1},
        {"inspect " + Quote(NIVORA_EXAMPLES), 1},
        {"kennung /nonexistent/nivora/a.txt.zi4", 1},
        {"kennung " + Quote(NIVORA_EXAMPLES), 1},
        {"render /nonexistent/nivora/a.txt --kind diagram --log", 1},
        // Wrong usage.
        {"", 2},
        {"frobnicate", 2},
        {"frobnicate x", 2},
        {"inspect", 2},
        {"inspect " + f3 + " " + f3, 2},
        {"inspect " + f3 + " --bogus", 2},
        {"inspect --bogus " + f3, 2},
        {"inspect " + f3 + " --kilometrage", 2},
        {"inspect " + f3 + " --kilometrage 1000", 2},
        {"inspect " + f3 + " --kilometrage '1000;2'", 2},
        {"inspect " + f3 + " --settings", 2},
        {"inspect " + f3 + " --kind diagram", 2},
        {"kennung", 2},
        {"kennung a.zi4 b.zi4", 2},
        {"render " + f3, 2},
        {"render " + f3 + " --kind diagram", 2},
        {"render " + f3 + " --kind table --log", 2},
        {"render " + f3 + " --kind diagram --out x.txt", 2},
        {"render " + f3 + " --kind diagram --log --pages 3-2", 2},
        {"render " + f3 + " --kind diagram --log --summary", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());   // the reason is told
    }
}

// Without --summary the points, the lines of the file and the selection are written out. The
// checks search the raw text because they are about the written form: converted letters, escapes
// and the order of members.
TEST(ToolsInspect, FullOutputHasPointsAndConvertedTexts)
{
    Result r = RunCli("inspect " + Quote(Example("f1002-pm01bs02-weidenweg.pbs")));
    ASSERT_EQ(r.status, 0) << r.err;
    // The closing brace belongs to the pattern: it pins kommentar as the last member of a point.
    EXPECT_NE(r.out.find("\"hatKommentar\":true,\"kommentar\":\"L\xC3\xA4ngsriss\"}"), std::string::npos);
    // A value of -1 is written as a plain number; the member is not left out.
    EXPECT_NE(r.out.find("\"geschw\":-1,\"grenzwert\":-1"), std::string::npos);
    EXPECT_NE(r.out.find("\"zeilen\":[\"PM01BS02\",\"Zeitstempel|03.06.2024 14:05:41\""), std::string::npos);
    EXPECT_NE(r.out.find("\"***\\r\\n\"]"), std::string::npos);   // control bytes are escaped
    EXPECT_NE(r.out.find("\"auswahl\":[{"), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');

    // Format 5 takes its remarks from the ".PGC" file beside the measurement.
    Result f5 = RunCli("inspect " + Quote(Example("f5-tannbach.dat")));
    ASSERT_EQ(f5.status, 0);
    EXPECT_NE(f5.out.find("\"hatKommentar\":true,\"kommentar\":\"L\xC3\xA4ngsriss\"}"), std::string::npos);

    Result f7 = RunCli("inspect " + Quote(Example("f7-lindenallee.txt")));
    ASSERT_EQ(f7.status, 0);
    EXPECT_NE(f7.out.find("\"kommentar\":\"Fahrbahnsch\xC3\xA4" "den\""), std::string::npos);   // Windows-1252 ä
}

// The remarks in the JSON belong to their points, also in a selection that is not one stretch
// of the run's points (a station beyond the range between).
TEST(ToolsInspect, RemarksOfPointsAndOfASelectionThatIsNoStretch)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "nivora-tools-" + std::to_string(::getpid()) + "-remarks";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/bemerkt.txt";
    // Five points, with the position in metres first and the star flag and the remark last. The
    // third point, at 0.9 m, lies out of order. One remark has no star ("ohne Stern") and one star
    // has no remark (0.3 m), so flag and text must be carried separately.
    std::ofstream(file, std::ios::binary) << "14.05.2024 09:32:10\r\nMessstelle: Teststrecke\r\n"
                                             "0.0;0.4;3.50;1;Anfang\r\n0.1;0.2;3.50;0;\r\n0.9;0.5;3.50;1;Ausreisser\r\n"
                                             "0.2;0.3;3.50;0;ohne Stern\r\n0.3;0.1;3.50;1;\r\n";
    Json d = Inspect(Quote(file));
    const Json& run = d["messfahrt"];
    auto texts = [](const Json& list) {
        std::vector<std::string> out;
        for (const Json& e : list.a) out.push_back(e["kommentar"].s);
        return out;
    };
    // The points keep the order of the file, so station 9 stays between 1 and 2 and is not sorted
    // to the end.
    EXPECT_EQ(Ints(run["messungen"], "station"), (std::vector<long long>{0, 1, 9, 2, 3}));
    EXPECT_EQ(Bools(run["messungen"], "hatKommentar"), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(texts(run["messungen"]), (std::vector<std::string>{"Anfang", "", "Ausreisser", "ohne Stern", ""}));
    // The range runs from the first point to the last one in the file, station 3, so station 9
    // drops out. From there on the indexes differ: station 2 is element 3 of the run but element 2
    // of the selection. A remark taken by the selection's index would be "Ausreisser" instead of
    // "ohne Stern".
    EXPECT_EQ(Ints(run["auswahl"], "station"), (std::vector<long long>{0, 1, 2, 3}));
    EXPECT_EQ(Bools(run["auswahl"], "hatKommentar"), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(texts(run["auswahl"]), (std::vector<std::string>{"Anfang", "", "ohne Stern", ""}));
    std::filesystem::remove_all(dir);
}

// Without a stored state the tool needs a start and a direction for the stations. These options
// give them on the command line, and the table shows how they move the points, the range and the
// stored values together.
TEST(ToolsInspect, FirstLoadOptionsAnswerTheQuestion)
{
    struct Case {
        // The single quotes are for the shell, which would otherwise end the command at the
        // semicolon.
        const char* options;
        const char* km;            // "KILOMETRIERUNG_ANGEPASST", null: absent
        bool umkehren;
        // A start in metres becomes tenths: "1000,5" gives 10005. The 61 points span 300 steps, so
        // direction 1 ends at 10305 and direction 0 from 1000 ends at 10000 - 300 = 9700.
        // Mirroring swaps the first and the last point.
        long long erste, letzte;   // stations of the first and the last point
        // The extra step sits at the higher end, whichever way the run goes: 10000 to 10301
        // rising, but 10001 to 9700 falling, and 301 to 0 when mirrored.
        long long von, bis;
    } cases[] = {
        {"", nullptr, false, 0, 300, 0, 301},
        {"--kilometrage '1000;1'", "10000;1", false, 10000, 10300, 10000, 10301},
        {"--kilometrage '1000,5;1'", "10005;1", false, 10005, 10305, 10005, 10306},
        {"--kilometrage '1000;0'", "10000;0", false, 10000, 9700, 10001, 9700},
        {"--mirror", nullptr, true, 300, 0, 301, 0},
        {"--kilometrage '1000;1' --mirror", "10000;1", true, 10300, 10000, 10301, 10000},
        // The range as read is kept: no kilometrage result, no change.
        {"--kilometrage '0;1'", nullptr, false, 0, 300, 0, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Json d = Inspect(Quote(Example("f3-birkenweg.txt")) + " " + c.options);
        const Json& m = d["messfahrt"];
        const Json& w = d["bearbeitungsstand"]["werte"];
        // Has to stop the test if it fails, because index 60 is used next.
        ASSERT_EQ(m["messungen"].size(), 61u);
        EXPECT_EQ(m["messungen"][0]["station"].Int(), c.erste);
        EXPECT_EQ(m["messungen"][60]["station"].Int(), c.letzte);
        EXPECT_EQ(m["auswahl"][0]["station"].Int(), c.erste);
        EXPECT_EQ(m["vonStation"].Int(), c.von);
        EXPECT_EQ(m["bisStation"].Int(), c.bis);
        EXPECT_EQ(m["reihenfolgeUmkehren"].b, c.umkehren);
        EXPECT_EQ(w.Has("KILOMETRIERUNG_ANGEPASST"), c.km != nullptr);
        if (c.km) {
            EXPECT_EQ(w["KILOMETRIERUNG_ANGEPASST"].s, c.km);
            EXPECT_EQ(m["kilometrierungAngepasst"].s, c.km);
        }
        // Without mirroring the key may be absent or hold something other than "1"; either counts
        // as not mirrored.
        EXPECT_EQ(w.Has("BOOL_SPIEGELN") && w["BOOL_SPIEGELN"].s == "1", c.umkehren);
        // The range value follows the new stations, falling ranges included, as in "10001;9700".
        EXPECT_EQ(w["MANUVONBIS"].s, std::to_string(c.von) + ";" + std::to_string(c.bis));
        EXPECT_EQ(d["meldungen"].size(), 0u);
    }

    // A measurement with its processing state is not asked: the options change nothing.
    Json f7 = Inspect(Quote(Example("f7-lindenallee.txt")) + " --summary --kilometrage '1000;1' --mirror");
    EXPECT_EQ(f7["messfahrt"]["vonStation"].Int(), 0);
    EXPECT_EQ(f7["messfahrt"]["bisStation"].Int(), 3201);
    EXPECT_FALSE(f7["messfahrt"]["reihenfolgeUmkehren"].b);
    EXPECT_EQ(f7["bearbeitungsstand"]["werte"]["BOOL_SPIEGELN"].s, "0");
}

TEST(ToolsInspect, KilometrageOfABinaryRecordRun)
{
    // The example without its processing state, so that the question is asked; its points
    // run from 1200.0 m to 1350.0 m.
    const std::string dir = ::testing::TempDir() + "nivora-tools-" + std::to_string(::getpid()) + "-pbs";
    std::filesystem::create_directories(dir);
    const std::string pbs = dir + "/weidenweg.pbs";
    std::filesystem::copy_file(Example("f1002-pm01bs02-weidenweg.pbs"), pbs,
                               std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* options;
        // The run starts at 12000 as read, so '0;1' is a real change here, unlike for
        // f3-birkenweg, which already starts at 0. '1200;0' keeps the start but turns the
        // direction: the 1500 steps then go down to 10500, von is 12001, and the answer is stored.
        long long erste, von, bis;
        const char* km;   // null: absent
    } cases[] = {
        {"", 12000, 12000, 13501, nullptr},
        {"--kilometrage '0;1'", 0, 0, 1501, "0;1"},
        {"--kilometrage '1000;1'", 10000, 10000, 11501, "10000;1"},
        {"--kilometrage '1200;0'", 12000, 12001, 10500, "12000;0"},
        {"--kilometrage '1200;1'", 12000, 12000, 13501, nullptr},   // as read: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Json d = Inspect(Quote(pbs) + " " + c.options);
        const Json& m = d["messfahrt"];
        EXPECT_EQ(m["messungen"][0]["station"].Int(), c.erste);
        EXPECT_EQ(m["vonStation"].Int(), c.von);
        EXPECT_EQ(m["bisStation"].Int(), c.bis);
        const Json& w = d["bearbeitungsstand"]["werte"];
        EXPECT_EQ(w.Has("KILOMETRIERUNG_ANGEPASST"), c.km != nullptr);
        if (c.km) { EXPECT_EQ(w["KILOMETRIERUNG_ANGEPASST"].s, c.km); }
        EXPECT_EQ(d["meldungen"].size(), 0u);
    }
    std::filesystem::remove_all(dir);
}

// The command works the code out from the texts in the file and does not repeat the stored line.
// The main example shows that the result equals a correct stored code, the other one that it
// departs from a wrong one.
TEST(ToolsInspect, KennungPrintsTheCodeOfTheTexts)
{
    // The code stored in the main example's KENNUNG line.
    const std::string zi4 = ReadText(Example("f7-lindenallee.txt.zi4"));
    // The leading line feed ties the match to the start of a line, so a longer key that ends in
    // KENNUNG is not taken for it.
    const size_t k = zi4.find("\nKENNUNG=");
    ASSERT_NE(k, std::string::npos);
    // 9 is the length of the searched text: the line feed, the seven letters and the equals sign.
    const size_t start = k + 9;
    // If no line end follows, find_first_of gives npos and the length becomes huge; substr then
    // stops at the end of the text, so a last line without a line end works too.
    const std::string stored = zi4.substr(start, zi4.find_first_of("\r\n", start) - start);
    ASSERT_FALSE(stored.empty());

    Result r = RunCli("kennung " + Quote(Example("f7-lindenallee.txt.zi4")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, stored + "\n");

    // The other example's stored code is wrong: the printed one differs from it.
    Result w = RunCli("kennung " + Quote(Example("f1002-pm01bs02-weidenweg.pbs.zi4")));
    EXPECT_EQ(w.status, 0);
    EXPECT_NE(w.out, "123456789\n");
    EXPECT_FALSE(w.out.empty());
}
