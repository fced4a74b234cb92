// The batch's workers: both forms (forked children, the program started again per file) give
// the same outputs and reasons; a worker killed by the system leaves no temporary file; names
// read from stdin are bounded; --jobs stays within the cores.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CliRun.h"
#include "bench/MeasurementGen.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

struct Pool {
    const char* name;
    const char* env;   // prefix of the command line
};
// The blank at the end of the prefix belongs to it, as the program's path is pasted on directly.
// An empty prefix leaves the form to the program's default.
const Pool kPools[] = {{"fork", ""}, {"process", "NIVORA_BATCH_WORKERS=process "}};

// Names with a leading dot. The test with the killed worker takes one as the sign that an output
// is being written.
std::set<std::string> Hidden(const fs::path& dir)
{
    std::set<std::string> hidden;
    for (const std::string& n : Names(dir))
        if (!n.empty() && n[0] == '.') hidden.insert(n);
    return hidden;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The children of a process, from /proc.
std::vector<pid_t> Children(pid_t parent)
{
    std::vector<pid_t> kids;
    if (DIR* d = ::opendir("/proc")) {
        while (dirent* e = ::readdir(d)) {
            // Entries that are no process, such as "self", become 0 and are skipped.
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0) continue;
            // A process may end between the listing and this read; the text is then empty, has no
            // bracket and is passed over.
            const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
            // The name in brackets may itself hold blanks and brackets, so the fields are read
            // from behind the last one: "71 (a b) c) S 40" gives state S and parent 40.
            const size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            int ppid = 0;
            char state = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
                kids.push_back(pid);
        }
        ::closedir(d);
    }
    return kids;
}

}  // namespace

TEST(ToolsBatchWorkers, BothFormsGiveTheSameOutputsAndReasons)
{
    Ordner in("formen-in");
    fs::copy_file(Example("f7-lindenallee.txt"), in / "a.txt");
    fs::copy_file(Example("f7-lindenallee.txt.zi4"), in / "a.txt.zi4");
    fs::copy_file(Example("f3-birkenweg.txt"), in / "b.txt");
    fs::copy_file(Example("f1002-imexport001-weidenweg.exp"), in / "c.exp");   // refused
    std::string summary[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kPools[k].name);
        Ordner out(std::string("formen-") + kPools[k].name);
        // A folder that does not exist yet, two levels deep.
        const std::string ziel = out / "neu/anlagen";
        Result r = RunShell(std::string(kPools[k].env) + Cli() + " render " + Quote(in / "a.txt") + " " +
                            Quote(in / "b.txt") + " " + Quote(in / "c.exp") + " --out " + Quote(ziel) + " --jobs 2");
        EXPECT_EQ(r.status, 1) << r.err;
        ASSERT_TRUE(fs::is_directory(ziel)) << r.err;
        EXPECT_EQ(Names(ziel), (std::set<std::string>{"a-diagramm.pdf", "a-auswertung.pdf", "b-diagramm.pdf",
                                                      "b-auswertung.pdf"}));
        const size_t zeile = r.err.find("  " + (in / "c.exp") + ": ");
        ASSERT_NE(zeile, std::string::npos) << r.err;
        EXPECT_NE(r.err.substr(zeile, r.err.find('\n', zeile) - zeile).find("Unerwartetes Dateiformat."), std::string::npos)
            << r.err;
        const size_t at = r.err.find("2 of 3 files rendered");
        ASSERT_NE(at, std::string::npos) << r.err;
        // Cut before " into ", since the output folder differs between the two forms while the
        // counts must not.
        summary[k] = r.err.substr(at, r.err.find(" into ", at) - at);
    }
    EXPECT_EQ(summary[0], summary[1]) << "the same pages counted by both forms";
}

