// The frame of a printed diagram page: headline, the metadata blocks by format, the enclosure
// label and which of them a page gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "EchteMetrik.h"
#include "FrameFixture.h"
#include "view/PlotPageFrame.h"

using platform::HAlign;
using platform::RecordingSurface;
using platform::VAlign;

namespace {

// One text as the metadata block must draw it.
struct Cell {
    // Lengths are in hundredths of a millimetre and y grows upward, so a page 200 mm high spans
    // 20000 and lower rows have smaller y.
    int x;
    int y;
    std::string text;   // UTF-8
    bool label;
    // The ties are compared with >, so sorting puts the highest y first and, within a row, the
    // rightmost x first: (2400, 0) comes before (0, 0). The label flag takes no part, so two cells
    // that differ only in it have no fixed order.
    bool operator<(const Cell& o) const { return std::tie(y, x, text) > std::tie(o.y, o.x, o.text); }
    bool operator==(const Cell& o) const
    {
        return x == o.x && y == o.y && text == o.text && label == o.label;
    }
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as Cell; otherwise a failed comparison would not print readable cells.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ", \"" << c.text << "\", " << (c.label ? "label" : "value") << ")";
}

// Turns the recorded texts into sorted cells and checks on the way the font and alignment rules
// common to the block, so the expected tables need just place, text and the label flag.
std::vector<Cell> Cells(const RecordingSurface& s)
{
    std::vector<Cell> out;
    for (const auto& t : s.Texts()) {
        // The typeface alone decides between label and value. A text in a third face counts as a
        // value here and is then caught by the face check below.
        const bool label = t.font.face == "Arial";
        EXPECT_EQ(t.font.height, 350) << t.text;
        EXPECT_EQ(t.font.italic, !label) << t.text;
        EXPECT_EQ(t.font.face, label ? "Arial" : "Courier New") << t.text;
        EXPECT_EQ(t.font.escapement, 1) << t.text;
        EXPECT_EQ(t.halign, HAlign::Left) << t.text;
        EXPECT_EQ(t.valign, VAlign::Top) << t.text;
        out.push_back({t.x, t.y, t.text, label});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Brings an expected table into the order that Cells() returns, so tables can be written in
// reading order and the drawing order of the block does not matter.
std::vector<Cell> Sorted(std::vector<Cell> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Draws one block straight onto an empty surface, without the rest of the page. The date is passed
// in, so the expected text does not depend on the day of the run.
std::vector<Cell> DrawHeaderBlock(CNivoraDoc& doc, AnwendungsKontext& kontext, int kind, int x0, int y0)
{
    RecordingSurface s(MitEchterMetrik());
    CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
    frame.DrawHeaderBlock(x0, y0, kind);
    EXPECT_EQ(s.SaveDepth(), 0);
    return Cells(s);
}

}  // namespace

TEST(FrameHeadline, TranslatedTitleAndThreeLines)
{
    CNivoraDoc doc;
    frametest::FillHeader(doc, 1);
    for (bool englisch : {false, true}) {
        SCOPED_TRACE(englisch);
        AnwendungsKontext kontext;
        // The expected title is the third field of the entry; the x in the second must not reach
        // the page.
        if (englisch) kontext.uebersetzung.LoadContent("{PLOTPAGE_HEADLINE}{x}{4-m Straight Edge Testresults}\n");
        RecordingSurface s(MitEchterMetrik());
        CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
        frame.DrawHeadline(15700, 19400, 29700, 17400);
        ASSERT_EQ(s.Texts().size(), 4u);
        const std::string titel = englisch ? "4-m Straight Edge Testresults"
                                           : "Diagramm der Ebenheitsmessung mit dem Zodureduven";
        const struct {
            int y;
            int height;
            std::string text;
        } expected[] = {
            {19400, 520, titel},
            {18700, 420, "B 12 Ortsumgehung"},
            {18300, 420, "Fahrstreifen rechts"},
            {17900, 420, "Abnahme"},
        };
        for (int i = 0; i < 4; ++i) {
            const auto& t = s.Texts()[i];
            EXPECT_EQ(t.text, expected[i].text);
            EXPECT_EQ(t.x, 22700);
            EXPECT_EQ(t.y, expected[i].y);
            EXPECT_EQ(t.font.face, "Arial");
            EXPECT_EQ(t.font.height, expected[i].height);
            EXPECT_FALSE(t.font.italic);
            EXPECT_EQ(t.halign, HAlign::Center);
            EXPECT_EQ(t.valign, VAlign::Top);
        }
    }
}

// Every text of the block by kind, at offsets from the block's origin; each case starts from
// the fixture's document and changes only what it names.
TEST(FrameHeaderBlock, TextsAndPlacesByKind)
{
    struct Case {
        const char* what;
        int kind;
        int x;
        // The pointer is tested, not the text, so an empty string would be passed to the setter
        // while nullptr leaves the fixture's value.
        const char* kopfdaten = nullptr;      // nullptr: the fixture's
        const char* abschnitte = nullptr;     // nullptr: the fixture's
        int massstab = 0;                     // 0: the fixture's
        const char* uebersetzung = nullptr;   // nullptr: none
        std::vector<Cell> cells;              // x and y relative to the origin
    };
    // The header input is single-byte text and the expected cells are UTF-8: \xFC goes in, ü comes
    // out. A literal is split after an escape where a hex digit follows, as before Abteilung,
    // because the escape would otherwise swallow the A. Rows are 370 apart. The third field of a
    // section is the limit in tenths of a millimetre, so 40 prints as 4 and 100 as 10.
    const Case cases[] = {
        {"kind 1, the control-check printout", 1, 5000, nullptr, nullptr, 0, nullptr, {
            {0, 0, "Messungs-Nr. :", true}, {2400, 0, "M-17", false},
            {6200, 0, "Str.-Typ :", true}, {8800, 0, "B", false},
            {12600, 0, "Bearbeitungsstand :", true}, {15600, 0, "05.06.2024", false},
            {0, -370, "Messung vom :", true}, {2400, -370, "01.02.2020", false},
            {6200, -370, "Str.-Nr. :", true}, {8800, -370, "12", false},
            {12600, -370, "Dateien :", true}, {15600, -370, "probe.txt", false},
            {0, -740, "Dienststelle :", true}, {2400, -740, "Amt Nord", false},
            {6200, -740, "Grenzwerte :", true}, {8800, -740, "4;4.5", false},
            {15600, -740, "probe.txt.zi4", false},
            {0, -1110, "Abteilung :", true}, {2400, -1110, "Abt. 3", false},
            {6200, -1110, "Maßstab Höhe :", true}, {8800, -1110, "1:1", false},
            {0, -1480, "Prüfer :", true}, {2400, -1480, "Müller", false},
            {6200, -1480, "Maßstab Länge :", true}, {8800, -1480, "1:400", false},
        }},
        {"kind 3, the header text", 3, 5000, nullptr, nullptr, 1000, nullptr, {
            {0, 0, "Kopfdaten:", true}, {2400, 0, "Datum: 01.02.2020¿Prüfer: X¿", false},
            {0, -1110, "Grenzwerte:", true}, {2400, -1110, "4;4.5", false},
            {6200, -1110, "Maßstab Höhe:", true}, {8800, -1110, "1:1", false},
            {12600, -1110, "Dateien:", true}, {15600, -1110, "probe.txt", false},
            {6200, -1480, "Maßstab Länge:", true}, {8800, -1480, "1:1000", false},
            {15600, -1480, "probe.txt.zi4", false},
        }},
        {"kind 1001, a labelled header prints its own labels", 1001, 400,
         "Datum: 12.03.2021\xBFOrt: Nord\xBF" "Abteilung: A2\xBFPr\xFC" "fer: Weber\xBFProjekt: P1\xBFNummer: 7\xBF",
         "[0|350|40|10|||1||||]", 0, nullptr, {
            {0, 0, "Datum:", true}, {2600, 0, "12.03.2021", false},
            {0, -370, "Ort:", true}, {2600, -370, "Nord", false},
            {0, -740, "Abteilung:", true}, {2600, -740, "A2", false},
            {0, -1110, "Prüfer:", true}, {2600, -1110, "Weber", false},
            {10600, 0, "Projekt:", true}, {13200, 0, "P1", false},
            {10600, -370, "Nummer:", true}, {13200, -370, "7", false},
            {17400, 0, "Bearbeitungsstand :", true}, {20400, 0, "05.06.2024", false},
            {17400, -370, "Dateien :", true}, {20400, -370, "probe.txt", false},
            {10600, -740, "Grenzwert :", true}, {13200, -740, "4", false},
            {20400, -740, "probe.txt.zi4", false},
            {10600, -1110, "Maßstab Höhe :", true}, {13200, -1110, "1:1", false},
            {10600, -1480, "Maßstab Länge :", true}, {13200, -1480, "1:400", false},
        }},
        // Starts with a date: the values only, under the table's labels (here partly English).
        {"kind 1001, an unlabelled header gets translated labels", 1001, 400,
         "12.03.2021 10:15\xBF" "Amt\xBF\xBF" "Weber\xBF" "B\xBF" "12\xBF", nullptr, 0,
         "{PLOTPAGE_DATE}{x}{Date}\n{PLOTPAGE_CLIENT}{Dienststelle}\n", {
            {0, 0, "Date :", true}, {2600, 0, "12.03.2021 10:15", false},
            // An emptied label stays blank, without " :".
            {2600, -370, "Amt", false},
            {0, -740, "Abteilung :", true},
            {0, -1110, "Prüfer :", true}, {2600, -1110, "Weber", false},
            {10600, 0, "Str.-Typ :", true}, {13200, 0, "B", false},
            {10600, -370, "Str.-Nr. :", true}, {13200, -370, "12", false},
            {17400, 0, "Bearbeitungsstand :", true}, {20400, 0, "05.06.2024", false},
            {17400, -370, "Dateien :", true}, {20400, -370, "probe.txt", false},
            {10600, -740, "Grenzwerte :", true}, {13200, -740, "4;4.5", false},
            {20400, -740, "probe.txt.zi4", false},
            {10600, -1110, "Maßstab Höhe :", true}, {13200, -1110, "1:1", false},
            {10600, -1480, "Maßstab Länge :", true}, {13200, -1480, "1:400", false},
        }},
        {"kind 5, the short block", 5, 400, nullptr, "[0|350|100|10|||1||||]", 0, nullptr, {
            {4000, 0, "Grenzwert :", true}, {7400, 0, "10", false},
            {12900, 0, "Bearbeitungsstand :", true}, {16500, 0, "05.06.2024", false},
            {4000, -370, "Maßstab Höhe :", true}, {7400, -370, "1:1", false},
            {12900, -370, "Dateien :", true}, {16500, -370, "probe.txt", false},
            {4000, -740, "Maßstab Länge :", true}, {7400, -740, "1:400", false},
            {16500, -740, "probe.txt.zi4", false},
        }},
    };
    const int y = 2200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNivoraDoc doc;
        AnwendungsKontext kontext;
        // The fixture goes in first, because the overrides below have to replace its values.
        frametest::FillHeader(doc, 1);
        if (c.kopfdaten) doc.bearbeitungsstand.SetKopfdaten(c.kopfdaten);
        if (c.abschnitte) doc.bearbeitungsstand.SetAbschnitte(c.abschnitte);
        if (c.massstab) doc.bearbeitungsstand.SetMassstab(c.massstab);
        if (c.uebersetzung) kontext.uebersetzung.LoadContent(c.uebersetzung);
        std::vector<Cell> expected = c.cells;
        // The table holds offsets, so the origin is added here: the value at (2400, -370) of kind
        // 1 is expected at (7400, 1830).
        for (Cell& cell : expected) {
            cell.x += c.x;
            cell.y += y;
        }
        EXPECT_EQ(DrawHeaderBlock(doc, kontext, c.kind, c.x, y), Sorted(expected));
    }
}

// An empty header has no values to print, but its six labels still appear, taken from the table as
// for a header that starts with a date.
TEST(FrameHeaderBlock, Kind1001EmptyHeaderKeepsTheLabels)
{
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    frametest::FillHeader(doc, 1);
    doc.bearbeitungsstand.SetKopfdaten("");
    const std::vector<Cell> cells = DrawHeaderBlock(doc, kontext, 1001, 400, 2200);
    int labels = 0, values = 0;
    // The conditional yields one of the two counters itself, so the increment hits the chosen one.
    // The file names are two cells, which makes 1 + 2 + 1 + 2 = 6 values.
    for (const Cell& c : cells) (c.label ? labels : values)++;
    EXPECT_EQ(labels, 11);   // six header labels and five of the block's own
    EXPECT_EQ(values, 6);    // date, file names, limits, the two scales
}

// The number of sections decides the form, not the number of different limits: two sections with
// the limit 40 each still give the plural, and no section at all gives the singular. Kind 3 writes
// its colon without a space.
TEST(FrameHeaderBlock, SingularAndPluralLimitLabel)
{
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    frametest::FillHeader(doc, 1);
    struct Case {
        const char* abschnitte;
        int kind;
        const char* label;
    };
    const Case cases[] = {
        {"", 1, "Grenzwert :"},
        {"[0|350|40|10|||1||||]", 1, "Grenzwert :"},
        {"[0|350|40|10|||1||||][1000|350|40|10|||0||||]", 1, "Grenzwerte :"},
        {"[0|350|40|10|||1||||]", 3, "Grenzwert:"},
        {"[0|350|40|10|||1||||][1000|350|40|10|||1||||]", 3, "Grenzwerte:"},
        {"[0|350|40|10|||1||||]", 5, "Grenzwert :"},
        {"[0|350|40|10|||1||||][1000|350|40|10|||1||||]", 5, "Grenzwerte :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.abschnitte) + " kind " + std::to_string(c.kind));
        doc.bearbeitungsstand.SetAbschnitte(c.abschnitte);
        const std::vector<Cell> cells = DrawHeaderBlock(doc, kontext, c.kind, 5000, 2200);
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const Cell& x) { return x.text == c.label; }));
    }
}

