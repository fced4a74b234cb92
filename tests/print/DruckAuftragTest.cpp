// The print job on the bundled example: which pages a range gives, the page limit, the page
// observer that stops a job, and the files an output must never replace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/Prompts.h"
#include "platform/RecordingSurface.h"
#include "print/DruckAuftrag.h"

namespace {

using Art = CDruckAuftrag::Art;

// Every test gets its own freshly opened copy of the example, so one test's changes to the
// document can't reach the next.
class DruckAuftragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertion below is fatal: if the example can't be opened, GoogleTest skips the test
        // body, so no test works on an empty document.
        datei_ = (std::filesystem::path(NIVORA_EXAMPLES) / "f7-lindenallee.txt").string();
        ASSERT_TRUE(doc_.OnOpenDocument(datei_));
    }

    std::string datei_;
    AnwendungsKontext kontext_;
    platform::SilentPrompts prompts_;
    // Must stay declared after kontext_ and prompts_: members are built in order of declaration,
    // and this initializer reads one and takes the address of the other. Destruction runs the
    // other way, so the document goes before both.
    CNivoraDoc doc_{kontext_.vorgabenNeueFahrten, &prompts_};
};

TEST_F(DruckAuftragTest, RangesAreClampedToThePagesOfTheKind)
{
    // The evaluation of the example has four pages, the diagram two. An end of 0 means up to the
    // last page, so 1-0 gives all of them; a start of 0 counts as 1, and an end of 99 is cut to 4.
    // A start behind the last page (5-0) or behind the end (3-2) gives no page at all and is no
    // error.
    struct Fall {
        Art art;
        int von, bis;
        std::vector<int> seiten;   // pages drawn
    } faelle[] = {
        {Art::Auswertung, 1, 0, {1, 2, 3, 4}},
        {Art::Auswertung, 2, 3, {2, 3}},
        {Art::Auswertung, 0, 2, {1, 2}},
        {Art::Auswertung, 3, 99, {3, 4}},
        {Art::Auswertung, 5, 0, {}},
        {Art::Auswertung, 3, 2, {}},
        {Art::Diagramm, 1, 0, {1, 2}},
        {Art::Diagramm, 2, 9, {2}},
        {Art::Diagramm, 3, 3, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE((f.art == Art::Diagramm ? "diagram " : "evaluation ") + std::to_string(f.von) + "-" +
                     std::to_string(f.bis));
        CDruckAuftrag auftrag(doc_, kontext_, f.art);
        auftrag.vonSeite = f.von;
        auftrag.bisSeite = f.bis;
        // The return value counts the pages of the whole kind, whatever the range: 2-3 of the
        // evaluation still gives 4, while RangePageCount gives 2.
        EXPECT_EQ(auftrag.Prepare(), f.art == Art::Diagramm ? 2 : 4);
        EXPECT_EQ(auftrag.RangePageCount(), static_cast<int>(f.seiten.size()));
        platform::RecordingSurface s;
        const DruckErgebnis e = auftrag.Print(s);
        EXPECT_EQ(s.Pages(), f.seiten);
        EXPECT_EQ(s.SaveDepth(), 0);
        EXPECT_FALSE(e.abgebrochen);
        // Without a drawn page there is no first or last one to compare, so the page numbers in
        // the result are left unchecked.
        if (!f.seiten.empty()) {
            EXPECT_EQ(e.vonSeite, f.seiten.front());
            EXPECT_EQ(e.bisSeite, f.seiten.back());
            EXPECT_EQ(e.letzteSeite, f.seiten.back());
        }
    }
}

TEST_F(DruckAuftragTest, TheLimitCountsThePagesOfTheRangeAndOfOtherJobs)
{
    CDruckAuftrag auftrag(doc_, kontext_, Art::Auswertung);
    EXPECT_EQ(auftrag.seitenGrenze, 2000);
    auftrag.Prepare();
    // The limit itself is still allowed: 4 pages against 4 pass, and one page from another job
    // makes 5 and goes over.
    auftrag.seitenGrenze = 4;
    EXPECT_FALSE(auftrag.OverLimit());
    EXPECT_TRUE(auftrag.OverLimit(1));   // with the pages of another job into the same output
    auftrag.seitenGrenze = 3;
    EXPECT_TRUE(auftrag.OverLimit());
    // Pages 2 to 4 are three, which fits the limit of 3. The new range counts at once, without
    // another Prepare.
    auftrag.vonSeite = 2;   // a range narrows it
    EXPECT_FALSE(auftrag.OverLimit());
}

TEST_F(DruckAuftragTest, AnObserverThatSaysStopEndsTheJobAfterThePageUnderWay)
{
    for (Art art : {Art::Auswertung, Art::Diagramm}) {
        SCOPED_TRACE(art == Art::Diagramm ? "diagram" : "evaluation");
        CDruckAuftrag auftrag(doc_, kontext_, art);
        std::vector<int> gefragt;
        // The question comes before the page is drawn: yes for 1, no for 2, so page 2 is asked
        // about but leaves nothing on the surface.
        auftrag.seitenBeobachter = [&](int seite) {
            gefragt.push_back(seite);
            return seite < 2;
        };
        platform::RecordingSurface s;
        const DruckErgebnis e = auftrag.Print(s);
        EXPECT_EQ(s.Pages(), std::vector<int>{1});
        EXPECT_EQ(gefragt, (std::vector<int>{1, 2}));   // never asked again once stopped
        EXPECT_TRUE(e.abgebrochen);
        EXPECT_EQ(e.letzteSeite, 1);
        EXPECT_EQ(s.SaveDepth(), 0);
        // Page 1 whole, nothing of page 2: the drawing of the whole job up to its second page.
        CDruckAuftrag ganz(doc_, kontext_, art);
        platform::RecordingSurface alle;
        ganz.Print(alle);
        const std::vector<platform::OpRef>& o = alle.Order();
        // The search starts at the second entry to pass over the entry that opens page 1. The
        // position found equals the number of operations before page 2, and the stopped job must
        // have recorded just as many.
        const auto zweite = std::find_if(o.begin() + 1, o.end(),
                                         [](const platform::OpRef& r) { return r.kind == platform::OpKind::Page; });
        ASSERT_NE(zweite, o.end());
        EXPECT_EQ(s.Order().size(), static_cast<size_t>(zweite - o.begin()));
    }
}

TEST_F(DruckAuftragTest, OutputsNeverReplaceTheFilesTheDocumentRead)
{
    CDruckAuftrag auftrag(doc_, kontext_, Art::Diagramm);
    const std::string anderer = (std::filesystem::path(NIVORA_EXAMPLES) / "f5-tannbach.dat").string();
    EXPECT_TRUE(auftrag.IsInput(datei_));
    // The name with .zi4 appended is guarded along with the measurement itself, while the same
    // name with .pdf, checked at the end, stays free as an output.
    EXPECT_TRUE(auftrag.IsInput(datei_ + ".zi4"));
    EXPECT_FALSE(auftrag.IsInput(anderer));
    // Protect adds a file the document has nothing to do with; the files guarded before stay
    // guarded.
    auftrag.Protect(anderer);
    EXPECT_TRUE(auftrag.IsInput(anderer));
    EXPECT_TRUE(auftrag.Inputs().Contains(anderer));
    EXPECT_TRUE(auftrag.Inputs().Contains(datei_));
    EXPECT_FALSE(auftrag.IsInput(datei_ + ".pdf"));
}

}  // namespace
