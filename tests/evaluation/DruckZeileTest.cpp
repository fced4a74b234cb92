/*
 * Writes print rows as text with the druckzeile functions and reads them back field by field. A
 * row is a group in triple angle brackets with its fields parted by bars; a second group gives its
 * place in a section. The free functions read one value from the text per call, while a Zeile is
 * built from the whole row once and then asked for its fields. Writers and readers must agree on
 * the field order, since the fields carry no names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/DruckZeile.h"

namespace {

TEST(DruckZeile, RowsAreWrittenAndReadBack)
{
    struct Case {
        std::string zeile;
        std::string erwartet;
        int station, pQuadrat, bemerkungsZeilen;
        bool beruecksichtigt;
    };
    // 52.25 is exact in binary and prints as 52.2, the even neighbour.
    const std::vector<Case> cases = {
        {druckzeile::Ueberschreitung(811, 2, 4, "Flickstelle\xBF" "0", true, 52.25),
         "<<<811|2|4|Flickstelle\xBF" "0|1||52.2>>>", 811, 4, 1, true},
        {druckzeile::Ueberschreitung(-30, 1, 1, "", false, -1.0), "<<<-30|1|1||0||-1.0>>>", -30, 1, 1, false},
        // A remark cannot break the row: its bars and markers are masked.
        {druckzeile::Ueberschreitung(5, 3, 9, "a|b<<<c>>>{{CRLF}}d{{CRLF}}e", true, 80.0),
         "<<<5|3|9|a\xA6" "b\xAB" "c\xBB{{CRLF}}d{{CRLF}}e|1||80.0>>>", 5, 9, 3, true},
        {druckzeile::ImAbschnitt(druckzeile::Ueberschreitung(811, 2, 4, "", true, 50.0), 3, 375, 12),
         "<<<811|2|4||1||50.0>>><<<3|375|12>>>", 811, 4, 1, true},
        {druckzeile::BereichOhneErkennung(1650, "Baustelle|alt", 1500),
         "<<<1650|0|0|Baustelle\xA6" "alt|1|1500||{{BOK}}>>><<<0|0|0>>>", 1650, 0, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.zeile, c.erwartet);
        EXPECT_EQ(druckzeile::Station(c.zeile), c.station) << c.zeile;
        EXPECT_EQ(druckzeile::PQuadrat(c.zeile), c.pQuadrat) << c.zeile;
        // Two {{CRLF}} make three lines, and an empty remark still counts as one.
        EXPECT_EQ(druckzeile::BemerkungsZeilen(c.zeile), c.bemerkungsZeilen) << c.zeile;
        EXPECT_EQ(druckzeile::Beruecksichtigt(c.zeile), c.beruecksichtigt) << c.zeile;
    }
    EXPECT_EQ(druckzeile::Feld("<<<1|2>>>", 5), "");
    EXPECT_EQ(druckzeile::Station("FF ABSCH_ENDE |"), 0);
}

TEST(DruckZeile, ARowReadWholeGivesItsFieldsBack)
{
    using druckzeile::Zeile;
    const Zeile u(druckzeile::ImAbschnitt(
        druckzeile::Ueberschreitung(811, 2, 4, "Riss{{CRLF}}quer\xBF" "1", false, 52.25), 3, 375, 12));
    EXPECT_FALSE(u.Bereich());
    EXPECT_EQ(u.Station(), 811);
    EXPECT_EQ(u.P(), "2");
    EXPECT_EQ(u.PQuadrat(), "4");
    EXPECT_FALSE(u.Beruecksichtigt());
    EXPECT_TRUE(u.NichtBeruecksichtigt());
    EXPECT_EQ(u.Geschw(), "52.2");
    // The diagram flag after the separator is not part of the remark's lines.
    EXPECT_EQ(u.BemerkungsZeilen(), (std::vector<std::string>{"Riss", "quer"}));
    // The last field of the second group, which ImAbschnitt appends; without that group it is
    // empty.
    EXPECT_EQ(u.Position(), "12");

    const Zeile b(druckzeile::BereichOhneErkennung(1650, "Baustelle", 1500));
    EXPECT_TRUE(b.Bereich());
    EXPECT_EQ(b.Station(), 1650);
    EXPECT_EQ(b.AnderesEnde(), 1500);
    EXPECT_TRUE(b.Beruecksichtigt());
    EXPECT_EQ(b.BemerkungsZeilen(), std::vector<std::string>{"Baustelle"});

    // The marker's letters in a remark make no range of an exceedance.
    const Zeile m(druckzeile::Ueberschreitung(5, 1, 1, "siehe {{BOK}}", true, -1.0));
    // A range is known by the marker in its own field, the eighth; here the letters stand in the
    // remark, the fourth.
    EXPECT_FALSE(m.Bereich());
    EXPECT_EQ(m.BemerkungsZeilen(), std::vector<std::string>{"siehe {{BOK}}"});
    EXPECT_EQ(m.Position(), "");   // not placed in a section yet

    // No row at all: empty fields, nothing thrown.
    const Zeile leer("FF ABSCH_ENDE |");
    EXPECT_EQ(leer.Station(), 0);
    EXPECT_EQ(leer.Feld(9), "");
    // A text that is no row still gives one empty line, not an empty list.
    EXPECT_EQ(leer.BemerkungsZeilen(), std::vector<std::string>{""});
}

}  // namespace
