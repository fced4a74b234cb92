// Opening reads: the measurement, its ".zi4" file and its comparison file keep every byte and
// their modification times, and nothing new appears beside them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>

#include "NivoraDocFixture.h"

using namespace doctest;

namespace {

// Both halves are needed: a file rewritten with identical bytes would show only in its
// modification time.
struct Stand {
    std::string bytes;
    fs::file_time_type mtime;
};

// Looks at the folder's top level only and keys each entry by its bare name. Each entry is read as
// a file, so the folder must hold plain files.
std::map<std::string, Stand> Record(const fs::path& dir)
{
    std::map<std::string, Stand> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = {Slurp(e.path().string()), e.last_write_time()};
    return out;
}

// Compares the names as sets first, so an added or a vanished file fails there, then compares
// bytes and times of the files recorded before. The text in after goes with each failure, because
// one test calls this many times.
void ExpectUnchanged(const std::map<std::string, Stand>& before, const fs::path& dir, const std::string& after)
{
    SCOPED_TRACE(after);
    const auto now = Record(dir);
    std::set<std::string> namesBefore, namesNow;
    for (const auto& [n, s] : before) namesBefore.insert(n);
    for (const auto& [n, s] : now) namesNow.insert(n);
    EXPECT_EQ(namesNow, namesBefore);
    for (const auto& [n, s] : before) {
        auto it = now.find(n);
        // A vanished file has already failed the set comparison; skipping it keeps the end
        // iterator from being dereferenced.
        if (it == now.end()) continue;
        // Compared as a bool, so a failure prints the file's name and not its whole content.
        EXPECT_TRUE(it->second.bytes == s.bytes) << n;
        EXPECT_TRUE(it->second.mtime == s.mtime) << n;
    }
}

}  // namespace

TEST(NivoraDocReadOnly, OpeningChangesNoFile)
{
    TempFolder dir("nur-lesen");
    for (const char* name : {"f7-lindenallee.txt", "f7-lindenallee.txt.zi4", "f7-lindenallee-2023.txt",
                             "f3-birkenweg.txt", "f1002-pm01bs02-weidenweg.pbs", "f1002-pm01bs02-weidenweg.pbs.zi4"}) {
        fs::copy_file(fs::path(NIVORA_EXAMPLES) / name, dir.path() / name);
        // An old time, so that any write would show.
        fs::last_write_time(dir.path() / name, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    }
    // Taken only once the times are set back; a record made earlier would differ from the later
    // ones.
    const auto before = Record(dir.path());
    ASSERT_EQ(before.size(), 6u);

    for (const char* name : {"f7-lindenallee.txt", "f3-birkenweg.txt", "f1002-pm01bs02-weidenweg.pbs"}) {
        SCOPED_TRACE(name);
        RecordingPrompts prompts;
        {
            // The enclosing block ends the document's life before the folder is compared, so a
            // write made by its destructor would show too.
            CNivoraDoc doc(VORGABEN(), &prompts);
            ASSERT_TRUE(doc.OnOpenDocument(dir / name));
            // Converted first, because comparing two const char* would compare addresses.
            if (std::string(name) == "f7-lindenallee.txt") {
                // The comparison file was found beside the measurement and read.
                EXPECT_TRUE(doc.vergleichsfahrten[0].IsRead());
                EXPECT_EQ(doc.vergleichsfahrten[0].messungen.size(), 3201u);
                EXPECT_TRUE(doc.bearbeitungsstand.vorhanden);
            }
            doc.DeleteContents();   // what closing does
        }
        ExpectUnchanged(before, dir.path(), std::string("document ") + name);

#ifdef NIVORA_CLI   // the Qt build only
        // The single quotes make the shell take the path as one word, even with spaces in it.
        const std::string datei = "'" + (dir / name) + "'";
        for (const std::string& args : {"inspect " + datei,
                                        "inspect " + datei + " --summary --kilometrage '1000;1' --mirror",
                                        "render " + datei + " --kind diagram --log"}) {
            std::string cmd = std::string("'") + NIVORA_CLI + "' " + args + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
            ExpectUnchanged(before, dir.path(), args);
        }
#endif
    }
}
