// The two most recently picked stations: a list of texts, newest first, of settable capacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Fifo.h"
#include "document/NivoraDoc.h"

// Pins the list's contract: Push puts a text at index 0 and moves the older ones back, a push
// beyond the capacity drops the oldest, and At gives an empty text for an index with nothing
// behind it. The table runs each case on a fresh list, then one list is resized with contents in
// it, and last the document's own list is shown to hold two texts without the test setting a size.
TEST(Fifo, KeepsTheMostRecentTextsUpToItsCapacity)
{
    struct Case {
        int groesse;
        std::vector<std::string> push;
        std::vector<std::string> want;   // At(0), At(1), ...
    } cases[] = {
        {2, {"a", "b", "c"}, {"c", "b", ""}},
        {2, {"a"}, {"a", "", ""}},
        {1, {"a", "b"}, {"b", ""}},
        {10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2", ""}},
    };
    for (const Case& c : cases) {
        CFifo f;
        ASSERT_TRUE(f.SetSize(c.groesse));
        for (const auto& s : c.push) f.Push(s);
        // Each expected list is longer than what is held, so empty slots are read too: capacity 2
        // with a, b, c pushed must give an empty At(2).
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(f.At(static_cast<int>(i)), c.want[i]) << c.groesse << " " << i;
        EXPECT_EQ(f.At(-1), "");
    }

    CFifo f;
    ASSERT_TRUE(f.SetSize(2));
    f.Push("a");
    f.Push("b");
    // Ten is accepted in the table above and eleven is refused here, which brackets the upper
    // limit.
    EXPECT_FALSE(f.SetSize(11));   // refused: nothing changes
    EXPECT_EQ(f.Size(), 2);
    EXPECT_EQ(f.At(0), "b");
    EXPECT_EQ(f.At(1), "a");
    EXPECT_TRUE(f.SetSize(3));     // accepted: emptied
    EXPECT_EQ(f.At(0), "");
    EXPECT_EQ(f.At(1), "");

    // The document's two most recently picked stations.
    CNivoraDoc doc;
    doc.klickStationen.Push("a");
    doc.klickStationen.Push("b");
    doc.klickStationen.Push("c");
    EXPECT_EQ(doc.klickStationen.Size(), 2);
    EXPECT_EQ(doc.klickStationen.At(0), "c");
    EXPECT_EQ(doc.klickStationen.At(1), "b");
}
