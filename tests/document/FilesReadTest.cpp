// The list of files an open flow read, which every writer asks before it writes: each file
// under every name it can be given, and nothing else.

#include <gtest/gtest.h>

#include <filesystem>

#include "document/MessdatenexportModell.h"
#include "document/NivoraDoc.h"
#include "NivoraDocFixture.h"
#include "platform/MemorySettings.h"
#include "resources/ExportTexte.h"

namespace fs = std::filesystem;

// Checks the document's record of the files it read on opening, and the refusal to write that
// rests on it. The first test opens two example measurements in a temporary folder and asks the
// record for links, detours and the state file's name. The second lets the export model aim at a
// recorded file and expects an error message and unchanged bytes.
TEST(FilesRead, EveryFileTheOpenFlowReadUnderEveryName)
{
    doctest::TempFolder tmp("gelesen");
    for (const char* name : {"f5-tannbach.dat", "f5-tannbach.PGC", "f7-lindenallee.txt", "f7-lindenallee.txt.zi4",
                             "f7-lindenallee-2023.txt"})
        fs::copy_file(fs::path(NIVORA_EXAMPLES) / name, tmp.path() / name);
    // Other names for the same files, where the system has them.
    std::error_code ec;
    // The error_code overloads report failure in ec instead of throwing, so on a system without
    // links the test goes on and the table falls back to a name already listed.
    fs::create_symlink(tmp / "f5-tannbach.PGC", tmp / "link.csv", ec);
    const bool link = !ec;
    // A hard link is a second name with nothing in its path that leads to the first, so comparing
    // resolved paths would not find it; the record has to recognise the file itself.
    fs::create_hard_link(tmp / "f7-lindenallee-2023.txt", tmp / "hart.csv", ec);
    const bool hart = !ec;
    // The folder has to exist, or a path such as sub/../f5-tannbach.PGC would not resolve on a
    // POSIX system.
    fs::create_directories(tmp / "sub");

    struct Fall {
        const char* messung;
        std::vector<std::string> gelesen;
        std::vector<std::string> nicht;
    } faelle[] = {
        {"f5-tannbach.dat",
         {tmp / "f5-tannbach.dat", tmp / "f5-tannbach.PGC", link ? tmp / "link.csv" : tmp / "f5-tannbach.PGC",
          tmp / "sub/../f5-tannbach.PGC",
          tmp / "f5-tannbach.dat.zi4"},   // no processing state yet: its name is kept all the same
         {tmp / "f5-tannbach.csv", tmp / "f7-lindenallee.txt", tmp.path().string()}},
        {"f7-lindenallee.txt",
         {tmp / "f7-lindenallee.txt", tmp / "f7-lindenallee.txt.zi4", tmp / "f7-lindenallee-2023.txt",
          hart ? tmp / "hart.csv" : tmp / "f7-lindenallee.txt", tmp / "./f7-lindenallee-2023.txt"},
         {tmp / "f7-lindenallee.PGC", tmp / "f5-tannbach.PGC", tmp / "sub"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.messung);
        // A new document for each case: the second case expects f5-tannbach.PGC to be unknown,
        // although the first has just read it.
        CNivoraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(tmp / f.messung));
        for (const std::string& p : f.gelesen) EXPECT_TRUE(doc.geleseneDateien.Contains(p)) << p;
        for (const std::string& p : f.nicht) EXPECT_FALSE(doc.geleseneDateien.Contains(p)) << p;
    }
}

TEST(FilesRead, TheDesktopExportNeverReplacesTheRemarkFile)
{
    doctest::TempFolder tmp("exp");
    for (const char* name : {"f5-tannbach.dat", "f5-tannbach.PGC"})
        fs::copy_file(fs::path(NIVORA_EXAMPLES) / name, tmp.path() / name);
    const std::string vorher = doctest::Slurp(tmp / "f5-tannbach.PGC");
    CNivoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(tmp / "f5-tannbach.dat"));
    doctest::RecordingPrompts prompts;
    platform::MemorySettings settings;
    CMessdatenexportModell m(doc, prompts, &settings);
    // The function stands in for the save dialog and returns the path the user picked, here the
    // remark file read on opening.
    EXPECT_EQ(m.InDateiSpeichern([&](const std::string&) { return tmp / "f5-tannbach.PGC"; }),
              CMessdatenexportModell::Ergebnis::Fehler);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("wird von dieser Messung gelesen"), std::string::npos)
        << prompts.Messages()[0].text;
    EXPECT_EQ(doctest::Slurp(tmp / "f5-tannbach.PGC"), vorher);
}
