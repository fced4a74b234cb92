// The message of a second start, read as it arrives from another process: whole messages give
// their names, a part of one asks for more, and misuse is refused as soon as its bytes show it,
// before anything is reserved for what a length field announces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/UebergabeNachricht.h"

namespace {

using uebergabe::Status;
using Namen = std::vector<std::u16string>;

std::string U32(uint32_t v)
{
    std::string s;
    for (int b = 24; b >= 0; b -= 8) s.push_back(static_cast<char>((v >> b) & 0xFF));
    return s;
}

// The tag as it starts every message.
std::string Kopf()
{
    return uebergabe::Schreiben({}).substr(0, 40);
}

std::string Text(const std::u16string& t)
{
    std::string s = U32(static_cast<uint32_t>(t.size() * 2));
    for (char16_t c : t) {
        s.push_back(static_cast<char>(c >> 8));
        s.push_back(static_cast<char>(c & 0xFF));
    }
    return s;
}

TEST(UebergabeNachricht, WholeMessagesGiveTheirNamesAndEveryPartOfOneAsksForMore)
{
    const std::vector<Namen> faelle = {
        {},
        {u"/home/anna/Messung 1.txt"},
        {u"/d/Stra\u00DFe.dat.zi4", u"/e/\u6E2C\u5B9A.txt", u"/f/\U0001F600.txt", u""},
        {std::u16string(uebergabe::kHoechstensZeichen, u'a')},
        Namen(uebergabe::kHoechstensNamen, u"/x"),
    };
    for (const Namen& namen : faelle) {
        SCOPED_TRACE(namen.size());
        const std::string bytes = uebergabe::Schreiben(namen);
        const uebergabe::Ergebnis e = uebergabe::Lesen(bytes);
        ASSERT_EQ(e.status, Status::Fertig) << e.grund;
        EXPECT_EQ(e.namen, namen);
        EXPECT_EQ(e.laenge, bytes.size());
        // Bytes after the message are not part of it.
        EXPECT_EQ(uebergabe::Lesen(bytes + "xyz").laenge, bytes.size());
        // A truncated message: every shorter part waits for the rest and says nothing yet.
        const std::size_t schritt = bytes.size() > 4096 ? 997 : 1;
        for (std::size_t n = 0; n < bytes.size(); n += schritt) {
            const uebergabe::Ergebnis teil = uebergabe::Lesen(std::string_view(bytes).substr(0, n));
            ASSERT_EQ(teil.status, Status::Unvollstaendig) << n;
            EXPECT_TRUE(teil.namen.empty());
            EXPECT_TRUE(teil.grund.empty());
        }
    }
    // A name sent as Qt's null string is an empty name.
    const uebergabe::Ergebnis null = uebergabe::Lesen(Kopf() + U32(1) + U32(0xFFFFFFFFu));
    ASSERT_EQ(null.status, Status::Fertig);
    EXPECT_EQ(null.namen, Namen{u""});
}

TEST(UebergabeNachricht, MisuseIsRefusedAsSoonAsItShowsWithAReason)
{
    struct Fall {
        const char* name;
        std::string bytes;
        const char* grund;   // part of the reason
    };
    const std::string zuLang = Text(std::u16string(uebergabe::kHoechstensZeichen + 1, u'a'));
    std::string zuGross = Kopf() + U32(4000);
    for (int i = 0; i < 4000 && zuGross.size() <= uebergabe::kHoechstensBytes; ++i)
        zuGross += Text(std::u16string(uebergabe::kHoechstensZeichen, u'b'));
    const std::vector<Fall> faelle = {
        // 46 bytes that announce 2^31 names: refused without reserving anything for them.
        {"huge count", Kopf() + U32(0x80000000u) + std::string(2, '\0'), "2147483648 Dateien"},
        {"count just over", Kopf() + U32(uebergabe::kHoechstensNamen + 1), "4097 Dateien; h\xF6" "chstens 4096"},
        {"too many names, all sent", uebergabe::Schreiben(Namen(uebergabe::kHoechstensNamen + 1, u"/x")), "4097 Dateien"},
        // Refused when the length arrives, before the name's bytes do.
        {"too long name", Kopf() + U32(1) + zuLang.substr(0, 4), "4097 Zeichen lang; h\xF6" "chstens 4096"},
        {"huge name", Kopf() + U32(1) + U32(0xFFFFFFFEu), "2147483647 Zeichen"},
        {"too long second name", uebergabe::Schreiben({u"/ok"}).substr(0, 40) + U32(2) + Text(u"/ok") + zuLang,
         "4097 Zeichen"},
        {"over the total", zuGross, "gr\xF6\xDF" "er als 4194304 Bytes"},
        {"garbage", std::string(64, '\x7f'), "keine Datei\xFC" "bergabe"},
        {"other tag", Text(u"nivora-uebergabe-2") + U32(0), "keine Datei\xFC" "bergabe"},
        {"garbage after a good start", Kopf().substr(0, 10) + "\xFF\xFF", "keine Datei\xFC" "bergabe"},
        {"empty tag", U32(0) + U32(0), "keine Datei\xFC" "bergabe"},
        {"odd name length", Kopf() + U32(1) + U32(3) + "abc", "keine Datei\xFC" "bergabe"},
        {"null in a name", Kopf() + U32(1) + Text(std::u16string(u"/a\0b", 4)).substr(0, 10), "Nullzeichen"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const uebergabe::Ergebnis e = uebergabe::Lesen(f.bytes);
        EXPECT_EQ(e.status, Status::Abgelehnt);
        EXPECT_NE(e.grund.find(f.grund), std::string::npos) << e.grund;
        EXPECT_TRUE(e.namen.empty());
    }
    // Nothing at all, as an idle connection sends, is not yet a message.
    EXPECT_EQ(uebergabe::Lesen("").status, Status::Unvollstaendig);
}

}  // namespace
