// The desktop and nivora-cli print the same pages: one document and page range through the
// view's print code onto a recording surface, and through "nivora-cli render --log", give
// the same drawing log byte for byte, for both page kinds.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

#include "CliRun.h"
#include "UiFixture.h"
#include "document/ui/ChildFrame.h"
#include "platform/RecordingSurface.h"
#include "platform/qt/QtSurface.h"
#include "view/ui/NivoraView.h"

namespace {

class DruckWege : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
    }
};

// The date the desktop prints (the clock's, local time), as nivora-cli's --date takes it.
std::string Heute()
{
    const std::time_t t = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", std::localtime(&t));
    return text;
}

struct Fall {
    const char* datei;
    bool auswertung;
    int von;
    int bis;
    const char* druckbereich;   // --printable; nullptr: the whole sheet
};

TEST_F(DruckWege, DesktopAndCliDrawTheSamePages)
{
    const Fall faelle[] = {
        {"f7-lindenallee.txt", false, 2, 2, nullptr},
        {"f7-lindenallee.txt", false, 1, 2, "500,20500,29200,500"},
        {"f7-lindenallee.txt", true, 2, 3, nullptr},
        {"f7-lindenallee.txt", true, 1, 4, "600,29100,20400,800"},
        {"f5-tannbach.dat", true, 3, 3, nullptr},
        {"f5-tannbach.dat", false, 1, 1, nullptr},
    };
    for (const Fall& f : faelle) {
        const std::string art = f.auswertung ? "evaluation" : "diagram";
        SCOPED_TRACE(std::string(f.datei) + " " + art + " " + std::to_string(f.von) + "-" + std::to_string(f.bis));
        CChildFrame* kind = Open(Example(f.datei));
        ASSERT_NE(kind, nullptr);
        CNivoraView& v = View(kind);

        SeitenRechteck bereich = f.auswertung ? SeitenRechteck{0, 29700, 21000, 0} : SeitenRechteck{};
        if (f.druckbereich) {
            ASSERT_EQ(std::sscanf(f.druckbereich, "%d,%d,%d,%d", &bereich.left, &bereich.top, &bereich.right,
                                  &bereich.bottom),
                      4);
        }
        v.auswertungsModus = f.auswertung;
        ASSERT_GE(v.PreparePrinting(), f.bis);
        platform::qt::QtSurface metrik;
        std::string log, datum;
        DruckErgebnis e;
        // The desktop prints the clock's date; printed again when midnight passed meanwhile.
        for (int versuch = 0; versuch < 2 && (datum.empty() || datum != Heute()); ++versuch) {
            datum = Heute();
            std::ostringstream desktop;
            platform::RecordingSurface::Options o;
            o.metrics = &metrik;
            o.log = &desktop;
            o.keepRecords = false;
            platform::RecordingSurface aufzeichnung(o);
            e = v.PrintPages(aufzeichnung, bereich, f.von, f.bis);
            aufzeichnung.Flush();
            log = desktop.str();
        }
        EXPECT_EQ(e.vonSeite, f.von);
        EXPECT_EQ(e.bisSeite, f.bis);

        std::string args = "render " + clitest::Quote(clitest::Example(f.datei)) + " --kind " + art +
                           " --log --pages " + std::to_string(f.von) + "-" + std::to_string(f.bis) + " --date " + datum;
        if (f.druckbereich) args += std::string(" --printable ") + f.druckbereich;
        const clitest::Result cli = clitest::RunCli(args);
        ASSERT_EQ(cli.status, 0) << cli.err;
        // Not two empty logs: every page of the range is there.
        for (int p = f.von; p <= f.bis; ++p)
            EXPECT_NE(log.find("{\"op\":\"page\",\"number\":" + std::to_string(p) + "}"), std::string::npos);
        EXPECT_GT(log.size(), 10000u);
        EXPECT_TRUE(cli.out == log) << "the logs differ from byte "
                                    << std::mismatch(cli.out.begin(), cli.out.end(), log.begin(), log.end()).first -
                                           cli.out.begin();
    }
}

}  // namespace
