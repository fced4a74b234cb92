// Where nivora-cli's outputs go, for every kind of thing an output name can stand for: a new or
// regular file is replaced whole and keeps its mode, a device or FIFO is written where it is,
// a link's target is replaced unless someone else planted the link in a shared folder, names
// are bytes of any kind and of the system's full length. Nothing hidden is ever left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "CliRun.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

// With position 0, rfind compares at the start alone and does not search the rest. Output shorter
// than the magic, such as an empty file, gives false.
bool Starts(const std::string& bytes, const std::string& magic)
{
    return bytes.rfind(magic, 0) == 0;
}

// Lists the dot files directly in dir, which is where a leftover temporary file would show up. The
// iterator leaves out "." and ".." itself and does not enter subfolders, so each folder of
// interest needs its own call. A folder that does not exist throws.
std::vector<std::string> Hidden(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
}

// Looks at the name itself and does not follow a link, so a link that was replaced by a file
// cannot pass unnoticed. On failure the expectation is recorded and a zeroed struct comes back,
// whose mode matches no file type.
struct stat Lstat(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

struct Writer {
    const char* name;
    std::string command;   // up to --out
    std::string ext;
    std::string page;      // what a page file adds to the name
    std::string magic;
};

// One command for each output format, limited to one page where there are pages. SVG and PNG are
// written as a file per page, so --out x.svg produces x-1.svg, while PDF and CSV use the name as
// given. The magic is the start of a finished file; for the export it is the UTF-8 byte order
// mark.
std::vector<Writer> Writers()
{
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    return {
        {"render PDF", "render " + f7 + " --kind diagram --pages 1", ".pdf", "", "%PDF-"},
        {"render SVG", "render " + f7 + " --kind evaluation --pages 1", ".svg", "-1", "<?xml"},
        {"render PNG", "render " + f7 + " --kind diagram --pages 1", ".png", "-1", "\x89PNG"},
        {"export", "export " + f7 + " --what points", ".csv", "", "\xEF\xBB\xBF"},
    };
}

// One kind of output: made in a fresh folder under the name the writer will write (file), it
// says how to run the command and checks what became of the output.
struct Kind {
    const char* name;
    bool root = false;   // needs root to be set up (another user's file or link, a device node)
    // The exit status expected from the command. For any value but 0 the test also demands that no
    // "wrote" message appears.
    int status = 0;
    // Runs before the command. It returns void because the ASSERT macros need that; a failed one
    // leaves this function but not the test around it.
    std::function<void(const Ordner& dir, const std::string& file)> make;
    // The shell line around the command (a FIFO needs its reader).
    std::function<std::string(const Ordner& dir, const std::string& file, const std::string& cmd)> run;
    // Runs after the command whatever its status was, so a refused output can be checked for
    // having been left alone.
    std::function<void(const Ordner& dir, const std::string& file, const Writer& w, const Result& r)> check;
};

// The run step for kinds that need no second process: the command goes to the shell unchanged.
std::string Plain(const Ordner&, const std::string&, const std::string& cmd) { return cmd; }

// The table behind the test of all writers. Each entry sets up the output name, may wrap the
// command, and then checks both the content and what kind of thing the name still is.
std::vector<Kind> Kinds()
{
    std::vector<Kind> k;
    k.push_back({"new file", false, 0, [](const Ordner&, const std::string&) {}, Plain,
                 [](const Ordner&, const std::string& f, const Writer& w, const Result&) {
                     EXPECT_TRUE(Starts(Bytes(f), w.magic));
                 }});
    // The old content is shorter than any magic, so the check can succeed only once new output is
    // in place.
    k.push_back({"regular file", false, 0, [](const Ordner&, const std::string& f) { Put(f, "old"); }, Plain,
                 [](const Ordner&, const std::string& f, const Writer& w, const Result&) {
                     EXPECT_TRUE(S_ISREG(Lstat(f).st_mode));
                     EXPECT_TRUE(Starts(Bytes(f), w.magic));
                 }});
    // The mode is narrower than a newly created file usually gets, so it survives only if the
    // writer carries it over to the replacement.
    k.push_back({"mode 0600 file", false, 0,
                 [](const Ordner&, const std::string& f) {
                     Put(f, "old");
                     ::chmod(f.c_str(), 0600);
                 },
                 Plain,
                 [](const Ordner&, const std::string& f, const Writer& w, const Result&) {
                     // The mask drops the file type bits and keeps the permissions together with
                     // the set-id and sticky bits.
                     EXPECT_EQ(Lstat(f).st_mode & 07777, 0600u);
                     EXPECT_TRUE(Starts(Bytes(f), w.magic));
                 }});
    k.push_back({"another user's 0640 file", true, 0,
                 [](const Ordner&, const std::string& f) {
                     Put(f, "old");
                     ::chmod(f.c_str(), 0640);
                     // Giving a file away needs root, hence the flag on this entry. The id 65534
                     // merely has to differ from the user running the test; owner and group must
                     // both still be there after the file is replaced.
                     ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
                 },
                 Plain,
                 [](const Ordner&, const std::string& f, const Writer& w, const Result&) {
                     const struct stat st = Lstat(f);
                     EXPECT_EQ(st.st_mode & 07777, 0640u);
                     EXPECT_EQ(st.st_uid, 65534u);
                     EXPECT_EQ(st.st_gid, 65534u);
                     EXPECT_TRUE(Starts(Bytes(f), w.magic));
                 }});
    // Opening a FIFO for writing waits for a reader, so cat is started in the background before
    // the command. The wait at the end holds the shell until cat has written everything to "got",
    // which the check reads next.
    k.push_back({"FIFO", false, 0, [](const Ordner&, const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                 [](const Ordner& dir, const std::string& f, const std::string& cmd) {
                     // A writer that replaced the FIFO leaves its reader waiting: it gives up after a while.
                     return "timeout 30 cat " + Quote(f) + " > " + Quote(dir / "got") + " & " + cmd + "; wait";
                 },
                 [](const Ordner& dir, const std::string& f, const Writer& w, const Result&) {
                     EXPECT_TRUE(S_ISFIFO(Lstat(f).st_mode)) << "the FIFO is still there";
                     EXPECT_TRUE(Starts(Bytes(dir / "got"), w.magic)) << "its reader got the output";
                 }});
    k.push_back({"device node", true, 0,
                 [](const Ordner&, const std::string& f) {
                     // Creating a device node needs root. What is written to this device is gone,
                     // so the check cannot look at the content and compares the node instead.
                     ASSERT_EQ(::mknod(f.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);   // a null device
                 },
                 Plain,
                 [](const Ordner&, const std::string& f, const Writer&, const Result&) {
                     const struct stat st = Lstat(f);
                     EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still there";
                     // The device number is compared too, so another character device under the
                     // same name would not pass.
                     EXPECT_EQ(st.st_rdev, makedev(1, 3));
                 }});
    // The target lies in a folder of its own, so that the test sees where the writer works: the
    // link must stay, the file behind it gets the new content and keeps its unusual mode 0604.
    k.push_back({"own link to a file in another folder", false, 0,
                 [](const Ordner& dir, const std::string& f) {
                     fs::create_directories(dir / "ziel");
                     Put(dir / "ziel/t", "old");
                     ::chmod((dir / "ziel/t").c_str(), 0604);
                     fs::create_symlink(dir / "ziel/t", f);
                 },
                 Plain,
                 [](const Ordner& dir, const std::string& f, const Writer& w, const Result&) {
                     EXPECT_TRUE(fs::is_symlink(f)) << "the link stays a link";
                     EXPECT_TRUE(Starts(Bytes(dir / "ziel/t"), w.magic)) << "its target is replaced";
                     EXPECT_EQ(Lstat(dir / "ziel/t").st_mode & 07777, 0604u);
                     // The test around this looks for hidden files in the main folder and in "aus"
                     // alone, so the target's folder has to be checked here.
                     EXPECT_TRUE(Hidden(dir.path() / "ziel").empty());
                 }});
    k.push_back({"own relative link in a shared folder", false, 0,
                 [](const Ordner& dir, const std::string& f) {
                     ::chmod(fs::path(f).parent_path().c_str(), 01777);
                     Put(dir / "t", "old");
                     // A relative target counts from the folder of the link, not from the working
                     // directory: aus/x.pdf with "../t" means t in the main folder.
                     fs::create_symlink("../t", f);
                 },
                 Plain,
                 [](const Ordner& dir, const std::string& f, const Writer& w, const Result&) {
                     EXPECT_TRUE(fs::is_symlink(f));
                     EXPECT_TRUE(Starts(Bytes(dir / "t"), w.magic));
                 }});
    // The same kind of shared folder as before, writable by everyone and with the sticky bit, but
    // now the link belongs to someone else. Ownership makes the difference between following the
    // link and refusing with status 1.
    k.push_back({"link planted by another user in a shared folder", true, 1,
                 [](const Ordner& dir, const std::string& f) {
                     ::chmod(fs::path(f).parent_path().c_str(), 01777);
                     Put(dir / "t", "old");
                     fs::create_symlink(dir / "t", f);
                     // lchown changes the owner of the link itself; chown would follow it and give
                     // away the target.
                     ASSERT_EQ(::lchown(f.c_str(), 65534, 65534), 0);
                 },
                 Plain,
                 [](const Ordner& dir, const std::string& f, const Writer&, const Result& r) {
                     EXPECT_TRUE(fs::is_symlink(f)) << "the link is left alone";
                     EXPECT_EQ(Bytes(dir / "t"), "old") << "its target too";
                     EXPECT_NE(r.err.find("not followed"), std::string::npos) << r.err;
                 }});
    return k;
}

}  // namespace

// Runs each writer against each kind of output, in a fresh folder for each pair, so that nothing
// from one pair can influence the next.
TEST(ToolsOutputKinds, EveryKindOfOutputWithEveryWriter)
{
    for (const Writer& w : Writers()) {
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(std::string(w.name) + ", " + kind.name);
            // Skips this one entry and goes on with the others; GTEST_SKIP would end the whole
            // test.
            if (kind.root && ::geteuid() != 0) continue;   // cannot be set up without root
            Ordner dir("arten");
            fs::create_directories(dir / "aus");
            const std::string out = dir / ("aus/x" + w.ext);
            // out is the name given to the command, file the one that gets written: for SVG these
            // are aus/x.svg and aus/x-1.svg. The kinds have to prepare file, because a link or
            // FIFO under the other name would not be touched.
            const std::string file = dir / ("aus/x" + w.page + w.ext);
            kind.make(dir, file);
            Result r = RunShell(kind.run(dir, file, Cli() + " " + w.command + " --out " + Quote(out)));
            EXPECT_EQ(r.status, kind.status) << r.err;
            if (kind.status != 0) { EXPECT_EQ(r.err.find("wrote"), std::string::npos) << r.err; }
            kind.check(dir, file, w, r);
            // A temporary file may be made beside the output or beside the target of a link. Some
            // targets lie in the main folder, so both places are looked at.
            EXPECT_TRUE(Hidden(dir.path() / "aus").empty()) << "no temporary file stays";
            EXPECT_TRUE(Hidden(dir.path()).empty());
        }
    }
}

// Linux limits a name to 255 bytes, and the tool has to reach that limit. A temporary name formed
// by lengthening the output's name would already fail there, and at 250 bytes as soon as it added
// more than five.
TEST(ToolsOutputKinds, NamesAreBytesOfAnyKindAndTheSystemsFullLength)
{
    for (const Writer& w : Writers()) {
        // The lengths are those of the written file, page suffix and extension included. For SVG
        // these take 2 + 4 bytes, which leaves 249 letters for a name of 255.
        for (const std::string& base : {std::string("Stra\xE4" "e"),                      // Windows-1252, not UTF-8
                                        std::string(250 - w.page.size() - w.ext.size(), 'n'),  // 250 bytes
                                        std::string(255 - w.page.size() - w.ext.size(), 'm')}) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(base.size()) + " bytes");
            Ordner dir("namen");
            const std::string file = dir / (base + w.page + w.ext);
            Result r = RunCli(w.command + " --out " + Quote(dir / (base + w.ext)));
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(Starts(Bytes(file), w.magic));
            // Comparing the whole folder shows two things at once: the bytes of the name are
            // unchanged, and no other file was left beside it.
            EXPECT_EQ(Names(dir.path()), std::set<std::string>{fs::path(file).filename().string()});
        }
    }
    // One byte over the system's limit: refused with the system's reason, nothing left.
    Ordner dir("zulang");
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        // For SVG and PNG the name on the command line has 254 bytes and is itself allowed; the
        // page suffix brings the written one to 256. The error has to be noticed for the final
        // name.
        Result r = RunCli(w.command + " --out " + Quote(dir / (std::string(256 - w.page.size() - w.ext.size(), 'l') + w.ext)));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
        // The writers share this folder, so it must still be empty after each of them.
        EXPECT_TRUE(Names(dir.path()).empty());
    }
}