TEST(ToolsBatchWorkers, AKilledWorkerLeavesNoTemporaryFileAndItsFileIsListed)
{
    Ordner in("getoetet-in");
    gen::Format7Spec spec;
    spec.points = 400000;   // a run of 40 km: its diagram takes a while to write
    {
        std::ofstream(in / "lang.txt", std::ios::binary) << gen::Format7(spec);
    }
    fs::copy_file(Example("f3-birkenweg.txt"), in / "kurz.txt");
    for (const Pool& pool : kPools) {
        SCOPED_TRACE(pool.name);
        Ordner out(std::string("getoetet-") + pool.name);
        // Beside the output folder, not in it, so that it does not show up among the names
        // compared below; it is therefore removed by hand.
        const std::string err = out / "../getoetet.err";
        // exec and env each replace the process that ran them, so the forked process becomes the
        // program itself and its children are the workers. With a shell left in between, Children
        // would find the program instead. env is needed because exec would take a leading
        // assignment for a command name.
        const std::string cmd = "exec env " + std::string(pool.env) + Cli() + " render " + Quote(in / "lang.txt") + " " +
                                Quote(in / "kurz.txt") + " --kind diagram --max-pages 100000 --jobs 2 --out " +
                                Quote(out.str()) + " 2>" + Quote(err);
        const pid_t batch = ::fork();
        ASSERT_GE(batch, 0);
        if (batch == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            // Reached only if the shell could not be started. _Exit skips the exit handlers and
            // buffers copied from the test process.
            std::_Exit(127);
        }
        // Wait until the short file is done and the long file's worker, then the only one, is
        // writing; then kill it as the system would.
        const fs::path ordner(out.str());
        pid_t opfer = 0;
        for (int i = 0; i < 6000 && opfer == 0; ++i) {
            const std::vector<pid_t> kinder = Children(batch);
            // The three signs together single out the long file's worker: the short output has its
            // final name, a hidden file is there, and one child remains. With two children the
            // signal could hit the wrong one.
            if (fs::exists(ordner / "kurz-diagramm.pdf") && !Hidden(ordner).empty() && kinder.size() == 1)
                opfer = kinder[0];
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(opfer, 0) << "the long file's worker never began to write";
        ASSERT_EQ(::kill(opfer, SIGKILL), 0);
        int st = 0;
        // A signal arriving here only interrupts the wait, so the call is repeated until the batch
        // has really ended.
        while (::waitpid(batch, &st, 0) < 0 && errno == EINTR) {}
        const std::string meldung = Slurp(err);
        std::remove(err.c_str());
        ASSERT_TRUE(WIFEXITED(st)) << meldung;
        EXPECT_EQ(WEXITSTATUS(st), 1) << meldung;
        EXPECT_EQ(Names(ordner), (std::set<std::string>{"kurz-diagramm.pdf"})) << "nothing of the killed worker is left";
        EXPECT_NE(meldung.find("  " + (in / "lang.txt") + ": ended by signal 9"), std::string::npos) << meldung;
    }
}

TEST(ToolsBatchWorkers, NamesOnStdinAreBoundedAndTheRefusedLineIsNamed)
{
    Ordner in("stdin");
    const std::string gut = Example("f3-birkenweg.txt");
    const std::string lang(5000, 'a');
    struct Fall {
        const char* name;
        std::string eingabe;   // shell command whose output is the list
        std::string meldung;
    } faelle[] = {
        {"long line", "printf '%s\\n%s\\n' " + Quote(gut) + " " + Quote(lang),
         "line 2 of standard input is longer than 4095 bytes, the longest path: no file name; nothing rendered"},
        {"endless zeros", "head -c 50000000 /dev/zero",
         "line 1 of standard input holds a NUL byte: no file name; nothing rendered"},
        {"endless line", "head -c 50000000 /dev/zero | tr '\\0' x",
         "line 1 of standard input is longer than 4095 bytes"},
        {"NUL in the third line", "printf '%s\\r\\n\\n\\0x\\n' " + Quote(gut),
         "line 3 of standard input holds a NUL byte"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string ziel = in / "aus";
        Result r = RunShell(f.eingabe + " | " + Cli() + " render - --out " + Quote(ziel));
        EXPECT_EQ(r.status, 2) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find("nivora-cli: error: " + f.meldung), std::string::npos) << r.err.substr(0, 300);
        // The message alone stays well below this, while echoing the 5000 letters would exceed it.
        EXPECT_LT(r.err.size(), 400u) << "the refused line is not printed back";
        EXPECT_FALSE(fs::exists(ziel)) << "nothing is begun";
    }
    // A name of the longest length passes on to the file's own check.
    const std::string langGrenze(4095, 'b');
    // 4095 bytes is the last length accepted, so the list is read and the file fails on its own:
    // status 1, not 2.
    Result r = RunShell("printf '%s\\n' " + Quote(langGrenze) + " | " + Cli() + " render - --out " + Quote(in / "aus"));
    EXPECT_EQ(r.status, 1) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find("standard input"), std::string::npos) << r.err.substr(0, 300);
}

TEST(ToolsBatchWorkers, JobsAreCappedAtTheCoresWithAMessage)
{
    if (std::system("command -v taskset >/dev/null 2>&1") != 0) GTEST_SKIP() << "taskset is missing";
    Ordner out("jobs");
    const std::string files = Quote(Example("f7-lindenallee.txt")) + " " + Quote(Example("f3-birkenweg.txt"));
    struct Fall {
        std::string jobs;
        bool capped;
    } faelle[] = {{"--jobs 1000", true}, {"--jobs 2", false}, {"", false}};
    // The three runs share one output folder, so the later ones must also succeed with earlier
    // outputs in place.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.jobs);
        // Pinning to two cores fixes the expected number at 2, however many more the machine has.
        Result r = RunShell("taskset -c 0,1 " + Cli() + " render " + files + " --kind evaluation " + f.jobs +
                            " --out " + Quote(out.str()));
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string meldung = "nivora-cli: warning: --jobs 1000 is capped at 2, the number of cores here\n";
        // Checks both ways: the warning must be there for 1000 and absent for 2, which is just at
        // the limit, and without the option.
        EXPECT_EQ(r.err.find(meldung) != std::string::npos, f.capped) << r.err;
        EXPECT_NE(r.err.find("2 of 2 files rendered"), std::string::npos) << r.err;
    }
}
