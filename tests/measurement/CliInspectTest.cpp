// nivora-cli inspect on every example: exit status, the run's key values in the JSON, and the
// messages of refused files. (The processing states beside some examples may move stations
// and add messages of their own, so only what comes from the measurement file is checked.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// The status stays -1 when the tool could not be started or did not exit normally, so it matches
// none of the statuses 0, 1 and 2 expected below.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool through the shell and collects both output streams. A popen pipe carries only
// standard output, so standard error goes to a temporary file that is read afterwards. The
// arguments enter the command line as they are, so callers must quote paths themselves, as Example
// does.
Result RunCli(const std::string& args)
{
    // One file per process and call: ctest runs the cases of this suite in parallel.
    static int calls = 0;
    std::string errFile = ::testing::TempDir() + "nivora-cli-stderr-" + std::to_string(getpid()) + "-" +
                          std::to_string(++calls) + ".txt";
    std::string cmd = std::string("'") + NIVORA_CLI + "' " + args + " 2>'" + errFile + "'";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the command to end, so the error file is complete before it is opened. A
    // crash shows up as -1 or, when the shell reports it, as 128 plus the signal number, and so
    // cannot pass for the status 1 of a refused file.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // If the file cannot be opened, err simply stays empty and the status still counts.
    if (FILE* e = std::fopen(errFile.c_str(), "rb")) {
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
        std::fclose(e);
    }
    std::remove(errFile.c_str());
    return r;
}

// The quotes belong to the result, because the path goes straight into a shell command.
std::string Example(const std::string& name) { return std::string("'") + NIVORA_EXAMPLES + "/" + name + "'"; }

}  // namespace

TEST(CliInspect, EveryExample)
{
    // The fragments must match byte for byte, without blanks around the colons. The separator byte
    // 0xBF of the header text appears here in its UTF-8 form C2 BF.
    struct Case {
        const char* file;
        std::vector<std::string> contains;   // compact JSON fragments, UTF-8
    } cases[] = {
        {"f7-lindenallee.txt",
         {"\"dateiformat\":7", "\"messungenAnzahl\":3201",
          "\"kopfText\":\"14.05.2024 09:32:10, Messstelle: Lindenallee (K 4711), Dienststelle: Strassenbauamt "
          "Lindenfeld, Pruefer: M. Berger\""}},
        {"f3-birkenweg.txt", {"\"dateiformat\":3", "\"messungenAnzahl\":61"}},
        {"f4-rodorovide-muehlgraben.txt", {"\"dateiformat\":4", "\"grenzwert\":40", "\"messungenAnzahl\":80"}},
        {"f5-tannbach.dat", {"\"dateiformat\":5", "\"anzahlMitGeschw\":70", "\"messungenAnzahl\":90"}},
        {"f6-ortsdurchfahrt-tannbach.txt",
         {"\"dateiformat\":6", "\"strasse\":\"B 27 Ortsdurchfahrt Tannbach\"", "\"startKm\":\"12,300\""}},
        {"f1001-pm01bs01-nordheim.txt", {"\"dateiformat\":1001", "\"messungenAnzahl\":60"}},
        {"f1003-datum-eichenring.csv",
         {"\"dateiformat\":1003", "Pr\xC3\xBC" "fer:J. Sommer\xC2\xBF", "\"messungenAnzahl\":71"}},
        {"f1-kontrollausdruck-lindenfeld.txt",
         {"\"dateiformat\":1", "\"messungNr\":\"42\"", "\"datum\":\"18.04.2023\"", "\"pruefer\":\"Zizir\"",
          "\"messungenAnzahl\":50"}},
        {"f1002-pm01bs02-weidenweg.pbs",
         {"\"dateiformat\":1002", "\"unvollstaendig\":false", "\"messungenAnzahl\":1501",
          "\"kopfText\":\"03.06.2024 14:05:41\xC2\xBFTiefbauamt Weidenau\xC2\xBF"}},
    };
    for (const Case& c : cases) {
        Result r = RunCli("inspect " + Example(c.file) + " --summary");
        EXPECT_EQ(r.status, 0) << c.file << "\n" << r.err;
        // Searching backwards from position 0 can only match at the very start, so this checks how
        // the output begins.
        EXPECT_EQ(r.out.rfind("{\"messfahrt\":{", 0), 0u) << c.file;
        for (const std::string& s : c.contains) EXPECT_NE(r.out.find(s), std::string::npos) << c.file << ": " << s;
        EXPECT_NE(r.out.find("\"gelesen\":true"), std::string::npos) << c.file;
        EXPECT_NE(r.out.find("\"meldungen\":["), std::string::npos) << c.file;
        // The summary gives the number of points but not the points. The closing quote in the
        // fragment keeps it from matching "messungenAnzahl".
        EXPECT_EQ(r.out.find("\"messungen\":["), std::string::npos) << c.file;
    }
}