// The page suffix appears when the last page is above 1: page 2 of 3 with number 3 gives 3.2,
// while a last page of 1 or 0 leaves the plain number. The number is text, so 2a is kept as it is.
TEST(FrameEnclosure, NumberingAndPlacement)
{
    struct Case {
        int page;
        int lastPage;
        const char* nr;
        bool englisch;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "3", false, "Anlage 3"},
        {1, 0, "3", false, "Anlage 3"},
        {1, 4, "3", false, "Anlage 3.1"},
        {2, 3, "3", false, "Anlage 3.2"},
        {3, 3, "2a", false, "Anlage 2a.3"},
        {2, 2, "3", true, "Enclosure 3.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNivoraDoc doc;
        doc.bearbeitungsstand.vorgaben.NrDiagramme = c.nr;
        AnwendungsKontext kontext;
        if (c.englisch) kontext.uebersetzung.LoadContent("{PLOTPAGE_ENCLOSURE}{Anlage}{Enclosure}\r\n");
        RecordingSurface s(MitEchterMetrik());
        CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
        frame.DrawEnclosure(c.page, c.lastPage, 29700, 0);
        ASSERT_EQ(s.Texts().size(), 1u);
        const auto& t = s.Texts()[0];
        EXPECT_EQ(t.text, c.text);
        // The label stands 500 inside the right edge, 29700 - 500, and 2800 above the bottom edge,
        // which is passed as 0.
        EXPECT_EQ(t.x, 29200);
        EXPECT_EQ(t.y, 2800);
        EXPECT_EQ(t.font.face, "Arial");
        EXPECT_EQ(t.font.height, 400);
        EXPECT_EQ(t.font.escapement, 900);
        EXPECT_EQ(t.halign, HAlign::Right);
        EXPECT_EQ(t.valign, VAlign::Bottom);
    }
}

