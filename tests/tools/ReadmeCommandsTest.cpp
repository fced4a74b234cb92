// The commands README.md gives for the programs in build/ work as written in a fresh clone:
// every code block's lines that run build/nivora-cli (with the lines that prepare for them),
// in a folder of its own that holds only examples/ and build/, nothing written before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "CliRun.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

// The lines of every ``` block of the README, one list per block.
std::vector<std::vector<std::string>> CodeBlocks(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inside = !inside;
            if (inside) blocks.emplace_back();
            continue;
        }
        if (inside) blocks.back().push_back(line);
    }
    return blocks;
}

bool Runs(const std::string& line)
{
    return line.rfind("build/nivora-cli ", 0) == 0 || line.rfind("mkdir ", 0) == 0 ||
           (line.rfind("ls examples/", 0) == 0 && line.find("| build/nivora-cli ") != std::string::npos);
}

}  // namespace

TEST(ToolsReadme, EveryCommandForTheBuiltProgramsWorksInAFreshClone)
{
    const fs::path source = fs::path(NIVORA_EXAMPLES).parent_path();
    const fs::path build = fs::path(NIVORA_CLI).parent_path();
    int commands = 0;
    for (const std::vector<std::string>& block : CodeBlocks((source / "README.md").string())) {
        std::string script;
        for (const std::string& line : block)
            if (Runs(line)) script += line + "\n";
        if (script.find("build/nivora-cli") == std::string::npos) continue;
        SCOPED_TRACE(script);
        Ordner clone("readme");
        fs::create_directory_symlink(source / "examples", clone.path() / "examples");
        fs::create_directory_symlink(build, clone.path() / "build");
        Result r = RunShell("bash -c " + Quote("set -e -o pipefail\ncd " + Quote(clone.str()) + "\n" + script));
        EXPECT_EQ(r.status, 0) << r.err;
        // Every output named exists afterwards.
        std::istringstream words(script);
        std::string w, previous;
        while (words >> w) {
            if (previous == "--out") {
                // One PNG per page: PATH-1.png, PATH-2.png, ...
                const fs::path out = clone.path() / w;
                if (out.extension() == ".png")
                    EXPECT_TRUE(fs::exists(out.parent_path() / (out.stem().string() + "-1.png"))) << w;
                else
                    EXPECT_TRUE(fs::exists(out)) << w;
            }
            previous = w;
        }
        commands += 1;
    }
    EXPECT_GE(commands, 3) << "README.md lost its examples for build/nivora-cli";
}

// The summary README shows for open-example is what the program prints for the example.
TEST(ToolsReadme, TheSummaryShownIsTheOneOfTheExample)
{
    const fs::path source = fs::path(NIVORA_EXAMPLES).parent_path();
    const std::string name = "examples/f7-lindenallee.txt";
    std::string shown;
    for (const std::vector<std::string>& block : CodeBlocks((source / "README.md").string())) {
        if (block.empty() || block.front() != name) continue;
        for (const std::string& line : block) {
            if (line.empty()) break;
            shown += line + "\n";
        }
    }
    ASSERT_FALSE(shown.empty()) << "README.md shows no summary of " << name;
    Result r = RunShell("cd " + Quote(source.string()) + " && " + Cli() + " summary " + name);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, shown);
}

TEST(ToolsReadme, ASingleOutputIntoAMissingFolderIsRefusedWithItsName)
{
    Ordner dir("ohne-ordner");
    for (const char* out : {"fehlt/a.pdf", "fehlt/tief/a.png"}) {
        SCOPED_TRACE(out);
        Result r = RunCli("render " + Quote(Example("f7-lindenallee.txt")) + " --kind diagram --out " +
                          Quote(dir / out));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(fs::path(dir / out).parent_path().string() + ": no such folder"), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir / "fehlt"));
    }
}
