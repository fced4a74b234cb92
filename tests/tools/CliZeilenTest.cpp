// inspect --summary opens without the file's lines, inspect without it keeps them: both must
// tell the same document, the line count included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"

using namespace clitest;

namespace {

bool Same(const Json& a, const Json& b)
{
    if (a.type != b.type || a.b != b.b || a.s != b.s || a.a.size() != b.a.size() || a.o.size() != b.o.size())
        return false;
    if (a.type == Json::Type::Number && !(a.n == b.n)) return false;
    for (size_t i = 0; i < a.a.size(); ++i)
        if (!Same(a.a[i], b.a[i])) return false;
    for (size_t i = 0; i < a.o.size(); ++i)
        if (a.o[i].first != b.o[i].first || !Same(a.o[i].second, b.o[i].second)) return false;
    return true;
}

// A run of the full output against the same run of the summary: every member alike, and each
// list's length where the summary gives its count.
void ExpectSameRun(const Json& full, const Json& summary, const std::string& what)
{
    ASSERT_EQ(full.type, Json::Type::Object) << what;
    for (const auto& [key, value] : full.o) {
        if (key == "zeilen" || key == "exportZeilen" || key == "messungen" || key == "auswahl") {
            EXPECT_EQ(summary[key + "Anzahl"].Int(), static_cast<long long>(value.a.size())) << what << " " << key;
            EXPECT_FALSE(summary.Has(key)) << what << " " << key;
        } else {
            EXPECT_TRUE(Same(value, summary[key])) << what << " " << key;
        }
    }
}

void ExpectSameDocument(const std::string& file)
{
    const Result full = RunCli("inspect " + Quote(file));
    const Result summary = RunCli("inspect " + Quote(file) + " --summary");
    EXPECT_EQ(summary.status, full.status) << file << summary.err;
    EXPECT_EQ(summary.err, full.err) << file;
    if (full.status != 0) return;   // refused alike (an exchange file, with the export switch off)
    Json a, b;
    ASSERT_TRUE(JsonReader(full.out).Parse(a)) << file;
    ASSERT_TRUE(JsonReader(summary.out).Parse(b)) << file;
    ASSERT_TRUE(a["messfahrt"].Has("zeilen")) << file;
    ExpectSameRun(a["messfahrt"], b["messfahrt"], file);
    ASSERT_EQ(a["vergleichsfahrten"].size(), b["vergleichsfahrten"].size()) << file;
    for (size_t n = 0; n < a["vergleichsfahrten"].size(); ++n)
        ExpectSameRun(a["vergleichsfahrten"][n], b["vergleichsfahrten"][n], file + " comparison");
    ASSERT_EQ(a.o.size(), b.o.size()) << file;
    for (const auto& [key, value] : a.o) {
        if (key != "messfahrt" && key != "vergleichsfahrten") {
            EXPECT_TRUE(Same(value, b[key])) << file << " " << key;
        }
    }
}

}  // namespace

TEST(ToolsZeilen, SummaryWithoutLinesTellsTheSameDocumentAsTheFullInspect)
{
    for (const auto& e : std::filesystem::directory_iterator(NIVORA_EXAMPLES)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".zi4" || ext == ".PGC" || ext == ".md") continue;
        ExpectSameDocument(e.path().string());
    }

    // Generated: a large format-7 list, one cut by an overlong line (its message names the
    // line), and a table that is read only after the splitting although its first line is a
    // date line.
    Ordner dir("zeilen");
    std::string f7 = "01.02.2020 08:00:00\r\nOrt, Datum\r\n";
    for (int i = 0; i < 60000; ++i)
        f7 += std::to_string(i / 10) + "." + std::to_string(i % 10) + ";" + std::to_string(i % 9 - 4) + "." +
              std::to_string(i % 100) + ";3,50;" + (i % 5000 ? "0;" : "1;Riss") + "\r\n";
    const std::string cut = "01.02.2020 08:00:00\n1;2;3;0;\n2;3;3;0;\n" + std::string(3000, 'x') + "\n3;4;3;0;\n";
    const std::string table = "01.02.2020 08:00:00\nDatum: 01.02.2020 Zeit: 08:00:00\nStation;H\xC3\xB6he;Geschw\n"
                              "a\nb\nc\nd\n0;1;2;3;4;5\n1;2;3;4;5;6\n1;Fuge\n";
    for (const auto& [name, content] : {std::pair<std::string, std::string>{"gross.txt", f7}, {"abgebrochen.txt", cut},
                                        {"tabelle.csv", table}}) {
        std::ofstream(dir / name, std::ios::binary) << content;
        ExpectSameDocument(dir / name);
    }
    const Result r = RunCli("inspect " + Quote(dir / "abgebrochen.txt") + " --summary");
    EXPECT_NE(r.out.find("\"abgebrochenBeiZeile\":4"), std::string::npos) << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("bis Zeile 4 gelesen"), std::string::npos);
    EXPECT_NE(RunCli("inspect " + Quote(dir / "tabelle.csv") + " --summary").out.find("\"dateiformat\":1003"),
              std::string::npos);
}
