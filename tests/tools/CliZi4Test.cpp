// nivora-cli given a processing-state file: it opens the measurement beside it, or ends with
// exit 1 and a message when there is none; nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"

using namespace clitest;

namespace {

namespace fs = std::filesystem;

// Hands the program processing-state files (.zi4) instead of measurements. The first test expects
// the measurement beside the state file to be opened; the second builds a temporary folder of
// state files that lead to no measurement and expects status 1, a fitting message and an unchanged
// folder from both inspect and render.
TEST(ToolsZi4, AProcessingStateOpensTheMeasurementBesideIt)
{
    Json d = Inspect(Quote(Example("f7-lindenallee.txt.zi4")) + " --summary");
    EXPECT_EQ(d["dokumentPfad"].s, Example("f7-lindenallee.txt"));
    EXPECT_TRUE(d["bearbeitungsstand"]["vorhanden"].b);
    EXPECT_EQ(d["bearbeitungsstand"]["pfad"].s, Example("f7-lindenallee.txt.zi4"));
    EXPECT_EQ(d["messfahrt"]["messungenAnzahl"].Int(), 3201);
}

TEST(ToolsZi4, AProcessingStateWithoutMeasurementEndsWithExit1AndAMessage)
{
    // The process id keeps test runs at the same time out of each other's folder; whatever an
    // earlier run with the same id left is removed first.
    const fs::path dir = fs::path(::testing::TempDir()) / ("nivora-zi4-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "ordner.zi4");
    // This folder has the name that mess.zi4 gives for its measurement, which brings the message
    // about a folder instead of a file.
    fs::create_directories(dir / "mess");
    for (const char* name : {"allein.txt.zi4", "mess.zi4", ".zi4"}) std::ofstream(dir / name) << "MASSSTAB=1\r\n";

    struct Fall {
        const char* name;
        const char* meldung;
    } faelle[] = {
        {"allein.txt.zi4", "Die zugeh\xC3\xB6rige Messdatei\n"},
        {"mess.zi4", "Neben ihr liegt keine Messdatei, sondern der Ordner\n"},
        {"ordner.zi4", "ist ein Ordner und kein Bearbeitungsstand"},
        {".zi4", "ihr Name nennt keine Messung."},
    };
    for (const Fall& f : faelle) {
        for (const char* befehl : {"inspect ", "render "}) {
            SCOPED_TRACE(std::string(befehl) + f.name);
            const std::string out = (dir / "out.pdf").string();
            // Only render gets an output path, so a PDF written despite the refusal would turn up
            // in the count below.
            Result r = RunCli(befehl + Quote((dir / f.name).string()) +
                              (befehl[0] == 'r' ? " --kind diagram --out " + Quote(out) : std::string()));
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(r.out.empty());
            EXPECT_NE(r.err.find(f.meldung), std::string::npos) << r.err;
            EXPECT_NE(r.err.find((dir / f.name).string()), std::string::npos) << r.err;
        }
    }
    // Nothing was written: the folder holds what it held.
    int eintraege = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        ++eintraege;
        if (e.is_regular_file()) {
            // "MASSSTAB=1" and CR LF are 12 bytes, so a state file that was rewritten with another
            // length is noticed.
            EXPECT_EQ(e.file_size(), 12u) << e.path();
        }
    }
    // Two folders and three state files; out.pdf would be a sixth entry.
    EXPECT_EQ(eintraege, 5);
    fs::remove_all(dir);
}

}  // namespace
