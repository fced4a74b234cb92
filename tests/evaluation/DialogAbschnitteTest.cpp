// The section list, the section dialog and the excluded-range dialog without widgets.

#include <gtest/gtest.h>

#include "state/Bearbeitungsstand.h"
#include "document/NivoraDoc.h"
#include "document/AbschnittsDialogModell.h"

namespace {

using L = CAbschnittsListeModell;
using D = CAbschnittsDialogModell;
using B = CBereichOhneErkennungModell;

// The first field is the start in dm, the second the width, the third the limit in tenths (40
// shows as 4.0). No end is stored: a section ends where the next one starts, the last one at the
// end of the range. The second entry has flag 0 and no surface, for the unevaluated case and the
// document's fallback.
const char* const kZwei =
    "[0|375|40|10|1.5|2,0|1|AC 11 D S|80.0|5.0|6.3]"
    "[1000|350|45|10|0.8|3|0||71.2|4.0|5.6]";

std::vector<std::string> Row(const L& m, int r)
{
    std::vector<std::string> out;
    for (int c = 0; c < L::kSpaltenAnzahl; ++c) out.push_back(m.CellText(r, c));
    return out;
}

TEST(DialogAbschnitte, RowsOfTheSectionList)
{
    L m("0.0", "300.0", kZwei);
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"0.0", "100.0", "ja", "375", "4.0", "1.5", "2,0", "AC 11 D S",
                                                   "80.0", "6.3"}));
    // Not evaluated: the cells from the width on stay empty.
    EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"100.0", "300.0", "nein", "", "", "", "", "", "", ""}));
    // The text comes back unchanged, including fields the list has no column for, such as the 10
    // and the 5.0, and the comma in 2,0.
    EXPECT_EQ(m.ResultText(), kZwei);
    EXPECT_EQ(m.CellText(2, 0), "");
}

TEST(DialogAbschnitte, EmptySectionTextGivesNoRows)
{
    L m("0.0", "50.0", "");
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.ResultText(), "");
    // No section has index 0 here, so the optional comes back empty; callers must test it before
    // they dereference it.
    EXPECT_FALSE(m.SectionDialog(0, "", "", "").has_value());
}

TEST(DialogAbschnitte, RangeTextsGiveWholeDecimetres)
{
    // 2.3 x 10 lies just below 23 in binary; the range still ends at 23 dm.
    struct Fall {
        const char* von;
        const char* bis;
        const char* erwartetBis;
    };
    const Fall faelle[] = {{"0.0", "2.3", "2.3"}, {"0.0", "4.1", "4.1"}, {"0.0", "1234.5", "1234.5"}};
    for (const Fall& f : faelle) {
        // With a single section, column 1 can only come from the range's end text, so it shows how
        // that text was parsed.
        L m(f.von, f.bis, "[0|375|40|10|1|1|1||||]");
        ASSERT_EQ(m.Count(), 1);
        EXPECT_EQ(m.CellText(0, 1), f.erwartetBis);
    }
}

TEST(DialogAbschnitte, ListFromTheDocument)
{
    CNivoraDoc doc;
    doc.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
    doc.bearbeitungsstand.Set("ABSCHNITTE", kZwei);
    L m = L::FromDoc(doc);
    EXPECT_EQ(m.vonText, "0.0");
    EXPECT_EQ(m.bisText, "300.0");
    EXPECT_EQ(m.ResultText(), kZwei);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_STREQ(L::kSpalten[9].titel, "VarK [%]");
}

TEST(DialogAbschnitte, SectionDialogOfTheFirstAndALaterSection)
{
    L m("0.0", "300.0", kZwei);
    EXPECT_FALSE(m.SectionDialog(-1, "", "", "").has_value());

    // The first section is tied to the start of the range: its position is read-only and the pick
    // buttons are hidden, although two stations are passed in.
    const D erster = *m.SectionDialog(0, "AC 8 D S", "1234", "56");
    EXPECT_EQ(erster.position, "0.0");
    EXPECT_TRUE(erster.positionReadOnly);
    EXPECT_FALSE(erster.pickButtonsVisible);
    EXPECT_EQ(erster.breite, "375");
    EXPECT_EQ(erster.grenzwert, "4.0");
    EXPECT_EQ(erster.faktorK, "1.5");
    EXPECT_EQ(erster.einheitspreis, "2,0");
    EXPECT_TRUE(erster.auswerten);
    EXPECT_EQ(erster.fahrbahnoberflaeche, "AC 11 D S");   // its own name, not the document's
    EXPECT_EQ(Strassenoberflaechen[erster.surfaceSelection], std::string("AC 11 D S"));
    EXPECT_EQ(erster.mittlereGeschw, "80.0");
    EXPECT_EQ(erster.varK, "6.3");

    const D zweiter = *m.SectionDialog(1, "AC 8 D S", "1234", "");
    EXPECT_EQ(zweiter.position, "100.0");
    EXPECT_FALSE(zweiter.positionReadOnly);
    EXPECT_TRUE(zweiter.pickButtonsVisible);
    // The dialog still shows width and mean speed of a section that is not evaluated, where the
    // list leaves these cells empty.
    EXPECT_FALSE(zweiter.auswerten);
    EXPECT_EQ(zweiter.breite, "350");
    EXPECT_EQ(zweiter.mittlereGeschw, "71.2");
    // No surface of its own: the document's.
    EXPECT_EQ(zweiter.fahrbahnoberflaeche, "AC 8 D S");
    EXPECT_EQ(Strassenoberflaechen[zweiter.surfaceSelection], std::string("AC 8 D S"));
    // 1234 dm becomes 123.4 m, padded in the label but plain in station; the empty second text
    // disables its button.
    EXPECT_EQ(zweiter.pick[0].text, "<   123.4");
    EXPECT_EQ(zweiter.pick[0].station, "123.4");
    EXPECT_TRUE(zweiter.pick[0].enabled);
    EXPECT_EQ(zweiter.pick[1].text, "");
    EXPECT_FALSE(zweiter.pick[1].enabled);
    EXPECT_FALSE(D::kOkAktiv);
    EXPECT_FALSE(D::kEingabenAktiv);
}

