// Stored values of many kilobytes in nivora-cli's JSON: written in pieces, they read back as
// the whole value, escapes and Windows-1252 letters at the piece boundaries included.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "base/Text.h"

using namespace clitest;

namespace {

namespace fs = std::filesystem;

TEST(ToolsLongText, LongStoredValuesReadBackWhole)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("nivora-lang-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(Example("f7-lindenallee.txt"), dir / "m.txt");

    // Around every 64 KiB boundary: a quote, a backslash, a control byte and umlauts, so that
    // an escape or a converted letter would be cut by a piece that ends there.
    std::string gemischt;
    while (gemischt.size() < 300000) {
        gemischt += std::string(65536 - 3 - gemischt.size() % 65536, 'a');
        gemischt += "\"\\\x01\xE4\x80\xBF" "b";
    }
    const std::string ascii(200000, 'x');
    struct Fall {
        const char* key;
        std::string value;
    } faelle[] = {{"LANG_GEMISCHT", gemischt}, {"LANG_ASCII", ascii + "\"" + ascii}, {"KURZ", "\xE4\"\\"}};
    {
        std::ofstream zi4(dir / "m.txt.zi4", std::ios::binary);
        for (const Fall& f : faelle) zi4 << f.key << "=" << f.value << "\r\n";
    }

    Json d = Inspect(Quote((dir / "m.txt").string()) + " --summary");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        const std::string erwartet = platform::FromCp1252(f.value);
        const std::string& gelesen = d["bearbeitungsstand"]["werte"][f.key].s;
        EXPECT_EQ(gelesen.size(), erwartet.size());
        EXPECT_TRUE(gelesen == erwartet);
    }
    fs::remove_all(dir);
}

}  // namespace