// With several inputs --out names a folder, and each output is named after its input. The byte E4
// is not valid UTF-8 on its own, so it arrives intact only if the name is never converted on the
// way.
TEST(ToolsOutputKinds, ABatchTakesInputNamesAsBytes)
{
    Ordner dir("stapel");
    const std::string eingabe = dir / "Stra\xE4" "e.txt";
    fs::copy_file(Example("f7-lindenallee.txt"), eingabe);
    Result r = RunCli("render " + Quote(eingabe) + " " + Quote(Example("f3-birkenweg.txt")) + " --kind diagram --out " +
                      Quote(dir / "aus"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Starts(Bytes(dir / "aus/Stra\xE4" "e-diagramm.pdf"), "%PDF-"));
    EXPECT_TRUE(Hidden(dir.path() / "aus").empty());
}

TEST(ToolsOutputKinds, StandardOutputForExportAndPdf)
{
    Ordner dir("stdout");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    // The end is kept beside the magic because a stream that was cut off would still begin
    // correctly.
    struct Case {
        std::string args;
        std::string magic;
        std::string end;
    } cases[] = {
        {"export " + f7 + " --what points --out -", "\xEF\xBB\xBF", "\r\n"},
        {"export " + f7 + " --what sections --out /dev/stdout", "\xEF\xBB\xBF", "\r\n"},
        {"render " + f7 + " --kind diagram --out -", "%PDF-", "%%EOF\n"},
        {"render " + f7 + " --kind report --out /dev/stdout", "%PDF-", "%%EOF\n"},
    };
    // Each command runs inside the empty folder, so a file wrongly created under the name "-"
    // would show up in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Through a pipe, the way standard output is mostly used.
        Result r = RunShell("cd " + Quote(dir.str()) + " && " + Cli() + " " + c.args + " | cat");
        EXPECT_TRUE(Starts(r.out, c.magic)) << r.err;
        // The min keeps the start position from going below zero: output shorter than the expected
        // end is compared as a whole and reported, where substr would otherwise throw.
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), c.end.size())), c.end) << "the whole output";
        EXPECT_EQ(r.err.find("wrote"), std::string::npos) << r.err;
        EXPECT_TRUE(Names(dir.path()).empty()) << "no file named after standard output";
    }
    // A device given by its name: written where it is.
    Result r = RunCli("export " + f7 + " --what points --out /dev/null");
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    // The file type is checked because replacing the output, as is done for regular files, would
    // have put a plain file in place of the device.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A full device: its reason, and a failure.
    r = RunCli("export " + f7 + " --what points --out /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    // A failed write must not remove or replace the device either.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The log and the pages cannot share standard output.
    r = RunCli("render " + f7 + " --kind diagram --log --out -");
    // Status 2 marks this as wrong usage: log and PDF mixed in one stream could not be separated
    // again.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("both go to standard output"), std::string::npos) << r.err;
}

