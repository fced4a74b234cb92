// nivora-cli render end to end: PDF files with the page counts the document reports, and the
// drawing log as JSON lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRun.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

// Returns at most n bytes. A missing file gives an empty string, because the failed read leaves
// gcount at 0, so callers can compare the result without checking for the file first.
std::string Head(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

// Page count and page size line as pdfinfo reports them; -1 when pdfinfo gives none.
int PdfPages(const std::string& path, std::string& size)
{
    // Messages of pdfinfo are dropped; a file it cannot read shows up as a missing "Pages:" line,
    // which leaves the count at -1.
    FILE* p = popen(("pdfinfo " + Quote(path) + " 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    int pages = -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 tests for a prefix, so the words further along a line, in a title
        // for instance, do not count.
        if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
        // The whole line is kept, and callers search it for the dimensions. Without such a line,
        // size stays as the caller passed it.
        if (line.rfind("Page size:", 0) == 0) size = line;
    }
    return pages;
}

std::string OutPath(const std::string& name)
{
    // The process id keeps test processes that run at the same time apart. Within one process the
    // same name gives the same path again, so a test can build it twice, and has to remove the
    // file itself.
    return ::testing::TempDir() + "nivora-tools-" + std::to_string(::getpid()) + "-" + name;
}

}  // namespace

TEST(ToolsRender, PdfPagesMatchTheDocument)
{
    Json d = Inspect(Quote(Example("f7-lindenallee.txt")) + " --summary");
    const long long diagramm = d["layout"]["seitenAnzahl"].Int();
    const long long auswertung = d["auswertungsDruck"]["seitenAnzahl"].Int();
    // The page ranges 2-2 and 1-2 below need a second page to exist in both printouts.
    ASSERT_GE(diagramm, 2);
    ASSERT_GE(auswertung, 2);

    // Sizes are in points, 72 to the inch: A4 is 297 / 25.4 * 72 = 842 by 210 / 25.4 * 72 = 595,
    // rounded.
    struct Case {
        const char* kind;
        const char* pages;   // --pages, or empty
        long long want;
        const char* size;    // landscape or portrait
    } cases[] = {
        {"diagram", "", diagramm, "842 x 595"},
        {"evaluation", "", auswertung, "595 x 842"},
        {"evaluation", "2-2", 1, "595 x 842"},
        {"diagram", "1-2", 2, "842 x 595"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.pages);
        // The suffix separates the partial run from the full one of the same kind: diagram.pdf and
        // diagram-teil.pdf.
        const std::string out = OutPath(std::string(c.kind) + (*c.pages ? "-teil" : "") + ".pdf");
        // A file left by an aborted run with the same process id would otherwise satisfy the
        // existence check.
        std::remove(out.c_str());
        std::string args =
            "render " + Quote(Example("f7-lindenallee.txt")) + " --kind " + c.kind + " --out " + Quote(out);
        if (*c.pages) args += std::string(" --pages ") + c.pages;
        Result r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(fs::exists(out));
        EXPECT_EQ(Head(out, 5), "%PDF-");
        std::string size;
        EXPECT_EQ(PdfPages(out, size), c.want);
        EXPECT_NE(size.find(c.size), std::string::npos) << size;
        std::remove(out.c_str());
    }
}

TEST(ToolsRender, LogIsOneJsonObjectPerLinePageByPage)
{
    struct Case {
        const char* file;
        const char* kind;
        const char* pages;
        std::vector<long long> want;   // page numbers in order
    } cases[] = {
        {"f7-lindenallee.txt", "diagram", "", {1, 2}},
        {"f7-lindenallee.txt", "evaluation", "2-3", {2, 3}},
        {"f3-birkenweg.txt", "diagram", "", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.kind);
        std::string args = "render " + Quote(Example(c.file)) + " --kind " + c.kind + " --log";
        if (*c.pages) args += std::string(" --pages ") + c.pages;
        Result r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The text is compared as it stands, so key order and spacing are fixed too. For the range
        // 2-3 the first line must say number 2: pages keep their number in the document and are
        // not counted again from 1.
        ASSERT_EQ(r.out.rfind("{\"op\":\"page\",\"number\":" + std::to_string(c.want.front()) + "}\n", 0), 0u)
            << r.out.substr(0, 80);
        std::vector<long long> pages;
        size_t zeilen = 0, texte = 0;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            ++zeilen;
            Json op = ParseJson(line);
            ASSERT_EQ(op.type, Json::Type::Object) << line;
            ASSERT_TRUE(op.Has("op")) << line;
            if (op["op"].s == "page") pages.push_back(op["number"].Int());
            if (op["op"].s == "text") {
                ++texte;
                EXPECT_TRUE(op["font"].Has("height")) << line;
            }
        }
        EXPECT_EQ(pages, c.want);
        // A log with little but page lines would pass the check on page numbers. Two pages need
        // more than 20 lines here.
        EXPECT_GT(zeilen, 10 * pages.size());
        EXPECT_GT(texte, 0u);
    }

    // Both at once: the log on stdout and the file.
    const std::string out = OutPath("beides.pdf");
    Result both =
        RunCli("render " + Quote(Example("f3-birkenweg.txt")) + " --kind evaluation --log --out " + Quote(out));
    ASSERT_EQ(both.status, 0) << both.err;
    // The log must start at the first byte of stdout, so a message about the written file may not
    // come before it there.
    EXPECT_EQ(both.out.rfind("{\"op\":\"page\",\"number\":1}\n", 0), 0u);
    EXPECT_EQ(Head(out, 5), "%PDF-");
    std::remove(out.c_str());
}

TEST(ToolsRender, OneSvgPerPageAndFailuresThatWriteNothing)
{
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    const std::string svg = OutPath("seite.svg");
    // Dropping the four characters of ".svg" leaves the stem to which the page number is added:
    // seite.svg becomes seite-1.svg and seite-2.svg.
    const std::string base = svg.substr(0, svg.size() - 4);
    Result r = RunCli("render " + f7 + " --kind diagram --out " + Quote(svg));
    ASSERT_EQ(r.status, 0) << r.err;
    for (int n : {1, 2}) {
        const std::string page = base + "-" + std::to_string(n) + ".svg";
        // The tag is searched for within the first 400 bytes since an XML declaration may precede
        // it. A missing page fails here as well, as Head then returns an empty string.
        EXPECT_NE(Head(page, 400).find("<svg"), std::string::npos) << page;
        std::remove(page.c_str());
    }
    EXPECT_FALSE(fs::exists(base + "-3.svg"));
    // The name given serves as a pattern and must not become a file of its own.
    EXPECT_FALSE(fs::exists(svg));

    // Three ways to fail: pages beyond the two the diagram has, a folder that does not exist, and
    // an input that is turned down. All end with status 1, a message and no file.
    struct Case {
        std::string args;
        std::string out;   // must not exist afterwards
    } cases[] = {
        {"render " + f7 + " --kind diagram --pages 5-9 --out " + Quote(OutPath("leer.pdf")), OutPath("leer.pdf")},
        {"render " + f7 + " --kind diagram --out /nonexistent/nivora/x.pdf", "/nonexistent/nivora/x.pdf"},
        {"render " + Quote(Example("f1002-imexport001-weidenweg.exp")) + " --kind diagram --out " +
             Quote(OutPath("abgelehnt.pdf")),
         OutPath("abgelehnt.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result f = RunCli(c.args);
        EXPECT_EQ(f.status, 1);
        EXPECT_FALSE(f.err.empty());
        EXPECT_FALSE(fs::exists(c.out));
    }
}
