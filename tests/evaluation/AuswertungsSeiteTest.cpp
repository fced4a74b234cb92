/*
 * Draws evaluation pages of a measurement run into a recording surface and compares the recorded
 * texts, lines and rectangles with fixed coordinates. Most tests fill a model with sections, rows
 * and settings, call Build to turn them into the line list of the printout, and then construct a
 * Bild, which draws one page and answers queries about it. Build has to come before Bild, because
 * the pages are taken from that list, while the settings are read again at each drawing. The later
 * tests reach the same drawing through a document's print job, the command line program and a line
 * list set by hand.
 */
#include <gtest/gtest.h>

#include "AuswertungsDruckModell.h"
#include "document/NivoraDoc.h"
#include "document/AnwendungsKontext.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "platform/RecordingSurface.h"
#include "EchteMetrik.h"
#include "base/Text.h"
#include "page/FrameElements.h"

using evalprint::AbschnittDaten;
using evalprint::Modell;
using platform::RecordingSurface;
using Txt = platform::TextRecord;

namespace {

// Page geometry on the whole A4 sheet.
constexpr int xL = 2000, xR = 20000, yT = 26700, yB = 1200, xo = xL + 8700;
// Top edge of header row k; y grows upward, so larger k means smaller values. Row 12 holds two
// lines (the second 400 below the first), which is why everything from row 13 on sits 400 lower:
// Y(12) = 20700, Y(13) = 19800.
constexpr int Y(int k) { return yT - 500 * k - (k >= 13 ? 400 : 0); }
// Lower end of the row table and top of the sum line: 14800 - 8600 = 6200. The 8600 hold 17 rows
// of 500 (8500), and the page counts and sums expected below depend on that 17.
constexpr int N = Y(23) - 8600;

// Recorded texts are UTF-8, the literals here CP1252. T and Count convert by themselves; a direct
// search on the surface needs U around any text that is not plain ASCII.
std::string U(const std::string& cp1252) { return platform::FromCp1252(cp1252); }

// Renders page `page` of a model; the last page of the job is `last` (0: the page count).
struct Bild {
    // Owns the records that T returns pointers to, so such a pointer is valid only as long as this
    // Bild lives.
    RecordingSurface s;
    bool gezeichnet = false;
    Bild(Modell& m, int page, int last = 0, bool hatGeschw = true)
    {
        // hatGeschw says whether the run has speeds; it decides if the mean speed comes from the
        // section or from header field 25.
        const AuswertungsSeitenQuelle q{m.druck, m.stand, m.verwaltung.CurrencyUnit(), hatGeschw};
        s.BeginPage(page);
        // Passing a `last` other than the page count imitates a partial print: the totals row
        // depends on page == last, not on where the model really ends.
        gezeichnet = DrawEvaluationPage(s, q, page, last ? last : m.druck.PageCount(), kAuswertungsBlatt);
        s.EndPage();
    }
    const Txt* T(const std::string& cp1252) const { return s.FindText(U(cp1252)); }
    // The text drawn with its top at `top`.
    const Txt* T(const std::string& cp1252, int top) const
    {
        // Needed where the same text stands in several rows, such as two rows with p = 4. The loop
        // must bind by reference, since the address of the element is returned.
        for (const Txt& t : s.Texts())
            if (t.text == U(cp1252) && t.top == top) return &t;
        return nullptr;
    }
    int Count(const std::string& cp1252) const
    {
        // Counts whole-text matches only, unlike FindTexts on the surface, which also returns
        // texts that merely contain the search string.
        int n = 0;
        for (const Txt& t : s.Texts()) n += t.text == U(cp1252);
        return n;
    }
    bool HasLine(int x1, int y1, int x2, int y2) const
    {
        // End points are compared in drawing order, so a line drawn from the other end is not
        // found.
        for (const auto& l : s.Lines())
            if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
        return false;
    }
};

// A section on [0, 3000) with two rows, one without speed and not considered.
void Standard(Modell& m)
{
    m.Abschnitt(0);
    m.Add(1234, 5, true, 62.4, "Schacht");
    m.Add(2000, 3, false, -1.0);
    // Drops whatever remarks exist so far, so that the entry set next, keyed by the station as
    // text, is the only one.
    m.verwaltung.bemerkungen.clear();
    // The literal is split because a hex escape takes all hex digits that follow: \xBF directly
    // before 1 would be read as one oversized value. The same split appears before letters like b,
    // c and f further down.
    m.verwaltung.bemerkungen["1234"] = "Schacht\xBF" "1";
}

// Builds a header setting with the fields in the second of three bracket groups, separated by the
// byte 0xBF: {"a", "b"} gives [erste Gruppe][a, 0xBF, b][dritte]. The outer groups are filler that
// must not show up as fields.
std::string Kopf(const std::vector<std::string>& felder)
{
    std::string g;
    for (size_t i = 0; i < felder.size(); ++i) {
        if (i) g += '\xBF';
        g += felder[i];
    }
    return "[erste Gruppe][" + g + "][dritte]";
}

// Checks that a text exists and where its cell begins. ASSERT_NE leaves only this helper, not the
// calling test, so a caller that goes on to use the pointer has to test it for null itself.
void ExpectAt(const Txt* t, int left, int top, const char* what)
{
    ASSERT_NE(t, nullptr) << what;
    EXPECT_EQ(t->left, left) << what;
    EXPECT_EQ(t->top, top) << what;
}

}  // namespace