TEST(DialogAbschnitte, SurfaceSelection)
{
    struct Fall {
        const char* eigene;
        const char* dokument;
        const char* text;
        int auswahl;
    };
    const Fall faelle[] = {
        {"", "AC 11 D N", "AC 11 D N", CBearbeitungsstand::RoadSurfaceIndex("AC 11 D N")},
        {"freier Text", "AC 11 D N", "freier Text", 0},
        {"", "---", "---", 0},   // name 0 is not in the box: "Standard"
        {"", "", "", 0},
    };
    for (const Fall& f : faelle) {
        Abschnitt a;
        a.fahrbahnoberflaeche = f.eigene;
        const D d(a, 1, f.dokument, "", "");
        EXPECT_EQ(d.fahrbahnoberflaeche, f.text) << f.eigene;
        EXPECT_EQ(d.surfaceSelection, f.auswahl) << f.eigene;
    }
    // The first case takes its expected index from the same lookup; if that returned 0 for a
    // listed name, the case would pass without showing anything.
    EXPECT_NE(CBearbeitungsstand::RoadSurfaceIndex("AC 11 D N"), 0);
    const std::vector<std::string> e = D::SurfaceEntries();
    ASSERT_EQ(e.size(), 61u);
    EXPECT_EQ(e[0], "Standard");
    for (int k = 1; k < 61; ++k) EXPECT_EQ(e[k], Strassenoberflaechen[k]);
}

// The run direction alone decides which end is shown first; 100 to 250 and 250 to 100 give the
// same texts.
TEST(DialogAbschnitte, ExcludedRangeShownInTheRunDirection)
{
    struct Fall {
        int von, bis;
        bool aufsteigend;
        const char* zeigtVon;
        const char* zeigtBis;
    };
    const Fall faelle[] = {
        {100, 250, true, "10.0", "25.0"},
        {250, 100, true, "10.0", "25.0"},
        {100, 250, false, "25.0", "10.0"},
        {250, 100, false, "25.0", "10.0"},
    };
    for (const Fall& f : faelle) {
        // The literal is split after \xFC because c is a hex digit and would be read into the
        // escape.
        const B b({f.von, f.bis, 0, "Br\xFC" "cke{{CRLF}}gesperrt"}, f.aufsteigend);
        EXPECT_EQ(b.von, f.zeigtVon);
        EXPECT_EQ(b.bis, f.zeigtBis);
        EXPECT_EQ(b.bemerkung, "Br\xFC" "cke\ngesperrt");
    }
    EXPECT_FALSE(B::kLoeschenSichtbar);
    EXPECT_FALSE(B::kEingabenAktiv);
}

TEST(DialogAbschnitte, RangeAtAStation)
{
    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN> r = {
        {100, 200, 0, "a"}, {500, 300, 0, "b"}, {150, 400, 0, "c"}};
    struct Fall {
        int station;
        int index;
    };
    // Both ends belong to a range, and they may be stored in either order. Where ranges overlap
    // the lowest index wins: 180 lies in a and c and gives 0, 300 lies in b and c and gives 1. 201
    // is past a, so c answers with 2.
    const Fall faelle[] = {{99, -1}, {100, 0}, {180, 0}, {200, 0}, {201, 2}, {300, 1}, {450, 1}, {501, -1}};
    for (const Fall& f : faelle) EXPECT_EQ(B::FindRange(r, f.station), f.index) << f.station;
    EXPECT_EQ(B::FindRange({}, 0), -1);
}

}  // namespace
