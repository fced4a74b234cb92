// Readers and formatters give the same results under a German locale as under "C".

#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>
#include <filesystem>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"

namespace {

// Everything the readers and formatters produce for the fixtures and examples, as one text.
std::string Snapshot()
{
    std::string s;
    std::vector<std::string> paths;
    for (const std::string& dir : {std::string(NIVORA_FIXTURES) + "/measurement", std::string(NIVORA_EXAMPLES)})
        for (const auto& e : std::filesystem::directory_iterator(dir)) paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    ProgrammSchalter all{true, true, true};
    for (const std::string& p : paths) {
        CMessFahrtDaten run(nullptr, all);
        std::ifstream in(p, std::ios::binary);
        run.ReadFromArchive(in, p);
        run.RangeToWholeRun();
        s += p + Sprintf(" %d %d %d %d %d\n", run.dateiformat, run.gelesen ? 1 : 0, run.vonStation, run.bisStation, run.grenzwert);
        s += run.FileText() + run.kopfText + "\n" + run.ExportText(true, ";");
        for (size_t i = 0; i < run.messungen.size(); ++i) {
            const MESSUNG& m = run.messungen[i];
            s += Sprintf("%d %d %d %.3f %d %s\n", m.station, m.wert, m.breite, m.geschw, m.grenzwert,
                         std::string(run.Kommentar(i)).c_str());
        }
    }
    int a = 0, b = 0;
    double x = 0;
    Scan("12 34", "%d%d", &a, &b);
    Scan("1.25", "%lf", &x);
    s += Sprintf("%d %d %.4f %e %g|", a, b, x, 1234.5, 0.5) + FormatFixed(3.25, 1) + FormatTenths(-5) +
         NormalizeNumberText(" 3,456 ", 2) + Sprintf("|%.6f|", ParseDecimal("1,5") + Atof("2.25"));
    return s;
}

#ifdef _WIN32
const char* const kGerman = "German_Germany.1252";   // Windows names locales by language and code page
#else
const char* const kGerman = "de_DE.UTF-8";
#endif

}  // namespace

TEST(Locale, GermanLocaleChangesNothing)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    std::string c = Snapshot();
    if (!std::setlocale(LC_ALL, kGerman)) GTEST_FAIL() << "locale " << kGerman << " missing (scripts/deps installs it)";
    // The locale really is German: the C library now writes a decimal comma.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");
    std::string de = Snapshot();
    std::setlocale(LC_ALL, "C");
    EXPECT_GT(c.size(), 100000u);
    EXPECT_EQ(c, de);
    EXPECT_NE(c.find("1.2500 1.234500e+03 0.5|3.2-0.53.46|3.750000|"), std::string::npos);
}