TEST(FrameEnclosure, MissingTranslationKeyPrintsError)
{
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    // A new context already holds the German texts, so the entry must be taken out to reach this
    // case. The error text then replaces the whole label, number included.
    kontext.uebersetzung.tabelle.erase("PLOTPAGE_ENCLOSURE");
    RecordingSurface s(MitEchterMetrik());
    CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
    EXPECT_EQ(frame.EnclosureText(1, 1), "ERROR 2");
}

TEST(FrameMetadataBlock, KindAndPlaceByFormat)
{
    struct Case {
        int format;
        int kind;
    };
    // Formats 3 and 7 share a kind, and so do 1001 to 1003. 1004 lies just past that range and,
    // like 0, 2, 4 and 6, has no block.
    const Case cases[] = {{1, 1}, {3, 3}, {7, 3}, {1001, 1001}, {1002, 1001}, {1003, 1001},
                          {5, 5}, {4, 0}, {6, 0}, {2, 0}, {0, 0}, {1004, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CPlotPageFrame::HeaderBlockKind(c.format), c.kind);
        CNivoraDoc doc;
        frametest::FillHeader(doc, c.format);
        AnwendungsKontext kontext;
        RecordingSurface s(MitEchterMetrik());
        CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
        // 200 mm high: 22 mm above the bottom the block would reach the station labels of the
        // last strip (179 mm below the top), so it stands 2 mm lower.
        frame.DrawFrame(1, 1, SeitenRechteck{300, 20500, 29400, 500});
        // Supplier block (5), headline (4) and enclosure (1) on every page; the rest is metadata.
        const auto courier = frametest::TextsInFace(s, "Courier New");
        // The values of the block are what brings Courier New onto the page, so its absence shows
        // that the block was left out; the count of ten makes sure the other parts are still
        // there.
        if (c.kind == 0) {
            EXPECT_EQ(s.Texts().size(), 10u);
            EXPECT_TRUE(courier.empty());
            continue;
        }
        ASSERT_FALSE(courier.empty());
        // Kinds 1 and 3 start 5000 right of the left edge, 300 + 5000 = 5300, the others 400, 300
        // + 400 = 700.
        const int x0 = (c.kind == 1 || c.kind == 3) ? 5300 : 700;
        const int firstValueDx = c.kind == 1 || c.kind == 3 ? 2400 : c.kind == 1001 ? 2600 : 7400;
        int minX = 1 << 30, maxY = -(1 << 30);
        for (const auto* t : courier) {
            minX = std::min(minX, t->x);
            maxY = std::max(maxY, t->y);
        }
        EXPECT_EQ(minX, x0 + firstValueDx);
        // Bottom edge 500 plus 2200 would be 2700, above the limit of 20500 - 17900 = 2600; 200
        // lower gives 2500.
        EXPECT_EQ(maxY, 2500);
        // On the whole sheet it stands where it belongs, 22 mm above the bottom.
        RecordingSurface ganz(MitEchterMetrik());
        // A default rectangle stands for the whole sheet with its bottom at 0, so the top row lies
        // at exactly 2200.
        CPlotPageFrame(ganz, doc, kontext, "05.06.2024").DrawFrame(1, 1, SeitenRechteck{});
        int maxGanz = -(1 << 30);
        for (const auto* t : frametest::TextsInFace(ganz, "Courier New")) maxGanz = std::max(maxGanz, t->y);
        EXPECT_EQ(maxGanz, 2200);
    }
}

