// The line list keeps all bytes in one block; it must behave like a vector of strings.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "measurement/Kommentar.h"
#include "measurement/Messung.h"
#include "measurement/ZeilenListe.h"

namespace {

using testfiles::Rng;

std::string RandomText(Rng& rng)
{
    static const size_t kLengths[] = {0, 1, 2, 7, 15, 16, 17, 20, 42, 129, 2046};
    std::string t(kLengths[rng() % (sizeof kLengths / sizeof kLengths[0])], '\0');
    for (char& c : t) c = static_cast<char>(rng() % 256);   // NUL bytes too
    return t;
}

void ExpectSame(const CZeilenListe& list, const std::vector<std::string>& model)
{
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.empty(), model.empty());
    ASSERT_EQ(list.ToStrings(), model);
    size_t i = 0;
    for (std::string_view z : list) ASSERT_EQ(z, model[i++]);
    ASSERT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(model.size()));
}

}  // namespace

TEST(ZeilenListe, BehavesLikeAVectorOfStrings)
{
    Rng rng{12345};
    for (int round = 0; round < 200; ++round) {
        CZeilenListe list;
        std::vector<std::string> model;
        if (round % 3 == 0) list.reserve(rng() % 50, rng() % 2000);
        for (int op = 0; op < 300; ++op) {
            const std::uint64_t what = rng() % 10;
            if (what < 4 || model.empty()) {
                std::string t = RandomText(rng);
                list.push_back(t);
                model.push_back(t);
            } else if (what < 6) {
                const size_t i = rng() % model.size();
                std::string t = RandomText(rng);
                list.Replace(i, t);
                model[i] = t;
            } else if (what < 8) {
                // The new text is a part of a line of the list itself, also of the same line.
                const size_t i = rng() % model.size();
                const size_t from = rng() % model.size();
                const std::string& source = model[from];
                const size_t b = source.empty() ? 0 : rng() % source.size();
                const size_t n = source.size() - b == 0 ? 0 : rng() % (source.size() - b + 1);
                const std::string want = source.substr(b, n);
                list.Replace(i, list[from].substr(b, n));
                model[i] = want;
            } else if (what == 8) {
                // Longer than the line, taken from the list: its bytes may move meanwhile.
                const size_t i = rng() % model.size();
                const size_t from = rng() % model.size();
                std::string twice = model[from] + model[from] + "x";
                list.push_back(twice);
                model.push_back(twice);
                list.Replace(i, list.back());
                model[i] = twice;
            } else if (rng() % 20 == 0) {
                list.clear();
                model.clear();
            }
        }
        ExpectSame(list, model);
        CZeilenListe copy = list;
        EXPECT_TRUE(copy == list);
        CZeilenListe other;
        other.swap(copy);
        ExpectSame(other, model);
        EXPECT_TRUE(copy.empty());
    }
}

TEST(ZeilenListe, ManyBlocksAndOverlongLines)
{
    Rng rng{99};
    for (size_t firstBlock : {size_t{0}, size_t{10}, size_t{1} << 20, size_t{100} << 20}) {
        CZeilenListe list;
        std::vector<std::string> model;
        list.reserve(10, firstBlock);
        for (int i = 0; i < 6000; ++i) {   // about 12 MB: several full blocks
            std::string t(2046, static_cast<char>('a' + i % 26));
            t[0] = static_cast<char>(rng() % 256);
            list.push_back(t);
            model.push_back(t);
            if (i % 7 == 0) {
                const size_t k = rng() % model.size();
                model[k] += model[k];
                list.Replace(k, model[k]);   // longer: goes behind all bytes
            }
        }
        ExpectSame(list, model);
        ExpectSame(CZeilenListe(list), model);
    }
    // A line holds less than 4 MiB.
    CZeilenListe list;
    list.push_back(std::string((size_t{4} << 20) - 1, 'x'));
    EXPECT_THROW(list.push_back(std::string(size_t{4} << 20, 'y')), std::length_error);
    EXPECT_THROW(list.Replace(0, std::string(size_t{5} << 20, 'z')), std::length_error);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].size(), (size_t{4} << 20) - 1);
}

TEST(ZeilenListe, HundredsOfThousandsOfShortLinesOverManyBlocks)
{
    // A line's block follows from its number; lines of every length around the 1023 bytes a
    // short entry holds, replaced shorter, longer and back, in any order.
    Rng rng{7};
    for (size_t firstBlock : {size_t{0}, size_t{5000}, size_t{3} << 20}) {
        CZeilenListe list;
        std::vector<std::string> model;
        list.reserve(1000, firstBlock);
        for (int i = 0; i < 300000; ++i) {
            const std::uint64_t r = rng() % 1000;
            const size_t n = r < 990 ? rng() % 30 : r < 995 ? 1020 + rng() % 6 : rng() % 3000;
            std::string t(n, static_cast<char>('a' + i % 26));
            if (n) t[n / 2] = static_cast<char>(rng() % 256);
            list.push_back(t);
            model.push_back(std::move(t));
            if (i % 97 == 0) {
                const size_t k = rng() % model.size();
                const size_t m = rng() % 4 == 0 ? 1030 + rng() % 10 : rng() % 40;
                model[k] = std::string(m, static_cast<char>('A' + k % 26));
                list.Replace(k, model[k]);
            }
        }
        for (int j = 0; j < 2000; ++j) {
            const size_t k = rng() % model.size();
            model[k] = model[k].substr(0, model[k].size() / 2);
            list.Replace(k, list[k].substr(0, list[k].size() / 2));
        }
        ExpectSame(list, model);
        ExpectSame(CZeilenListe(list), model);
        for (size_t k = model.size(); k-- > 0;) ASSERT_EQ(list[k], model[k]) << k;   // backwards too
    }
}

