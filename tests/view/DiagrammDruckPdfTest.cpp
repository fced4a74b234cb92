// The diagram printout on real pages: a PDF read back with pdftotext, and a measurement file
// opened through the document.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FrameFixture.h"
#include "platform/qt/PageOutput.h"
#include "platform/qt/QtSetup.h"
#include "view/DiagrammDruck.h"

namespace {

void EnsureGuiApplication()
{
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    platform::qt::UseOffscreenPlatformByDefault();
    new QGuiApplication(argc, argv);   // lives until the process ends
    platform::qt::ResetNumericLocale();
}

std::string ReadPdfText(const std::string& pdf)
{
    const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(DiagrammDruckPdf, HeadlineAndLabelsReadBack)
{
    EnsureGuiApplication();
    CNivoraDoc doc;
    frametest::FillHeader(doc, 1);
    frametest::FillRun(doc, 700);
    AnwendungsKontext kontext;

    // In the test's temporary folder, where it can be looked at after a run.
    const std::string pdf = ::testing::TempDir() + "frame_diagramm.pdf";
    platform::qt::PageOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(pdf, platform::qt::Orientation::Landscape, error)) << error;
    DiagrammDruckOptionen o;
    o.datum = "05.06.2024";
    o.vonSeite = 1;
    o.bisSeite = 2;
    const DiagrammDruckErgebnis e = CDiagrammDruck(doc, kontext).Print(out.GetSurface(), o);
    ASSERT_TRUE(out.Close(error)) << error;
    EXPECT_EQ(e.Gedruckt(), 2);
    EXPECT_EQ(out.PageCount(), 2);

    const std::string text = ReadPdfText(pdf);
    ASSERT_FALSE(text.empty()) << "pdftotext gave nothing for " << pdf;
    for (const char* expected :
         {"Diagramm der Ebenheitsmessung mit dem Zodureduven", "B 12 Ortsumgehung", "Fahrstreifen rechts",
          "Die Auswerte-Software Nivora 4 können Sie beziehen über die", "Quendar GmbH", "Messungs-Nr. :",
          "Maßstab Länge :", "1:400", "Grenzwerte :", "4;4.5", "probe.txt.zi4", "05.06.2024", "Prüfer :",
          "Müller", "Anlage 3.1", "Anlage 3.2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Two pages; the metadata block only on the first.
    const size_t pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos);
    EXPECT_NE(text.find('\f', pageBreak + 1), std::string::npos);
    EXPECT_NE(text.find("Messungs-Nr. :"), std::string::npos);
    EXPECT_LT(text.find("Messungs-Nr. :"), pageBreak);
    EXPECT_EQ(text.find("Messungs-Nr. :", pageBreak), std::string::npos);
}

TEST(DiagrammDruckPdf, OpenedFileGetsTheHeaderDataBlock)
{
    CNivoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(NIVORA_FIXTURES "/frame/pm01bs01_kurz.txt"));
    ASSERT_EQ(doc.messfahrt.dateiformat, 1001);
    AnwendungsKontext kontext;
    platform::RecordingSurface s;
    DiagrammDruckOptionen o;
    o.datum = "05.06.2024";
    const DiagrammDruckErgebnis e = CDiagrammDruck(doc, kontext).Print(s, o);
    EXPECT_EQ(e.seitenAnzahl, 1);
    ASSERT_EQ(s.Pages(), std::vector<int>{1});

    // The header starts with the measuring time, so the table's labels stand before its values.
    const struct {
        int x, y;
        const char* text;
    } expected[] = {
        {400, 2200, "Messung vom :"},        {3000, 2200, "12.03.2021 10:15"},
        {400, 1830, "Dienststelle :"},       {3000, 1830, "Amt Nord"},
        {400, 1460, "Abteilung :"},          {3000, 1460, "A2"},
        {400, 1090, "Prüfer :"},             {3000, 1090, "Weber"},
        {11000, 2200, "Str.-Typ :"},         {13600, 2200, "B"},
        {11000, 1830, "Str.-Nr. :"},         {13600, 1830, "12"},
        {20800, 1830, "pm01bs01_kurz.txt"},  {20800, 1460, "pm01bs01_kurz.txt.zi4"},
        {29200, 2800, "Anlage 2"},
    };
    for (const auto& x : expected) {
        const auto* t = s.FindText(x.text);
        ASSERT_NE(t, nullptr) << x.text;
        EXPECT_EQ(t->x, x.x) << x.text;
        EXPECT_EQ(t->y, x.y) << x.text;
    }
    // Sections derived from the run with its lane width; the run gives no limit.
    EXPECT_NE(s.FindText("Maßstab Länge :"), nullptr);
    // Nothing is written beside the measurement.
    EXPECT_FALSE(std::filesystem::exists(NIVORA_FIXTURES "/frame/pm01bs01_kurz.txt.zi4"));
}
