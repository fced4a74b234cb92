// A measurement with its processing state, opened through the document and drawn as printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "document/NivoraDoc.h"
#include "platform/RecordingSurface.h"
#include "view/DiagrammAnsicht.h"

namespace {

std::vector<std::string> Listing(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DiagrammDokument, OpenedRunDrawsItsSectionsTextsAndMarks)
{
    const std::string dir = NIVORA_FIXTURES "/diagram";
    const auto vorher = Listing(dir);
    CDiagrammAnsicht::seitenSchaetzungOffen = true;
    CNivoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/strecke.dat"));
    ASSERT_TRUE(doc.bearbeitungsstand.CheckKennung());

    CDiagrammAnsicht v(doc);
    v.ComputePages();
    EXPECT_EQ(v.Layout().StreifenAnzahl(), 4);
    EXPECT_EQ(v.Layout().SeitenAnzahl(), 2);
    v.Layout().SetZoomForPrint();
    v.Kontext().druckAktiv = true;
    platform::RecordingSurface s;
    v.DrawPage(s, 1);

    // Separators at 150 m (both sides evaluated) and 240 m (the right side is not).
    EXPECT_EQ(s.FindTexts("GW 4.0mm").size(), 1u);
    EXPECT_EQ(s.FindTexts("GW 5.0mm").size(), 2u);
    EXPECT_EQ(s.FindTexts("FSB 375cm").size(), 2u);
    // Marks: remarks for the diagram only, first line only; uncounted in brackets.
    for (const char* t : {"1: Riss quer", "(2)", "3", "4", "5: Naht"}) EXPECT_NE(s.FindText(t), nullptr) << t;
    // Texts in UTF-8: star texts from the remark file, free texts and range labels.
    for (const char* t : {"Schacht", "Riss", "Fuge", "Flickstelle", "Einm\xC3\xBCndung", "Bushaltestelle",
                          "Baustelle", "Ortsdurchfahrt", "Kurve"})
        EXPECT_EQ(std::count_if(s.Texts().begin(), s.Texts().end(), [&](const auto& r) { return r.text == t; }), 1) << t;
    int schraffiert = 0;
    for (const auto& r : s.Rects()) schraffiert += r.brush.hatch == platform::Hatch::BDiagonal;
    EXPECT_EQ(schraffiert, 1);
    // The product line beside the first strip, the speed scale on every strip.
    EXPECT_EQ(s.FindTexts("Geschwindigkeit [km/h]").size(), 3u);
    for (int i = 0; i < doc.ueberschreitungen.Count(); ++i) EXPECT_EQ(doc.ueberschreitungen.Exceedance(i).seite, 1);

    // Page 2 holds the strip of the last point only.
    s.Clear();
    v.DrawPage(s, 2);
    EXPECT_EQ(v.TrefferFlaechen().Count(), 1);
    EXPECT_NE(s.FindText("0,3000"), nullptr);

    EXPECT_EQ(Listing(dir), vorher);   // nothing written beside the measurement
}

}  // namespace