// Where every header field goes, and which of them honour the "!" emphasis.
TEST(AuswertungsSeite, HeaderFieldsAndEmphasis)
{
    Modell m(0, 3000);
    Standard(m);
    std::vector<std::string> felder;
    // Each field gets a text of its own, so finding "F7" also proves that field 7, and no other,
    // was put there. The leading "!" asks for emphasis.
    for (int i = 0; i < 27; ++i) felder.push_back("!F" + std::to_string(i));
    m.stand.Set("KOPFFUSSDATEN", Kopf(felder));
    m.Build();
    Bild b(m, 1);
    ASSERT_TRUE(b.gezeichnet);
    struct Fall {
        int feld;
        int x, y;
        bool hervor;
    };
    // The single page is also the last one, so the totals row lies between the sum line and the
    // signatures and pushes them from N - 500 to N - 1000.
    const int sy = N - 1000;   // signature block on the last page
    const Fall faelle[] = {
        {0, xL + 2500, Y(2) - 51, true},   {1, xL + 2500, Y(3) - 51, true},   {2, xL + 2500, Y(4) - 51, true},
        {3, xo + 2700, Y(2) - 51, true},   {4, xo + 2700, Y(3) - 51, true},   {5, xo + 2700, Y(4) - 51, true},
        {6, xL + 3600, Y(5) - 51, true},   {7, xL + 3600, Y(6) - 51, true},   {8, xL + 3600, Y(7) - 51, true},
        {9, xL + 3600, Y(8) - 51, true},   {23, xL + 12300, Y(8) - 51, true}, {10, xL + 3600, Y(9) - 51, false},
        {24, xL + 12300, Y(9) - 51, false}, {22, xL + 3600, Y(10) - 51, true}, {15, xL + 3600, Y(12) - 51, true},
        {26, xL + 3600, Y(12) - 451, true}, {11, xL + 3600, Y(13) - 51, true}, {13, xL + 12300, Y(13) - 51, true},
        {12, xL + 3600, Y(14) - 51, false}, {14, xL + 12300, Y(14) - 51, true},
        {16, xL + 300, sy - 500 - 51, false}, {17, xo + 5500, sy - 500 - 51, false},
        {18, xL + 300, sy - 1750 - 51, false}, {19, xo + 5500, sy - 1750 - 51, false},
        {20, xL + 300, sy - 3000 - 51, false}, {21, xo + 5500, sy - 3000 - 51, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        // A field that honours the emphasis loses its "!" and is drawn with weight 900; any other
        // prints the "!" as ordinary text with weight 500. The opposite spelling must not appear
        // at all, which is checked at the end of the loop.
        const std::string text = (f.hervor ? "F" : "!F") + std::to_string(f.feld);
        const Txt* t = b.T(text);
        ExpectAt(t, f.x, f.y, text.c_str());
        if (!t) continue;
        EXPECT_EQ(t->font.face, "Arial");
        EXPECT_EQ(t->font.weight, f.hervor ? 900 : 500);
        EXPECT_TRUE(t->font.italic);
        EXPECT_EQ(b.T(f.hervor ? "!F" + std::to_string(f.feld) : "F" + std::to_string(f.feld)), nullptr);
    }
    // The run has speeds: field 25 is not printed; without them it is the mean speed.
    EXPECT_EQ(b.s.FindTexts("F25").size(), 0u);
    // Without speeds, field 25 takes the place of the section's mean speed, and it keeps its "!"
    // because it does not honour the emphasis.
    Bild ohne(m, 1, 0, false);
    ExpectAt(ohne.T("!F25"), xL + 12600, Y(17) - 51, "mean speed from field 25");
}

TEST(AuswertungsSeite, HeaderBlockValuesAndLabels)
{
    // Stations count in tenths of a metre: 200 prints as 0,0200 km and 12500 as 1,2500 km, so the
    // whole route is 12300, or 1,2300 km.
    Modell m(200, 12500);
    // The first section ends where the next one starts: 7000 - 200 = 6800 prints as 0,6800 km.
    // Factor and price are given once with a point and once with a comma, and both print with a
    // point and two decimals.
    AbschnittDaten a{200};
    a.faktorK = "1.5";
    a.einheitspreis = "2,25";
    m.Abschnitt(a);
    AbschnittDaten b{7000};
    m.Abschnitt(b);
    m.stand.SetMassstab(1000);
    m.stand.SetStatges("71.2", "3.1", "4.4");
    m.Build();
    // Two sections make two pages. Naming 2 as the last page keeps the totals row away, so the
    // texts looked up below come from the header alone.
    Bild p(m, 1, 2);
    struct Fall {
        const char* text;
        int left, top;
    };
    const Fall faelle[] = {
        {"Ebenheitspr\xFC" "fung mit dem Zodureduven", xL + 300, Y(0) - 51},
        {"Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2017)", xL + 300, Y(1)},
        {"Auftraggeber:", xL + 300, Y(2) - 51},
        {"Auftragnehmer:", xL + 9000, Y(2) - 51},
        {"Ma\xDF" "stab der L\xE4nge:", xL + 9000, Y(10) - 51},
        {"1 : 1000", xL + 12300, Y(10) - 51},
        {"1 : 1", xL + 12300, Y(11) - 51},
        {"Gesamtstrecke", xL + 300, Y(15) - 51},
        {"Station 0,0200 km", xL + 4800, Y(15) - 51},
        {"Station 1,2500 km", xL + 9900, Y(15) - 51},
        {"1,2300", xR - 2050, Y(15) - 51},
        {"Teilabschnitt", xL + 300, Y(16) - 51},
        {"Station 0,7000 km", xL + 9900, Y(16) - 51},
        {"0,6800", xR - 2050, Y(16) - 51},
        {"3,75", xL + 3600, Y(17) - 51},
        {"AC 11 D S", xL + 7050, Y(17) - 51},
        {"80.0", xL + 12600, Y(17) - 51},
        {"6.3", xR - 2050, Y(17) - 51},
        {"mm/2m", xL + 6550, Y(18) - 51},
        {"4,0", xL + 5900, Y(18) - 54},
        {"1.50", xL + 10500, Y(18) - 54},
        {"2.25 EUR/m\xB2", xR - 2050, Y(18) - 54},
    };
    for (const Fall& f : faelle) ExpectAt(p.T(f.text), f.left, f.top, f.text);
    // Right-aligned labels end at xR - 2200.
    for (const char* rechts : {"L\xE4nge [km]:", "VarK [%]:", "Einheitspreis [WE/m\xB2]:"}) {
        const Txt* t = p.T(rechts);
        ASSERT_NE(t, nullptr) << rechts;
        EXPECT_EQ(t->right, xR - 2200);
        EXPECT_EQ(t->halign, platform::HAlign::Right);
    }
    // The macron over the "v" of the speed label: 17 characters further, same font.
    const Txt* label = p.T("Mittlere Geschw. v [km/h]:");
    ASSERT_NE(label, nullptr);
    std::vector<const Txt*> striche = p.s.FindTexts("\xC2\xAF");
    ASSERT_EQ(striche.size(), 1u);
    // The "v" is character 17 of the label, counted from 0, and a character is half the font
    // height wide by the test metrics: 17 * 350 / 2 = 2975 to the right of the label's start.
    EXPECT_EQ(striche[0]->x, xL + 9000 + 17 * 350 / 2);
    EXPECT_EQ(striche[0]->y, Y(17) - 51);
    EXPECT_EQ(striche[0]->font, label->font);
    // Totals only on the last page of the job.
    EXPECT_TRUE(p.s.FindTexts("Gesamtstrecke:").empty());
    // The same page drawn as the last one gains the totals row, and with it a second macron over
    // the "v" of the route speed.
    Bild letzte(m, 1, 1);
    EXPECT_FALSE(letzte.s.FindTexts("Gesamtstrecke:").empty());
    EXPECT_EQ(letzte.s.FindTexts("\xC2\xAF").size(), 2u);
    // Without VarK the label and its value are left out.
    m.stand.vorgaben.VarKanzeigen = 0;
    Bild ohneVarK(m, 1);
    EXPECT_EQ(ohneVarK.T("VarK [%]:"), nullptr);
    EXPECT_EQ(ohneVarK.T("6.3"), nullptr);
    EXPECT_EQ(ohneVarK.s.FindTexts("VarK").size(), 0u);
}

TEST(AuswertungsSeite, EditionTitleAndLimitUnit)
{
    struct Fall {
        int tp;
        const char* titel;
        const char* einheit;
    };
    // Edition 6 expects the same title and the same limit unit as edition 1; editions 0 and 2
    // share the 4 m unit but not the title.
    const Fall faelle[] = {
        {0, "Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2007)", "mm/4m"},
        {1, "Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2017)", "mm/2m"},
        {2, "Diagrammauswertung nach RVS 11.06.62 \x96 Ebenheitsmessung (Ausgabe 2012)", "mm/4m"},
        {6, "Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2017)", "mm/2m"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tp);
        Modell m(0, 3000);
        m.Abschnitt(0);
        m.stand.tpEbene2017 = f.tp;
        m.Build();
        Bild b(m, 1);
        const Txt* t = b.T(f.titel);
        ExpectAt(t, xL + 300, Y(1), "title");
        // A missing title has already been reported by ExpectAt, which returns here all the same,
        // so the pointer is checked before use.
        if (t) {
            EXPECT_EQ(t->font.weight, 800);
        }
        ExpectAt(b.T(f.einheit), xL + 6550, Y(18) - 51, "unit");
    }
}

TEST(AuswertungsSeite, EnclosureNumberForms)
{
    struct Fall {
        const char* name;
        int abschnitte;
        int zeilenImErsten;
        std::vector<std::string> nummern;
    };
    // The section number appears only if there are several sections, the page number only if that
    // section runs over several pages. With 20 rows the first section fills one page with 17 and
    // carries 3 to the next; hence 5.1.1 and 5.1.2, while the one-page second section stays at
    // 5.2.
    const Fall faelle[] = {
        {"one section, one page", 1, 3, {"5"}},
        {"one section, two pages", 1, 20, {"5.1", "5.2"}},
        {"two sections, one page each", 2, 3, {"5.1", "5.2"}},
        {"two sections, the first on two pages", 2, 20, {"5.1.1", "5.1.2", "5.2"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Modell m(0, 3000);
        m.Abschnitt(0);
        if (f.abschnitte > 1) m.Abschnitt(2000);
        // Stations 10 to 29 all lie before 2000, so the rows belong to the first section even when
        // there is a second.
        for (int i = 0; i < f.zeilenImErsten; ++i) m.Add(10 + i, 1);
        m.stand.vorgaben.NrAusWertung = "5";
        m.Build();
        // Has to stop the test on a mismatch, because the page number is used as index into the
        // expected numbers below.
        ASSERT_EQ(m.druck.PageCount(), static_cast<int>(f.nummern.size()));
        for (int p = 1; p <= m.druck.PageCount(); ++p) {
            Bild b(m, p);
            const Txt* t = b.T(f.nummern[static_cast<size_t>(p - 1)]);
            ASSERT_NE(t, nullptr) << p;
            EXPECT_EQ(t->left, xR - 2000 + 50);
            EXPECT_EQ(t->top, Y(1));
            EXPECT_EQ(t->bottom, Y(2));
            EXPECT_EQ(t->halign, platform::HAlign::Center);
            EXPECT_EQ(t->valign, platform::VAlign::Center);
            const Txt* anlage = b.T("Anlage");
            ASSERT_NE(anlage, nullptr);
            EXPECT_EQ(anlage->top, Y(0));
            EXPECT_EQ(anlage->bottom, Y(1));
        }
    }
}

TEST(AuswertungsSeite, NumberingOnAndOff)
{
    for (int nummerierung : {1, 0}) {
        SCOPED_TRACE(nummerierung);
        Modell m(0, 3000);
        Standard(m);
        m.stand.vorgaben.Nummerierung = nummerierung;
        // A letter keeps the enclosure number from being mistaken for one of the digits searched
        // for in the rows.
        m.stand.vorgaben.NrAusWertung = "E";
        m.Build();
        Bild b(m, 1);
        const int G = xL + (nummerierung ? 3800 : 3400), I = xL + (nummerierung ? 800 : 400);
        const int J = G + 1500, K = G + 3000, L = G + 4500;
        const int t = Y(23) - 50;
        ExpectAt(b.T("0,1234"), I, t, "station");
        const Txt* p = b.T("5");
        ASSERT_NE(p, nullptr);
        // p, p² and v are centred in their columns, so the middle of the cell is compared and not
        // its edges. The row has p = 5, hence 25 in the next column.
        EXPECT_EQ((p->left + p->right) / 2, (G + J) / 2);
        EXPECT_EQ(p->top, t);
        const Txt* pq = b.T("25");
        ASSERT_NE(pq, nullptr);
        EXPECT_EQ((pq->left + pq->right) / 2, (J + K) / 2);
        const Txt* v = b.T("62.4");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ((v->left + v->right) / 2, (K + L) / 2);
        ExpectAt(b.T("Schacht"), L + 300, t, "remark");
        EXPECT_TRUE(b.HasLine(G, Y(23), G, N));
        EXPECT_TRUE(b.HasLine(L, Y(19), L, Y(20)));
        // The vertical line that separates the running number from the station exists only with
        // numbering switched on.
        EXPECT_EQ(b.HasLine(I - 100, Y(19), I - 100, Y(22)), nummerierung == 1);
        EXPECT_EQ(b.T("lfd.") != nullptr, nummerierung == 1);
        EXPECT_EQ(b.T("Nr.") != nullptr, nummerierung == 1);
        // The running number of the first row, right-aligned at xL + 600.
        const Txt* nr = b.T("1");
        EXPECT_EQ(nr != nullptr, nummerierung == 1);
        if (nr) {
            EXPECT_EQ(nr->right, xL + 600);
            EXPECT_EQ(nr->halign, platform::HAlign::Right);
            EXPECT_EQ(nr->top, t);
        }
        ExpectAt(b.T("Station"), I, Y(20), "head");
        // Second row: not considered, unknown speed.
        const int r2 = Y(23) - 500;
        // A row that is not considered is struck through at half its height of 500, from 200
        // inside the frame to 200 before the remark column. The first row, which is considered,
        // must not have this line.
        EXPECT_TRUE(b.HasLine(xL + 200, r2 - 250, L - 200, r2 - 250));
        EXPECT_FALSE(b.HasLine(xL + 200, Y(23) - 250, L - 200, Y(23) - 250));
        // A speed of -1.0 stands for unknown, and its cell must not show the number.
        EXPECT_EQ(b.T("-1.0"), nullptr);
        ExpectAt(b.T("0,2000"), I, r2 - 50, "second row");
    }
}

TEST(AuswertungsSeite, RemarkLinesAndRangeRows)
{
    Modell m(0, 3000);
    m.Abschnitt(0);
    m.Add(100, 4, true, 50.0, "eins{{CRLF}}zwei{{CRLF}}drei");
    // Only looks like a range row: the marker's letters inside a remark typed by the user must not
    // change the kind of the row.
    m.Add(200, 4, true, 50.0, "{{BOK}} ist kein Bereich");
    m.Bereich(300, 450, "Br\xFC" "cke{{CRLF}}gesperrt");
    m.stand.vorgaben.Nummerierung = 1;
    m.Build();
    Bild b(m, 1);
    const int r = Y(23);
    ExpectAt(b.T("eins"), xL + 3800 + 4500 + 300, r - 50, "line 1");
    ExpectAt(b.T("zwei"), xL + 8600, r - 450, "line 2");
    ExpectAt(b.T("drei"), xL + 8600, r - 850, "line 3");
    // The three-line row is 1300 high.
    ExpectAt(b.T("0,0200"), xL + 800, r - 1300 - 50, "next row");
    // A remark with the marker's letters stays an exceedance row.
    ExpectAt(b.T("4", r - 1300 - 50), xL + 3800 + 50, r - 1300 - 50, "p of the second row");
    EXPECT_EQ(b.Count("4"), 2);
    ExpectAt(b.T("2"), xL + 50, r - 1300 - 50, "its running number");
    // The range row: both ends, "----" in p, p2 and v, two remark lines, no running number.
    const int r3 = r - 1300 - 500;
    ExpectAt(b.T("0,0300"), xL + 800, r3 - 50, "range start");
    ExpectAt(b.T(" - 0,0450"), xL + 800 + 1300, r3 - 50, "range end");
    EXPECT_EQ(b.s.FindTexts("----").size(), 3u);
    ExpectAt(b.T("gesperrt"), xL + 8600, r3 - 450, "range remark");
    // The range row takes no running number, although it is the third row of the table.
    EXPECT_EQ(b.T("3"), nullptr);
}

TEST(AuswertungsSeite, NotEvaluatedAndNoRowsPages)
{
    Modell m(0, 3000);
    AbschnittDaten a{0};
    a.auswerten = false;
    m.Abschnitt(a);
    m.Abschnitt(1000);
    // Station 500 lies in the first section, which is not evaluated. It may appear neither as a
    // row (0,0500) nor with its square (49), and the second section is left without rows.
    m.Add(500, 7);
    m.stand.vorgaben.Nummerierung = 1;
    m.Build();
    ASSERT_EQ(m.druck.PageCount(), 2);

    Bild aus(m, 1);
    const Txt* meldung = aus.T("Es erfolgt keine Auswertung f\xFCr diesen Abschnitt.");
    ASSERT_NE(meldung, nullptr);
    // The message is drawn at a point and not into a cell, so x and y are compared. The opaque
    // white background covers whatever was drawn beneath it.
    EXPECT_FALSE(meldung->inRect);
    EXPECT_EQ(meldung->x, xL + 5000);
    EXPECT_EQ(meldung->y, Y(23) - 1500);
    EXPECT_TRUE(meldung->opaque);
    EXPECT_EQ(meldung->background, 0xFFFFFFu);
    // Dashes for lane width, speed, VarK, limit, factor and price; no rows, sum or deduction.
    for (int x : {xL + 3600, xL + 12600, xR - 2050, xL + 5900, xL + 10500}) {
        bool gefunden = false;
        // FindTexts returns texts that contain a hyphen anywhere, so whole-text equality is
        // checked in addition.
        for (const Txt* t : aus.s.FindTexts("-"))
            if (t->text == "-" && t->left == x) gefunden = true;
        EXPECT_TRUE(gefunden) << x;
    }
    EXPECT_EQ(aus.Count("-"), 6);
    EXPECT_EQ(aus.T("0,0500"), nullptr);
    EXPECT_EQ(aus.T("49"), nullptr);
    EXPECT_TRUE(aus.s.FindTexts("Abzug").empty());
    // The label of the sum is printed even for a section that is not evaluated; only the value
    // beside it is missing.
    ExpectAt(aus.T("Teilstrecke Summe p\xB2:"), xL + 300, N - 51, "sum label");

    Bild leer(m, 2);
    const Txt* keine = leer.T("Die  Messung  ergab  keine  \xDC" "berschreitungen f\xFC" "r diesen Abschnitt.");
    ASSERT_NE(keine, nullptr);
    EXPECT_EQ(keine->x, xL + 3400);
    EXPECT_EQ(keine->y, Y(23) - 1500);
    EXPECT_TRUE(keine->opaque);
    EXPECT_EQ(leer.T("Es erfolgt keine Auswertung f\xFCr diesen Abschnitt."), nullptr);
    // The sum of an evaluated section without rows is printed: 0.
    const Txt* summe = leer.T("0");
    ASSERT_NE(summe, nullptr);
    // Middle of the p² column with numbering on, between xL + 5300 and xL + 6800.
    EXPECT_EQ((summe->left + summe->right) / 2, (xL + 3800 + 1500 + xL + 3800 + 3000) / 2);
}

TEST(AuswertungsSeite, ContinuationSumsTotalsAndSignature)
{
    Modell m(0, 3000);
    m.Abschnitt(0);
    AbschnittDaten ohnePreis{2000};
    ohnePreis.einheitspreis = "0";
    m.Abschnitt(ohnePreis);
    // 18 rows are one more than a page holds. Page 1 sums 17 * 2² = 68, page 2 carries the 68 and
    // adds one row for a section sum of 72, and page 3 is the second section with 3² = 9.
    for (int i = 0; i < 18; ++i) m.Add(10 + i, 2);
    m.Add(2500, 3);
    m.stand.SetStatges("71.2", "3.1", "4.4");
    m.Build();
    ASSERT_EQ(m.druck.PageCount(), 3);
    const int G = xL + 3400, J = G + 1500, K = G + 3000;

    Bild p1(m, 1);
    EXPECT_EQ(p1.T("\xDC" "bertrag p\xB2:"), nullptr);
    ExpectAt(p1.T("Zwischensumme p\xB2:"), xL + 300, N - 51, "intermediate sum");
    // The intermediate sum stands centred in the p² column, and page 1 shows neither deduction nor
    // signature, since the section goes on.
    const Txt* s1 = p1.T("68");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ((s1->left + s1->right) / 2, (J + K) / 2);
    EXPECT_TRUE(p1.s.FindTexts("Abzug").empty());
    EXPECT_EQ(p1.T("Datum:"), nullptr);
    EXPECT_TRUE(p1.s.FindTexts("Gesamtstrecke:").empty());

    Bild p2(m, 2);
    const Txt* ueb = p2.T("\xDC" "bertrag p\xB2:");
    ASSERT_NE(ueb, nullptr);
    EXPECT_EQ(ueb->left, xL + 300);
    EXPECT_EQ(ueb->right, G);
    EXPECT_EQ(ueb->valign, platform::VAlign::Center);
    ExpectAt(p2.T("68"), J + 300, Y(22) - 51, "carried sum");
    ExpectAt(p2.T("Teilstrecke Summe p\xB2:"), xL + 300, N - 51, "section sum");
    ExpectAt(p2.T("Abzug [EUR]: "), K + 300, N - 51, "deduction label");
    ExpectAt(p2.T("810.00"), K + 2600, N - 51, "deduction");
    // Signature block one row below the sum line; no totals on an earlier section end.
    const int s = N - 500;
    ExpectAt(p2.T("Pr\xFC" "fung durchgef\xFChrt, Institution:"), xL + 300, s - 51, "signature 1");
    ExpectAt(p2.T("F\xFCr den Auftragnehmer:"), xL + 300, s - 1250 - 51, "signature 2");
    ExpectAt(p2.T("F\xFCr den Auftraggeber:"), xL + 300, s - 2500 - 51, "signature 3");
    EXPECT_EQ(p2.s.FindTexts(U("Datum:")).size(), 3u);
    EXPECT_TRUE(p2.s.FindTexts("Gesamtstrecke:").empty());

    Bild p3(m, 3);
    // Price 0: dashes for factor and price, no deduction, but the sum.
    ExpectAt(p3.T("9", N - 51), J + 50, N - 51, "section sum without price");
    // One dash each for factor and price. A price of 0 removes the deduction but not the sum of
    // squares, which still counts towards the totals.
    EXPECT_EQ(p3.Count("-"), 2);
    EXPECT_TRUE(p3.s.FindTexts("Abzug [").empty());
    ExpectAt(p3.T("Gesamtstrecke:"), xL + 300, N - 500 - 51, "totals heading");
    // The totals cover both sections: 72 + 9 = 81 for the squares, while the 810.00 come from the
    // first section alone. The sum sign is written as UTF-8 bytes because CP1252 has no such
    // character.
    const std::string summen = "\xE2\x88\x91" + U(" p\xB2 [mm]: 81       ") + "\xE2\x88\x91" +
                               U(" Abz\xFCge [EUR]: 810.00       ");
    const Txt* tot = p3.s.FindText(summen);
    ASSERT_NE(tot, nullptr);
    EXPECT_EQ(tot->left, G + 100);
    EXPECT_EQ(tot->right, G + 8010 - 100);
    // 48 characters are too wide for the cell by the test metrics: smaller, on the same base line.
    EXPECT_LT(tot->font.height, 350);
    // The cell offers 7810 in width, too little for this text at height 350. The smaller font is
    // lowered by four fifths of the height it lost, which keeps the base line: at height 300 the
    // top would move down by 50 * 4 / 5 = 40.
    EXPECT_EQ(tot->top, N - 551 - (350 - tot->font.height) * 4 / 5);
    EXPECT_EQ(tot->bottom, N - 551 - 400);
    const Txt* v = p3.T("v [km/h]: 71.2       VarK [%]: 4.4");
    ExpectAt(v, G + 8010, N - 551, "route speed");
    const std::vector<const Txt*> striche = p3.s.FindTexts("\xC2\xAF");
    ASSERT_EQ(striche.size(), 2u);
    // The first macron belongs to the header. Here the "v" is the first character of its text, so
    // the macron begins exactly where the text does.
    EXPECT_EQ(striche[1]->x, G + 8010);
    EXPECT_EQ(striche[1]->y, N - 551);
    // The signature block moves one row further down on the last page.
    ExpectAt(p3.T("Pr\xFC" "fung durchgef\xFChrt, Institution:"), xL + 300, N - 1000 - 51, "last signature");
    // Bars around the totals row: top bar above N - h, bottom bar below N - 2h.
    bool oben = false, unten = false;
    for (const auto& r : p3.s.Rects()) {
        // The bars are 50 thick and lie outside the row they enclose: the upper one ends at its
        // top edge N - 500, the lower one starts at its bottom edge N - 1000.
        if (r.left == xL && r.right == xR && r.bottom == N - 500 && r.top == N - 450) oben = true;
        if (r.left == xL && r.right == xR && r.top == N - 1000 && r.bottom == N - 1050) unten = true;
    }
    EXPECT_TRUE(oben);
    EXPECT_TRUE(unten);
    // Not the last page of the job: no totals even on the printout's last page.
    Bild nichtLetzte(m, 3, 4);
    EXPECT_TRUE(nichtLetzte.s.FindTexts("Gesamtstrecke:").empty());
}

TEST(AuswertungsSeite, FrameAndHeaderBars)
{
    Modell m(0, 3000);
    m.Abschnitt(0);
    m.Build();
    Bild b(m, 1);
    const auto& rects = b.s.Rects();
    ASSERT_FALSE(rects.empty());
    bool rahmen = false;
    int balken = 0;
    for (const auto& r : rects) {
        if (r.left == xL && r.top == yT && r.right == xR && r.bottom == yB && r.brush.color == 0xFFFFFFu) rahmen = true;
        // A bar is a rectangle filled with black and drawn without a pen. The test for an empty
        // brush matters because its colour can be 0 as well.
        if (r.brush.color == 0 && !r.brush.empty && r.pen.empty) ++balken;
        if (r.brush.color == 0 && r.left == xL && r.right == xR && r.top == Y(16) + 25) {
            EXPECT_EQ(r.bottom, Y(16) - 25);
        }
    }
    EXPECT_TRUE(rahmen);
    // Four sides and the middle bar for the header box, four sides for the totals row, which is
    // present because the only page is also the last.
    EXPECT_EQ(balken, 5 + 4);   // header box with its middle bar, the totals row
    // The supplier block and the product line, downward at the frame's bottom left.
    EXPECT_FALSE(b.s.FindTexts("Quendar GmbH").empty());
    // It reads downward, ends at the frame's bottom (length: characters x 200 / 2) and stands
    // left of the frame (one cell height, 200).
    bool produkt = false;
    for (const Txt& t : b.s.Texts())
        if (t.font.escapement == 2700 && t.x == xL - 200 - 60 &&
            t.y == yB + static_cast<int>(U(MakerLineText(ProgramVersionText())).size()) * 100)
            produkt = true;
    EXPECT_TRUE(produkt);
    EXPECT_EQ(b.s.SaveDepth(), 0);
}

// Hostile inputs: every page draws, no text leaves the frame, numbers keep their digits.
TEST(AuswertungsSeite, BadInputStaysInsideTheFrame)
{
    struct Fall {
        const char* name;
        std::string kopf;
        bool abschnitte;
    };
    const Fall faelle[] = {
        {"no second header group", "[nur eine]", true},
        {"three header fields", "[a][!x\xBFy\xBFz]", true},
        {"long header fields", Kopf(std::vector<std::string>(27, std::string(400, 'M'))), true},
        {"no sections", "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Modell m(0, 30000);
        if (f.abschnitte) {
            AbschnittDaten a{0};
            a.oberflaeche = std::string(300, 'O');
            a.mittel = std::string(100, 'x');
            m.Abschnitt(a);
            m.Abschnitt(10000);
        }
        // Set before Build; the empty text of the last case goes together with a model that has no
        // sections.
        m.stand.Set("KOPFFUSSDATEN", f.kopf);
        m.stand.vorgaben.Nummerierung = 1;
        m.stand.vorgaben.NrAusWertung = "Anlage " + std::string(80, 'A');
        const std::vector<std::string> bemerkungen = {
            "a|b", "<<<x>>>", "{{BOK}}", "mit \xBF im Text", std::string(5000, 'W'),
            "1{{CRLF}}2{{CRLF}}3{{CRLF}}4{{CRLF}}5{{CRLF}}6{{CRLF}}7{{CRLF}}8{{CRLF}}9{{CRLF}}10{{CRLF}}11",
        };
        // Spreads 60 rows over stations 1 to 5901, all within the first section. 46340 is the
        // largest value whose square (2147395600) still fits a signed 32-bit integer, and two such
        // rows already sum beyond it. Every seventh row is not considered, every fifth has no
        // known speed, and the six remarks take turns.
        for (int i = 0; i < 60; ++i)
            m.Add(100 * i + 1, 46340, i % 7 != 3, i % 5 ? 1e6 : -1.0, bemerkungen[static_cast<size_t>(i) % bemerkungen.size()]);
        m.Add(-500, 3);      // outside every section
        m.Add(40000, 3);
        // The range runs across the section border at 10000.
        m.Bereich(50, 20000, std::string(3000, 'B'));
        m.Build();
        // Without sections no pages arise; drawing page 1 must return false and leave the surface
        // untouched.
        if (!f.abschnitte) {
            EXPECT_EQ(m.druck.PageCount(), 0);
            Bild b(m, 1);
            EXPECT_FALSE(b.gezeichnet);
            EXPECT_TRUE(b.s.Texts().empty());
            continue;
        }
        ASSERT_GT(m.druck.PageCount(), 3);
        for (int p = 1; p <= m.druck.PageCount(); ++p) {
            SCOPED_TRACE(p);
            Bild b(m, p);
            ASSERT_TRUE(b.gezeichnet);
            EXPECT_EQ(b.s.SaveDepth(), 0);
            for (const Txt& t : b.s.Texts()) {
                // Texts drawn at a point have no cell to compare, such as the product line, which
                // stands left of the frame.
                if (!t.inRect) continue;
                EXPECT_GE(t.left, xL) << t.text.substr(0, 40);
                EXPECT_LE(t.right, xR) << t.text.substr(0, 40);
                EXPECT_LE(t.top, yT);
                EXPECT_GE(t.bottom, yB);
                // A number is never cut: its font is made small enough for its cell.
                const bool zahl = !t.text.empty() && t.text.find_first_not_of("0123456789,.-") == std::string::npos;
                // Dashes count as numbers here too. A cut number would still look like a valid
                // one, so the whole text has to fit its cell, again at half the font height per
                // character.
                if (zahl) {
                    EXPECT_LE(static_cast<int>(t.text.size()) * t.font.height / 2, t.right - t.left) << t.text;
                }
            }
            for (const auto& l : b.s.Lines()) {
                EXPECT_GE(std::min(l.y1, l.y2), yB);
                EXPECT_LE(std::max(l.x1, l.x2), xR);
            }
        }
    }
}

TEST(AuswertungsSeite, SurfaceStateIsRestored)
{
    Modell m(0, 3000);
    Standard(m);
    m.Build();
    RecordingSurface s;
    // Values unlike anything the page uses by itself, so that resetting the surface to defaults
    // could not pass for restoring it.
    platform::Font f;
    f.face = "Courier New";
    f.height = 123;
    s.SetFont(f);
    s.SetPen(platform::Pen{platform::Rgb(1, 2, 3), 7});
    s.SetBrush(platform::Brush{platform::Rgb(4, 5, 6), platform::Hatch::Cross});
    s.SetTextColor(platform::Rgb(7, 8, 9));
    s.SetTextAlign(platform::HAlign::Right, platform::VAlign::Bottom);
    const AuswertungsSeitenQuelle q{m.druck, m.stand, "EUR", true};
    ASSERT_TRUE(DrawEvaluationPage(s, q, 1, 1, kAuswertungsBlatt));
    EXPECT_EQ(s.GetFont(), f);
    EXPECT_EQ(s.GetPen(), (platform::Pen{platform::Rgb(1, 2, 3), 7}));
    EXPECT_EQ(s.GetBrush(), (platform::Brush{platform::Rgb(4, 5, 6), platform::Hatch::Cross}));
    EXPECT_EQ(s.GetTextColor(), platform::Rgb(7, 8, 9));
    platform::HAlign h;
    platform::VAlign v;
    s.GetTextAlign(h, v);
    EXPECT_EQ(h, platform::HAlign::Right);
    EXPECT_EQ(v, platform::VAlign::Bottom);
    EXPECT_FALSE(s.GetBackgroundOpaque());
    // A page that does not exist draws nothing.
    const size_t vorher = s.Texts().size();
    // Page 2 is refused although it is named as the last page, and page 0 because pages count from
    // 1. The number of texts must not change either time.
    EXPECT_FALSE(DrawEvaluationPage(s, q, 2, 2, kAuswertungsBlatt));
    EXPECT_FALSE(DrawEvaluationPage(s, q, 0, 2, kAuswertungsBlatt));
    EXPECT_EQ(s.Texts().size(), vorher);
}

// The document path: sorting, building and a page range with its own last page.
TEST(AuswertungsSeite, PrintJobOfADocument)
{
    CNivoraDoc doc;
    doc.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
    // Two sections, starting at 0 and 1000; the second leaves its descriptive fields empty.
    doc.bearbeitungsstand.Set("ABSCHNITTE", "[0|375|40|10|1.5|2.0|1|AC 11 D S|80.0|5.0|6.3][1000|375|40|10|1.5|2.0|1|||||]");
    doc.ueberschreitungen.SetRunAscending(true);
    // In file order, not sorted: the printout sorts before it numbers.
    std::string daten;
    // Stations run downward from 900 to 660. Sorted, the 25 rows fill page 1 with 17 and page 2
    // with 8, and the row at 2500 in the second section makes page 3.
    for (int i = 0; i < 25; ++i) daten += Sprintf("[%d;50;2;0;0;1;;55.0;;]", 900 - 10 * i);
    daten += "[2500;60;6;0;0;1;;-1.0;;]";
    doc.ueberschreitungen.ReadExceedances(daten);
    doc.ueberschreitungen.ReadParameters("", 1);
    doc.ueberschreitungen.ReadRemarks("[900\xBFnull\xBF" "1]");

    const AnwendungsKontext kontext;
    RecordingSurface alle;
    const DruckErgebnis e = CDruckAuftrag(doc, kontext, CDruckAuftrag::Art::Auswertung).Print(alle);
    EXPECT_EQ(e.seitenAnzahl, 3);
    EXPECT_EQ(e.vonSeite, 1);
    EXPECT_EQ(e.bisSeite, 3);
    EXPECT_EQ(alle.Pages(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(alle.SaveDepth(), 0);
    // Sorted: the first row of page 1 is the lowest station, numbered 1.
    const std::string erste = doc.auswertungsDruck.Line(0);
    // Groups and fields count from 0: field 0 of group 0 is the station, field 2 of group 1 the
    // running number. Numbering before sorting would have given station 900 the number 1.
    EXPECT_EQ(evalprint::RowField(erste, 0, 0), "660");
    EXPECT_EQ(evalprint::RowField(erste, 1, 2), "1");
    EXPECT_FALSE(alle.FindTexts(U("Abz\xFCge [CHF]")).empty());

    RecordingSurface teil;
    CDruckAuftrag o(doc, kontext, CDruckAuftrag::Art::Auswertung);
    o.vonSeite = 2;
    o.bisSeite = 2;
    const DruckErgebnis e2 = o.Print(teil);
    EXPECT_EQ(e2.vonSeite, 2);
    EXPECT_EQ(e2.bisSeite, 2);
    EXPECT_EQ(teil.Pages(), std::vector<int>{2});
    // Page 2 ends the range: it carries the totals.
    EXPECT_FALSE(teil.FindTexts("Gesamtstrecke:").empty());

    RecordingSurface keine;
    // A range that begins behind the last page prints nothing, yet the result still reports the 3
    // pages of the whole job.
    o.vonSeite = 5;
    o.bisSeite = 0;
    const DruckErgebnis e3 = o.Print(keine);
    EXPECT_EQ(e3.seitenAnzahl, 3);
    EXPECT_TRUE(keine.Pages().empty());
}

#ifdef NIVORA_CLI   // the Qt build only
// The whole road: a measurement with its processing state opened by nivora-cli, the evaluation
// pages 2 and 3 of 3 drawn into the draw log on a printable rectangle with margins.
TEST(AuswertungsSeite, CliDrawsAPageRangeOfAFixture)
{
    // The macros expand to string literals; single quotes around program and fixture keep paths
    // with spaces together. Error output is discarded so that only the draw log is read.
    const std::string befehl = std::string("'") + NIVORA_CLI + "' render '" + NIVORA_FIXTURES +
                               "/evalprint/strecke.txt' --kind evaluation --log --pages 2-3 "
                               "--printable 100,29600,20900,100 2>/dev/null";
    FILE* p = popen(befehl.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string log;
    char puffer[65536];
    // Reads until the pipe is at its end before pclose collects the exit status, which has to be
    // 0.
    for (size_t n; (n = fread(puffer, 1, sizeof puffer, p)) > 0;) log.append(puffer, n);
    EXPECT_EQ(pclose(p), 0);

    std::vector<std::string> zeilen;
    // The log holds one record per line; a rest without a line break at the end would be left out.
    for (size_t a = 0, e; (e = log.find('\n', a)) != std::string::npos; a = e + 1) zeilen.push_back(log.substr(a, e - a));
    std::vector<std::string> seiten;
    for (const std::string& z : zeilen)
        if (z.find("\"op\":\"page\"") != std::string::npos) seiten.push_back(z);
    EXPECT_EQ(seiten, (std::vector<std::string>{"{\"op\":\"page\",\"number\":2}", "{\"op\":\"page\",\"number\":3}"}));
    // Searches the raw log for a piece of a record, so quotes and the order of the keys must match
    // exactly.
    auto hat = [&](const std::string& teil) { return log.find(teil) != std::string::npos; };
    // The frame moves with the printable rectangle: xL = 100 + 2000, yT = 29600 - 3000.
    EXPECT_TRUE(hat("{\"op\":\"rect\",\"left\":2100,\"top\":26600,\"right\":19900,\"bottom\":1100,"));
    EXPECT_TRUE(hat("\"text\":\"" + U("Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2007)") + "\""));
    EXPECT_TRUE(hat("\"text\":\"7.1.2\""));
    EXPECT_TRUE(hat("\"text\":\"7.2\""));
    // Belongs to page 1, which is outside the requested range.
    EXPECT_FALSE(hat("\"text\":\"7.1.1\""));
    // Masked markers of the stored remark come back as their stand-in characters.
    EXPECT_TRUE(hat("\"text\":\"" + U("Fuge\xA6quer \xAB" "alt\xBB") + "\""));
    // Sorted and summed over both sections; one exceedance not considered.
    const std::string summe = "\xE2\x88\x91";
    EXPECT_TRUE(hat("\"text\":\"" + summe + U(" p\xB2 [mm]: 159       ") + summe +
                    U(" Abz\xFCge [EUR]: 1630.50       ") + "\""));
}
#endif

// A line list set from outside: pages are found by walking it, rows
// that would not fit stop at the table's end, a page-end line without keys takes the defaults.
TEST(AuswertungsSeite, LineListSetFromOutside)
{
    Modell m(0, 3000);
    std::vector<std::string> liste;
    // The first group holds the row's data, the second ends with the running number. These 30
    // rows, at indexes 0 to 29, are deliberately more than the 17 that fit on a page.
    for (int i = 0; i < 30; ++i) liste.push_back(Sprintf("<<<%d|2|4||1||50.0>>><<<1|375|%d>>>", i, i + 1));
    liste.push_back("FF ABSCH_UMBRUCH |");
    liste.push_back("<<<77|2|4||1||50.0>>><<<1|375|31>>>");
    liste.push_back("FF ABSCH_ENDE |UNTERSCHRIFT=1\xBF");
    liste.push_back("ENDE");
    // The 2 is the page count that goes with the list: one page ends at index 30, the other at
    // index 32. The vector has been moved from and is not used again.
    m.druck.SetLines(std::move(liste), 2);
    int first = 0, command = 0;
    ASSERT_TRUE(m.druck.PageLines(2, first, command));
    // Page 2 starts after the break line at index 30, so its only row is 31 and its closing
    // command 32. Page 3 would begin at ENDE and does not exist.
    EXPECT_EQ(first, 31);
    EXPECT_EQ(command, 32);
    EXPECT_FALSE(m.druck.PageLines(3, first, command));

    Bild voll(m, 1);
    ASSERT_TRUE(voll.gezeichnet);
    int zeilen = 0;
    for (const Txt& t : voll.s.Texts()) {
        // Picks the station texts by their left edge; the limit Y(23) leaves out the table head
        // above them.
        if (t.left == xL + 400 && t.top < Y(23)) {
            ++zeilen;
            // A text starts 50 below its row's top and a row is 500 high, so this is the row's
            // lower edge. The seventeenth ends at 14800 - 8500 = 6300, just above N = 6200.
            EXPECT_GE(t.top - 500 + 50, N);
        }
    }
    EXPECT_EQ(zeilen, 17);
    // Defaults: no sum (-1), no carry, no signature; enclosure with "-1" numbers.
    EXPECT_EQ(voll.T("\xDC" "bertrag p\xB2:"), nullptr);
    // The kind of page end picks the label: ABSCH_UMBRUCH gives an intermediate sum, ABSCH_ENDE on
    // page 2 the sum of the section.
    EXPECT_NE(voll.T("Zwischensumme p\xB2:"), nullptr);
    EXPECT_NE(voll.T("1.-1.-1"), nullptr);
    Bild zwei(m, 2);
    ExpectAt(zwei.T("0,0077"), xL + 400, Y(23) - 50, "row of page 2");
    EXPECT_NE(zwei.T("Teilstrecke Summe p\xB2:"), nullptr);
}