// Three points are enough for a huge run, since the last one lies at 1000000.0 m. head leaves
// after 2000 bytes, and the next write to the log meets a closed pipe while the PDF is still being
// made.
TEST(ToolsOutputKinds, ARenderEndedByAClosedPipeLeavesNoFile)
{
    Ordner dir("pipe");
    // Thousands of pages: the reader is gone long before the PDF is finished.
    Put(dir / "weit.txt", "14.05.2024 09:32:10\r\nMessstelle: Test\r\nPosition;Abweichung;Breite;Bemerkung\r\n"
                          "0.0;0.4;3.50;0;\r\n0.1;0.2;3.50;0;\r\n1000000.0;0.5;3.50;0;\r\n");
    fs::create_directories(dir / "aus");
    // The status of a pipeline is that of its last command, here head, so the test judges by the
    // folder and not by the status.
    Result r = RunShell(Cli() + " render " + Quote(dir / "weit.txt") + " --kind diagram --max-pages 5000 --log --out " +
                        Quote(dir / "aus/d.pdf") + " | head -c 2000 >/dev/null");
    EXPECT_TRUE(Names(dir.path() / "aus").empty()) << "neither the PDF nor its temporary file";
}

// A command must not overwrite what it has read, and that covers more than the file named on the
// command line: the remark file, the state file, a comparison run, the settings and the language
// file count too.
TEST(ToolsOutputKinds, NoOutputReplacesAFileTheOpenRead)
{
    Ordner dir("gelesen");
    // The copies keep their names, because the tool finds the accompanying files beside the
    // measurement by name.
    for (const char* name : {"f5-tannbach.dat", "f5-tannbach.PGC", "f7-lindenallee.txt", "f7-lindenallee.txt.zi4",
                             "f7-lindenallee-2023.txt"})
        fs::copy_file(Example(name), dir / name);
    Put(dir / "s.ini", "[Sonstiges]\r\nDiagrammeProSeite=2\r\n");
    Put(dir / "l.txt", "");
    // The links give the remark file a second name with an extension that suits the writer.
    // Comparing names would not notice that it is the same file.
    fs::create_symlink(dir / "f5-tannbach.PGC", dir / "pgc.pdf");
    fs::create_symlink(dir / "f5-tannbach.PGC", dir / "pgc.csv");
    std::map<std::string, std::string> vorher;
    // is_regular_file follows links, so the two links are recorded as well, with the content of
    // the file behind them.
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.is_regular_file()) vorher[e.path().string()] = Bytes(e.path().string());

    const std::string f5 = Quote(dir / "f5-tannbach.dat"), f7 = Quote(dir / "f7-lindenallee.txt");
    for (const std::string& args : {
             "export " + f5 + " --what points --out " + Quote(dir / "f5-tannbach.PGC"),   // the remark file
             "export " + f5 + " --what points --out " + Quote(dir / "pgc.csv"),           // ... under another name
             "render " + f5 + " --kind diagram --out " + Quote(dir / "pgc.pdf"),
             "export " + f7 + " --what sections --out " + Quote(dir / "f7-lindenallee-2023.txt"),   // comparison run
             "export " + f7 + " --what sections --out " + Quote(dir / "f7-lindenallee.txt.zi4"),
             "export " + f7 + " --what sections --settings " + Quote(dir / "s.ini") + " --out " + Quote(dir / "s.ini"),
             "export " + f7 + " --what sections --lang " + Quote(dir / "l.txt") + " --out " + Quote(dir / "l.txt"),
         }) {
        SCOPED_TRACE(args);
        Result r = RunCli(args);
        EXPECT_EQ(r.status, 1) << r.err;
        // The wording may be English or German; either one is accepted.
        EXPECT_TRUE(r.err.find("is one of the files read") != std::string::npos ||
                    r.err.find("ist eine der gelesenen Dateien") != std::string::npos)
            << r.err;
    }
    // Compared after the last command, so damage done by any of the seven attempts is found.
    for (const auto& [path, bytes] : vorher) EXPECT_EQ(Bytes(path), bytes) << path;
    EXPECT_TRUE(Hidden(dir.path()).empty());
}

// Both renders run at the same time and aim at one name. Whichever finishes last may win, but the
// file must be one complete PDF and never a mixture.
TEST(ToolsOutputKinds, TwoRendersIntoOneFileGiveAWholeFile)
{
    Ordner dir("zwei");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    const std::string out = Quote(dir / "d.pdf");
    // Both commands go to the background and wait holds the shell until they are done; only then
    // does pdfinfo read the file. It has to be installed for this test.
    Result r = RunShell(Cli() + " render " + f7 + " --kind report --out " + out + " & " + Cli() + " render " + f7 +
                        " --kind diagram --out " + out + " & wait; pdfinfo " + out + " | grep Pages:");
    // One of the two, whole: 4 evaluation and 2 diagram pages, or the 2 diagram pages alone.
    EXPECT_TRUE(r.out.find(" 6\n") != std::string::npos || r.out.find(" 2\n") != std::string::npos) << r.out << r.err;
    // Neither process may leave its temporary file behind, including the one whose output was
    // replaced.
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"d.pdf"});
}