TEST(CliInspect, FullOutputHasPointsAndConvertedTexts)
{
    Result r = RunCli("inspect " + Example("f1002-pm01bs02-weidenweg.pbs"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The closing brace is part of the fragment, so the remark must be the last member of its
    // point.
    EXPECT_NE(r.out.find("\"hatKommentar\":true,\"kommentar\":\"L\xC3\xA4ngsriss\"}"), std::string::npos);
    // Points of code 1002 carry -1 in both fields, the same values the binary record tests expect.
    EXPECT_NE(r.out.find("\"geschw\":-1,\"grenzwert\":-1"), std::string::npos);
    EXPECT_NE(r.out.find("\"zeilen\":[\"PM01BS02\",\"Zeitstempel|03.06.2024 14:05:41\""), std::string::npos);
    EXPECT_NE(r.out.find("\"***\\r\\n\"]"), std::string::npos);   // control bytes are escaped
    EXPECT_NE(r.out.find("\"auswahl\":[{"), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');

    // Format 5 takes its remarks from the ".PGC" file beside the measurement.
    Result f5 = RunCli("inspect " + Example("f5-tannbach.dat"));
    ASSERT_EQ(f5.status, 0);
    EXPECT_NE(f5.out.find("\"hatKommentar\":true,\"kommentar\":\"L\xC3\xA4ngsriss\"}"), std::string::npos);

    Result f7 = RunCli("inspect " + Example("f7-lindenallee.txt"));
    ASSERT_EQ(f7.status, 0);
    EXPECT_NE(f7.out.find("\"kommentar\":\"Fahrbahnsch\xC3\xA4" "den\""), std::string::npos);   // Windows-1252 ä
}

TEST(CliInspect, RefusedUnreadableAndWrongUsage)
{
    // Exchange text is read only with the export switch on. Here it is refused like any unknown
    // format, with the message on standard error and nothing on standard output.
    Result exchange = RunCli("inspect " + Example("f1002-imexport001-weidenweg.exp"));
    EXPECT_EQ(exchange.status, 1);
    EXPECT_NE(exchange.err.find("Unerwartetes Dateiformat."), std::string::npos);
    EXPECT_TRUE(exchange.out.empty());

    // The column heading with Sp1 to Sp3 stands near the top of the file, where the control-check
    // reader answers it with a message of its own. The general refusal follows, so both texts are
    // expected.
    std::string multi = ::testing::TempDir() + "nivora-mehrspur.txt";
    if (FILE* f = std::fopen(multi.c_str(), "wb")) {
        std::fputs("Kopf\nGrenzwert 4,0\nSp1   Sp2    Sp3\n-10   0  +10  +20  +30\n35 100\n", f);
        std::fclose(f);
    }
    Result mt = RunCli("inspect '" + multi + "'");
    EXPECT_EQ(mt.status, 1);
    // The reader hands over this message in Windows-1252 with CR LF; the tool prints it in UTF-8
    // with a plain LF.
    EXPECT_NE(mt.err.find("FEHLER\nDieses Dateiformat wird nicht unterst\xC3\xBCtzt!"), std::string::npos) << mt.err;
    EXPECT_NE(mt.err.find("Unerwartetes Dateiformat."), std::string::npos);
    std::remove(multi.c_str());

    // The message has to name the path, so the user can tell which file failed.
    Result missing = RunCli("inspect '/nonexistent/nivora/file.txt'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/nivora/file.txt"), std::string::npos);
    EXPECT_EQ(RunCli("inspect " + std::string("'") + NIVORA_EXAMPLES + "'").status, 1);   // a folder

    // Status 2 stands for wrong usage and 1 for a file that could not be read or was refused. The
    // unknown option is paired with a readable example, so only the option can cause the 2.
    EXPECT_EQ(RunCli("").status, 2);
    EXPECT_EQ(RunCli("inspect").status, 2);
    EXPECT_EQ(RunCli("inspect a b").status, 2);
    EXPECT_EQ(RunCli("inspect --bogus " + Example("f3-birkenweg.txt")).status, 2);
    EXPECT_EQ(RunCli("frobnicate x").status, 2);
}