// Page 1 carries the block whatever the setting says; for page 2 MetadatenAufFolgeseiten decides.
// The enclosure label is expected in all four combinations.
TEST(FrameMetadataBlock, FollowUpPagesOnlyWhenSet)
{
    for (int folgeseiten : {0, 1}) {
        CNivoraDoc doc;
        frametest::FillHeader(doc, 1);
        doc.bearbeitungsstand.vorgaben.MetadatenAufFolgeseiten = folgeseiten;
        AnwendungsKontext kontext;
        for (int page : {1, 2}) {
            SCOPED_TRACE(std::to_string(folgeseiten) + " page " + std::to_string(page));
            RecordingSurface s(MitEchterMetrik());
            CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
            frame.DrawFrame(page, 2, SeitenRechteck{});
            const bool expected = page == 1 || folgeseiten == 1;
            EXPECT_EQ(s.FindText("Messungs-Nr. :") != nullptr, expected);
            EXPECT_NE(s.FindText(page == 1 ? "Anlage 3.1" : "Anlage 3.2"), nullptr);
        }
    }
}

// Format 4 has no metadata block, which leaves the parts measured from the rectangle {left, top,
// right, bottom}: the supplier hangs on left and top, the headline on right and top, the enclosure
// on right and bottom.
TEST(FrameMetadataBlock, SupplierAndHeadlinePlacedFromThePrintableRectangle)
{
    CNivoraDoc doc;
    frametest::FillHeader(doc, 4);
    AnwendungsKontext kontext;
    RecordingSurface s(MitEchterMetrik());
    CPlotPageFrame frame(s, doc, kontext, "05.06.2024");
    frame.DrawFrame(1, 1, SeitenRechteck{500, 20000, 29000, 800});
    const auto* lieferant = s.FindText("Quendar GmbH");
    ASSERT_NE(lieferant, nullptr);
    EXPECT_EQ(lieferant->x, 500 + 1500);
    EXPECT_EQ(lieferant->y, 20000 - 1600 - 500);
    const auto* titel = s.FindText("Diagramm der Ebenheitsmessung mit dem Zodureduven");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->x, 29000 - 7000);
    EXPECT_EQ(titel->y, 20000 - 1600);
    const auto* anlage = s.FindText("Anlage 3");
    ASSERT_NE(anlage, nullptr);
    EXPECT_EQ(anlage->x, 28500);
    EXPECT_EQ(anlage->y, 3600);
}

// A date passed to the constructor is returned unchanged; without one the frame takes the current
// day, ten characters with points at index 2 and 5.
TEST(FrameDate, ClockWhenNoneGiven)
{
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    RecordingSurface s(MitEchterMetrik());
    CPlotPageFrame given(s, doc, kontext, "24.12.2023");
    EXPECT_EQ(given.DateText(), "24.12.2023");
    CPlotPageFrame clock(s, doc, kontext);
    const std::string d = clock.DateText();
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[2], '.');
    EXPECT_EQ(d[5], '.');
    EXPECT_EQ(d, TodayText());
}
