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
        EXPECT_EQ(druckzeile::BemerkungsZeilen(c.zeile), c.bemerkungsZeilen) << c.zeile;
        EXPECT_EQ(druckzeile::Beruecksichtigt(c.zeile), c.beruecksichtigt) << c.zeile;
    }
    EXPECT_EQ(druckzeile::Feld("<<<1|2>>>", 5), "");
    EXPECT_EQ(druckzeile::Station("FF ABSCH_ENDE |"), 0);
}

}  // namespace
