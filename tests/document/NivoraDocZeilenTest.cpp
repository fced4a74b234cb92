// The open with and without the main run's lines: the same document, and no lines where
// none were kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "document/NivoraDoc.h"
#include "NivoraDocFixture.h"

using namespace doctest;

namespace {

// Puts the kind's number in front of each text, so that two messages with equal text but different
// kinds still compare as different.
std::vector<std::string> MessageTexts(const RecordingPrompts& p)
{
    std::vector<std::string> v;
    for (const auto& e : p.Messages()) v.push_back(std::to_string(static_cast<int>(e.kind)) + e.text);
    return v;
}

}  // namespace

// Opens each example twice, once with the default and once with the lines switched off, and
// compares the two documents field by field. Only the stored lines and the file text made from
// them may differ.
TEST(NivoraDocZeilen, EveryExampleOpensTheSameWithoutLines)
{
    int examples = 0;
    for (const auto& e : std::filesystem::directory_iterator(NIVORA_EXAMPLES)) {
        const std::string ext = e.path().extension().string();
        // These lie beside the measurements but are not opened on their own here. The comparison
        // is case-sensitive.
        if (ext == ".zi4" || ext == ".PGC" || ext == ".md") continue;
        const std::string path = e.path().string();
        ++examples;
        RecordingPrompts pa, pb;
        CNivoraDoc on(VORGABEN(), &pa);
        CNivoraDoc off(VORGABEN(), &pb);
        EXPECT_TRUE(on.zeilenBehalten) << "the desktop's open keeps the lines for its file viewer";
        // Has to be set before the open, which is when the lines are read.
        off.zeilenBehalten = false;
        const bool ok = on.OnOpenDocument(path);
        // Compared before the skip below, so a refused file must be refused in both modes.
        EXPECT_EQ(off.OnOpenDocument(path), ok) << path;
        if (!ok) continue;   // an exchange file, with the export switch off

        // The size counts the lines read, not those stored: it stays equal although the second
        // document keeps 0 of them.
        EXPECT_EQ(off.messfahrt.zeilen.size(), on.messfahrt.zeilen.size()) << path;
        EXPECT_TRUE(on.messfahrt.zeilen.AlleGehalten()) << path;
        EXPECT_EQ(off.messfahrt.zeilen.Gehalten(), 0u) << path;
        EXPECT_FALSE(on.messfahrt.FileText().empty()) << path;
        // Asking for text that was not kept throws, so a caller cannot mistake it for an empty
        // file.
        EXPECT_THROW((void)off.messfahrt.FileText(), std::logic_error) << path;

        EXPECT_EQ(MessageTexts(pb), MessageTexts(pa)) << path;
        EXPECT_EQ(off.bearbeitungsstand.werte, on.bearbeitungsstand.werte) << path;
        EXPECT_EQ(off.messfahrt.SelectionCount(), on.messfahrt.SelectionCount()) << path;
        for (int i = 0; i < on.messfahrt.SelectionCount(); ++i) {
            const MESSUNG a = off.messfahrt.PointAt(i), b = on.messfahrt.PointAt(i);
            // An ASSERT, so the first differing point ends the test instead of reporting thousands
            // of them.
            ASSERT_TRUE(a.station == b.station && a.wert == b.wert &&
                        off.messfahrt.CommentAt(i) == on.messfahrt.CommentAt(i) &&
                        off.messfahrt.HasCommentAt(i) == on.messfahrt.HasCommentAt(i))
                << path << " " << i;
        }
        EXPECT_EQ(off.sterntexte.size(), on.sterntexte.size()) << path;
        EXPECT_EQ(off.geleseneDateien.Paths(), on.geleseneDateien.Paths()) << path;
        for (int n = 0; n < 4; ++n) {
            const CMessFahrtDaten& a = off.vergleichsfahrten[n];
            const CMessFahrtDaten& b = on.vergleichsfahrten[n];
            EXPECT_EQ(a.messungen.size(), b.messungen.size()) << path << " comparison " << n;
            EXPECT_EQ(a.zeilen.size(), b.zeilen.size()) << path << " comparison " << n;
            // Nothing shows a comparison run's lines: neither open keeps them.
            EXPECT_EQ(a.zeilen.Gehalten(), 0u) << path;
            EXPECT_EQ(b.zeilen.Gehalten(), 0u) << path;
        }
    }
    // Without a lower bound an empty example folder would pass, since the loop would check
    // nothing.
    EXPECT_GE(examples, 11);
}

// Keeps the default setting, under which the main run stores its lines, to show that a comparison
// run drops them even then.
TEST(NivoraDocZeilen, AComparisonRunIsReadWithoutItsLines)
{
    RecordingPrompts p;
    CNivoraDoc doc(VORGABEN(), &p);
    ASSERT_TRUE(doc.OnOpenDocument(std::string(NIVORA_EXAMPLES) + "/f7-lindenallee.txt"));
    const CMessFahrtDaten& vgl = doc.vergleichsfahrten[0];
    ASSERT_TRUE(vgl.IsRead());
    EXPECT_GT(vgl.messungen.size(), 1000u);
    // More lines than points: the count covers lines that carry no point, and it survives although
    // no line is stored.
    EXPECT_GT(vgl.zeilen.size(), vgl.messungen.size());
    EXPECT_THROW((void)vgl.zeilen[0], std::logic_error);
}