TEST(ZeilenListe, FrontBackAndEquality)
{
    CZeilenListe a;
    a.push_back("eins");
    a.push_back("");
    a.push_back("drei");
    EXPECT_EQ(a.front(), "eins");
    EXPECT_EQ(a.back(), "drei");
    EXPECT_EQ(a[1], "");
    CZeilenListe b;
    b.push_back("eins");
    b.push_back("zwei");
    b.push_back("drei");
    EXPECT_FALSE(a == b);
    b.Replace(1, "");
    EXPECT_TRUE(a == b);   // the same lines, though stored differently
}

// A point is 24 bytes; a run holds millions of them. Its remark, kept beside it, reads like
// a string.
TEST(Messung, TwentyFourBytesAndRemarksLikeStrings)
{
    EXPECT_EQ(sizeof(MESSUNG), 24u);
    EXPECT_EQ(sizeof(CKommentar), sizeof(void*));
    CKommentar m;
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m, "");
    EXPECT_STREQ(m.c_str(), "");
    m = std::string("Riss\0quer", 9);
    EXPECT_EQ(m.size(), 9u);
    EXPECT_EQ(m, std::string("Riss\0quer", 9));
    CKommentar copy = m;
    m = m.view().substr(0, 4);   // from its own bytes
    EXPECT_EQ(m, "Riss");
    EXPECT_EQ(copy.size(), 9u);
    CKommentar moved = std::move(copy);
    EXPECT_EQ(moved, std::string("Riss\0quer", 9));
    m = "";
    EXPECT_TRUE(m.empty());
    std::string asString = moved;
    EXPECT_EQ(asString.size(), 9u);
    std::vector<CKommentar> v(3, moved);
    v.resize(1000);   // moves the remarks
    EXPECT_EQ(v[2], std::string("Riss\0quer", 9));
    EXPECT_TRUE(v[999].empty());
}

// The flag shares the remark's pointer; text and flag are still two values that every
// copy, move, assignment and clearing keeps apart.
TEST(Kommentar, RemarkAndFlagTravelTogetherAndStayApart)
{
    struct Fall {
        const char* text;
        bool flag;
    } const faelle[] = {{"", false}, {"", true}, {"Riss", false}, {"Riss", true},
                        {"Schachtdeckel in der Fahrspur, lang genug f\xFCr den Heap", true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + (f.flag ? " flagged" : ""));
        CKommentar m;
        m = f.text;
        m.SetFlag(f.flag);
        EXPECT_EQ(m, f.text);
        EXPECT_EQ(m.Flag(), f.flag);

        const CKommentar copy = m;
        EXPECT_EQ(copy, f.text);
        EXPECT_EQ(copy.Flag(), f.flag);
        CKommentar assigned;
        assigned.SetFlag(!f.flag);
        assigned = "alt";
        assigned = copy;
        EXPECT_EQ(assigned, f.text);
        EXPECT_EQ(assigned.Flag(), f.flag);
        CKommentar moved = std::move(assigned);
        EXPECT_EQ(moved, f.text);
        EXPECT_EQ(moved.Flag(), f.flag);

        // A new text, its own bytes or none leave the flag; the flag leaves the text.
        moved = "neu";
        EXPECT_EQ(moved.Flag(), f.flag);
        moved = moved.view().substr(1);
        EXPECT_EQ(moved, "eu");
        EXPECT_EQ(moved.Flag(), f.flag);
        moved.clear();
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(moved.Flag(), f.flag);
        moved = f.text;
        moved.SetFlag(!f.flag);
        EXPECT_EQ(moved, f.text);
        moved.SetFlag(f.flag);
        EXPECT_EQ(moved.Flag(), f.flag);

        // Blanks only leave the flag as it was; a text sets it.
        CKommentar blank = copy;
        blank.SetComment(" \t ");
        EXPECT_EQ(blank.Flag(), f.flag);
        blank.SetComment(" x ");
        EXPECT_TRUE(blank.Flag());
        EXPECT_EQ(blank, "x");

        // Moved within a growing array, as the readers' lists are.
        std::vector<CKommentar> v(3, copy);
        v.resize(1000);
        EXPECT_EQ(v[2], f.text);
        EXPECT_EQ(v[2].Flag(), f.flag);
        EXPECT_FALSE(v[999].Flag());
    }
}
