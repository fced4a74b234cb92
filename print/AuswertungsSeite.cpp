#include "print/AuswertungsSeite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsDruck.h"
#include "evaluation/DruckZeile.h"
#include "state/Gruppen.h"
#include "evaluation/MapSeite.h"
#include "base/Util.h"
#include "platform/ScaledSurface.h"
#include "platform/Surface.h"
#include "base/Text.h"
#include "page/FrameElements.h"
#include "page/TextEinpassen.h"

namespace {

using platform::HAlign;
using platform::VAlign;

constexpr platform::Colour kSchwarz = platform::Rgb(0, 0, 0);
constexpr platform::Colour kWeiss = platform::Rgb(255, 255, 255);
constexpr int h = 500;          // row height of header, sum and signature rows
constexpr int kAbstand = 51;    // text top below its row top
constexpr int kZelle = 400;     // height of the cell a text is clipped to
constexpr int kBalken = 50;     // width of the black bars
// No printed text is smaller than 6 pt (its cell about 245 units high on paper): a value that
// would need a smaller font wraps or, as the last resort, ends with an ellipsis.
constexpr int kKleinsteSchrift = 245;
// The room the fixed layout needs: its label columns clear each other and leave their values
// room on a printable area this wide (the A4 sheet less 5 mm on each side), and its frame ends
// 1 mm above the bottom of one this high. A smaller area gets the whole page reduced to fit.
constexpr int kSeitenBreite = 20000;
constexpr int kSeitenHoehe = 28600;
const std::string kSummenzeichen = "\xE2\x88\x91";   // U+2211 as UTF-8; Windows-1252 has none

enum class Schrift { Ueberschrift, Beschriftung, Wert, Hervorhebung };

platform::Font MakeFont(Schrift s)
{
    platform::Font f;
    f.height = 350;
    f.escapement = 1;
    switch (s) {
    case Schrift::Ueberschrift: f.face = "Times New Roman"; f.weight = 800; break;
    case Schrift::Beschriftung: f.face = "Times New Roman"; f.weight = 500; break;
    case Schrift::Wert: f.face = "Arial"; f.weight = 500; f.italic = true; break;
    case Schrift::Hervorhebung: f.face = "Arial"; f.weight = 900; f.italic = true; break;
    }
    return f;
}

// A number in dm as kilometres with four decimals and a decimal comma.
std::string Km(long long dm)
{
    std::string t = FormatFixed(static_cast<double>(dm) / 10000.0, 4);
    ReplaceText(t, ".", ",");
    return t;
}

std::string Komma(std::string t)
{
    ReplaceText(t, ".", ",");
    return t;
}

long long ParseLong(const std::string& text)
{
    // 64 bits: page sums of many rows exceed the range of int.
    const std::string t = Trim(text);
    long long v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

std::string EditionTitle(int tpEbene)
{
    if (tpEbene == 0)
        return "Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2007)";
    if (tpEbene == 2)
        return "Diagrammauswertung nach RVS 11.06.62 \x96 Ebenheitsmessung (Ausgabe 2012)";
    return "Diagrammauswertung nach TP Eben \x96 Ber\xFChrende Messungen (Ausgabe 2017)";
}

class Seitenzeichner {
public:
    // kleinsteSchrift: the smallest font height in the units drawn with, 6 pt on paper.
    Seitenzeichner(platform::Surface& s, const AuswertungsSeitenQuelle& q, const SeitenRechteck& r,
                   const MapSeite& map, int page, int lastPage, int kleinsteSchrift)
        : s_(s), q_(q), r_(r), map_(map), kleinsteSchrift_(kleinsteSchrift)
    {
        letzteSeite_ = page == lastPage;
        nichtAusgewertet_ = map_.Flag("KEINE_AUSWERTUNG");
        keineZeilen_ = map_.Flag("KEINE_UEBERSCHREITUNGSZEILEN");
        abzug_ = Atof(map_.Get("PREIS")) > 0.0001 && Atof(map_.Get("FAKTORK")) > 0.0001;
        unterschrift_ = map_.Flag("UNTERSCHRIFT");
        nummerierung_ = q_.stand.vorgaben.Nummerierung != 0;
        varK_ = q_.stand.vorgaben.VarKanzeigen != 0;
        const std::string kopfFuss = q_.stand.KopfFussDaten();
        GruppenLeser gruppen(kopfFuss, '\xBF', 1);
        if (gruppen.Next() && gruppen.Next()) felder_ = SplitFields(std::string(gruppen.Group()), '\xBF');

        xL = r.left + 2000;
        xR = r.right - 1000;
        yT = r.top - 3000;
        yB = yT - 25500;
        xo = xL + 8700;
        for (int k = 0; k <= 23; ++k) y[k] = yT - 500 * k - (k >= 13 ? 400 : 0);
        G = xL + (nummerierung_ ? 3800 : 3400);
        I = xL + (nummerierung_ ? 800 : 400);
        J = G + 1500;
        K = G + 3000;
        L = G + 4500;
        N = y[23] - AuswertungsDruck::kSeitenHoehe;
    }

    void Draw(const std::vector<std::string>& rows)
    {
        platform::SurfaceState keep(s_);
        s_.SetTextColor(kSchwarz);
        s_.SetBackgroundOpaque(false);
        s_.SetTextAlign(HAlign::Left, VAlign::Top);
        Frame();
        Header();
        TableHead();
        Body(rows);
        Sums();
        if (unterschrift_) Signature();
    }

private:
    // ---- drawing helpers ----------------------------------------------------------

    void Use(Schrift s) { s_.SetFont(MakeFont(s)); }

    // The smallest height a text of the current font may shrink to: 6 pt on paper, but never
    // above the font itself (on an area so small that even the page's fonts are below 6 pt).
    int Kleinste() const { return std::min(kleinsteSchrift_, s_.GetFont().height); }

    void HLine(int x1, int x2, int yy) { s_.Line(x1, yy, x2, yy); }
    void VLine(int x, int y1, int y2) { s_.Line(x, y1, x, y2); }

    // A text whose top lies at yy, inside left..right: left-aligned at left, right-aligned at
    // right or centred between them. A text too wide is drawn smaller, then (with wrap, in a
    // row of its own) on two lines of the row, and only then cut with an ellipsis; never smaller
    // than 6 pt. zahl marks a number for the reader of the call; numbers get no smaller font
    // than texts, since a page reduced as a whole leaves them their room.
    void Put(int left, int right, int yy, const std::string& cp1252, HAlign a, [[maybe_unused]] bool zahl = false,
             bool wrap = false)
    {
        const int zeilenTop = yy + kAbstand;
        PutRaum(left, right, yy, wrap ? zeilenTop - 5 : yy, wrap ? zeilenTop - h + 5 : yy, cp1252, a);
    }

    // The same with the room for wrapped lines from raumTop down to raumBottom.
    void PutRaum(int left, int right, int yy, int raumTop, int raumBottom, const std::string& cp1252, HAlign a)
    {
        if (cp1252.empty() || right <= left) return;
        const std::string utf8 = platform::FromCp1252(cp1252);
        Einpassung e = FitText(s_, s_.GetFont(), utf8, right - left, raumTop - raumBottom, Kleinste());
        // A cut text fills its room to the edge; it keeps a word space to the text after it.
        if (e.gekuerzt) {
            const int wort = s_.TextExtent(" ").cx;
            e = FitText(s_, s_.GetFont(), utf8, std::max(1, right - left - wort), raumTop - raumBottom,
                          Kleinste());
        }
        DrawFittedText(s_, e, left, right, yy, raumTop, a, true);
    }

    void PutBox(int left, int top, int right, int bottom, const std::string& cp1252, HAlign a, VAlign v)
    {
        if (cp1252.empty() || right <= left) return;
        const std::string utf8 = platform::FromCp1252(cp1252);
        PutUtf8(left, top, right, bottom, utf8, a, v);
    }

    // One line in a box: smaller when too wide, then cut with an ellipsis.
    void PutUtf8(int left, int top, int right, int bottom, const std::string& utf8, HAlign a, VAlign v)
    {
        const platform::Font vorher = s_.GetFont();
        const Einpassung e = FitText(s_, vorher, utf8, right - left, 0, Kleinste());
        s_.SetFont(e.font);
        // A shrunk top-aligned text moves down to keep its base line (the ascent is about
        // four fifths of the cell).
        if (v == VAlign::Top) top -= (vorher.height - e.font.height) * 4 / 5;
        s_.TextRect(left, top, right, bottom, e.zeilen.front(), a, v);
        s_.SetFont(vorher);
    }

    // The page's own labels are fixed texts laid out for their cells; they are not fitted.
    void Label(int left, int right, int rowTop, const std::string& cp1252, HAlign a = HAlign::Left)
    {
        Use(Schrift::Beschriftung);
        if (cp1252.empty() || right <= left) return;
        const int yy = rowTop - kAbstand;
        s_.TextRect(left, yy, right, yy - kZelle, platform::FromCp1252(cp1252), a, VAlign::Top);
    }

    void Heading(int left, int right, int yy, const std::string& cp1252)
    {
        Use(Schrift::Ueberschrift);
        Put(left, right, yy, cp1252, HAlign::Left);
    }

    void Value(int left, int right, int yy, const std::string& cp1252, HAlign a = HAlign::Left, bool zahl = false,
               bool wrap = false)
    {
        Use(Schrift::Wert);
        Put(left, right, yy, cp1252, a, zahl, wrap);
    }

    const std::string& Feld(int i) const { return FieldAt(felder_, static_cast<size_t>(i)); }

    // A header field; with emphasis, a leading "!" selects the emphasis font and is dropped.
    // wrap: the field has its row to itself, and a long value may take two lines of it.
    void HeaderField(int left, int right, int yy, int feld, bool emphasis, bool wrap = true)
    {
        const std::string& t = Feld(feld);
        if (emphasis && !t.empty() && t[0] == '!') {
            Use(Schrift::Hervorhebung);
            Put(left, right, yy, t.substr(1), HAlign::Left, false, wrap);
        } else {
            Value(left, right, yy, t, HAlign::Left, false, wrap);
        }
    }

    // Black bars around x1..x2, y1..y2; with a middle, a bar across at e.
    void BarFrame(int x1, int x2, int y1, int y2, const int* e)
    {
        platform::SurfaceState keep(s_);
        s_.SetPen(platform::Pen{kSchwarz, 0, true});
        s_.SetBrush(platform::Brush{kSchwarz});
        auto bar = [this](int l, int t, int rr, int b) {
            s_.Rect(std::min(l, rr), std::max(t, b), std::max(l, rr), std::min(t, b));
        };
        bar(x1, y1, x2, y1 - kBalken);
        bar(x1, y1, x1 + kBalken, y2);
        bar(x2, y1, x2 - kBalken, y2);
        bar(x1, y2, x2, y2 + kBalken);
        if (e) bar(x1, *e - kBalken / 2, x2, *e + kBalken / 2);
    }

    // The macron over a "v" that follows the text `davor` in a text drawn at (x, yy).
    void Macron(int x, int yy, const std::string& davor)
    {
        const int dx = davor.empty() ? 0 : s_.TextExtent(platform::FromCp1252(davor)).cx;
        s_.SetTextAlign(HAlign::Left, VAlign::Top);
        s_.Text(x + dx, yy, platform::FromCp1252("\xAF"));
    }

    // ---- page parts ---------------------------------------------------------------

    void Frame()
    {
        const int left = r_.left + 800;
        const int top = r_.top - 300;
        const int right = r_.right - 1400;
        DrawSupplierBlock(s_, left, top, right, top - (right - left) / 6);
        {
            platform::SurfaceState keep(s_);
            s_.SetPen(platform::Pen{kSchwarz, 0});
            s_.SetBrush(platform::Brush{kWeiss});
            s_.Rect(xL, yT, xR, yB);
        }
        // The product line reads downward from where it starts, its letters standing right of
        // its base line. Started at the frame's bottom corner it would run off the sheet and
        // through the frame line, so it ends at the bottom and stands left of the frame.
        platform::Font produkt;
        produkt.face = "Courier New";
        produkt.height = 200;
        s_.SetFont(produkt);
        const platform::Size groesse = s_.TextExtent(platform::FromCp1252(MakerLineText(ProgramVersionText())));
        DrawMakerLine(s_, xL - groesse.cy, yB + groesse.cx, kMakerLineAbwaerts);
        s_.SetPen(platform::Pen{kSchwarz, 10});
        Use(Schrift::Ueberschrift);
    }

    std::string EnclosureNumber() const
    {
        std::string t = q_.stand.vorgaben.NrAusWertung;
        if (!map_.Flag("NUR_EIN_ABSCHNITT")) t += "." + map_.Get("LFDNR_ABSCHNITT");
        if (!map_.Flag("NUR_EINE_SEITE_IM_ABSCHNITT")) t += "." + map_.Get("LFDNR_SEITE_IM_ABSCHNITT");
        return t;
    }

    void Header()
    {
        const int xA = xR - 2000;   // the enclosure box
        // Row 0 and 1: title and enclosure.
        VLine(xA, y[0], y[1]);
        Heading(xL + 300, xA - 100, y[0] - kAbstand, "Ebenheitspr\xFC" "fung mit dem Zodureduven");
        Use(Schrift::Ueberschrift);
        PutBox(xA, y[0], xR, y[1], "Anlage", HAlign::Center, VAlign::Center);
        VLine(xA, y[1], y[2]);
        Heading(xL + 300, xA - 100, y[1], EditionTitle(q_.stand.tpEbene2017));
        Use(Schrift::Wert);
        PutBox(xA + 50, y[1], xR - 50, y[2], EnclosureNumber(), HAlign::Center, VAlign::Center);

        // Rows 2 to 4: client and contractor.
        HLine(xL, xR, y[2]);
        VLine(xo, y[2], y[5]);
        Label(xL + 300, xL + 2450, y[2], "Auftraggeber:");
        Label(xL + 9000, xo + 2650, y[2], "Auftragnehmer:");
        for (int i = 0; i < 3; ++i) {
            HeaderField(xL + 2500, xo - 100, y[2 + i] - kAbstand, i, true);
            HeaderField(xo + 2700, xR - 100, y[2 + i] - kAbstand, 3 + i, true);
        }

        // Rows 5 to 14: order, project, the measurement and the measuring line.
        HLine(xL, xR, y[5]);
        HLine(xL, xR, y[8]);
        VLine(xo, y[8], y[12]);
        HLine(xo, xR, y[10]);
        HLine(xL, xR, y[12]);
        HLine(xL, xR, y[13]);
        VLine(xo, y[13], y[15]);
        HLine(xL, xR, y[14]);
        struct Paar {
            int zeile;
            const char* label;   // may be null
            int feld;            // -1: no field
            bool hervor;         // "!" selects the emphasis font
        };
        const Paar links[] = {
            {5, "Auftragsnummer:", 6, true},         {6, "Bauma\xDF" "nahme:", 7, true},
            {7, nullptr, 8, true},                   {8, "Messung durchgef\xFChrt:", 9, true},
            {9, "am:", 10, false},                   {10, "Temperatur/Witterung:", 22, true},
            {12, "Anwesend bei Messung:", 15, true}, {13, "Messstrecke:", 11, true},
            {14, "Fahrstreifen Richtung:", 12, false},
        };
        const Paar rechts[] = {
            {8, "Ger\xE4t:", 23, true},         {9, "Kalibrierung g\xFCltig bis:", 24, false},
            {10, "Ma\xDF" "stab der L\xE4nge:", -1, false}, {11, "Ma\xDF" "stab der H\xF6he:", -1, false},
            {13, "Lage der Messlinie:", 13, true}, {14, "Messlinie-Nr.:", 14, true},
        };
        // Row 12 holds two values and row 13 starts under the frame's bar: no room there for a
        // second line.
        for (const Paar& p : links) {
            const bool zweiteSpalte = p.zeile >= 8 && p.zeile != 12;
            if (p.label) Label(xL + 300, xL + 3550, y[p.zeile], p.label);
            HeaderField(xL + 3600, zweiteSpalte ? xo - 100 : xR - 100, y[p.zeile] - kAbstand, p.feld, p.hervor,
                        p.zeile != 12 && p.zeile != 13);
        }
        for (const Paar& p : rechts) {
            Label(xL + 9000, xL + 12250, y[p.zeile], p.label);
            if (p.feld >= 0)
                HeaderField(xL + 12300, xR - 100, y[p.zeile] - kAbstand, p.feld, p.hervor, p.zeile != 13);
        }
        HeaderField(xL + 3600, xR - 100, y[12] - 451, 26, true, false);
        Value(xL + 12300, xR - 100, y[10] - kAbstand, Sprintf("1 : %d", q_.stand.Massstab()), HAlign::Left, true);
        Value(xL + 12300, xR - 100, y[11] - kAbstand, "1 : 1");

        // Rows 15 and 16: the evaluated range and the section.
        HLine(xL, xR, y[15]);
        RangeRow(y[15], "Gesamtstrecke", q_.stand.ManuVon(), q_.stand.ManuBis());
        RangeRow(y[16], "Teilabschnitt", ParseLong(map_.Get("VON")), ParseLong(map_.Get("BIS")));

        // Row 17: lane, surface, speed.
        HLine(xL, xR, y[17]);
        const int t17 = y[17] - kAbstand;
        Label(xL + 300, xL + 3550, y[17], "Fahrspurbreite [m]:");
        Value(xL + 3600, xL + 4800, t17, LaneWidth(), HAlign::Left, true);
        Label(xL + 4850, xL + 7000, y[17], "Fahrbahnoberfl.:");
        Value(xL + 7050, xL + 8950, t17, map_.Get("FAHRBAHNOB"), HAlign::Left, false, true);
        const std::string geschwLabel = "Mittlere Geschw. v [km/h]:";
        Label(xL + 9000, xL + 12550, y[17], geschwLabel);
        Macron(xL + 9000, t17, geschwLabel.substr(0, 17));
        // A measured mean is a number; the header field that stands in for it is text.
        // A mean speed wider than its room takes what the VarK value leaves free at the right:
        // VarK and its label move right as far as that value allows.
        const std::string varK = nichtAusgewertet_ ? "-" : map_.Get("VARK");
        int varKX = xR - 2050;
        if (varK_) {
            Use(Schrift::Wert);
            const int fehlt = s_.TextExtent(platform::FromCp1252(MeanSpeed())).cx - (xR - 3750 - (xL + 12600));
            if (fehlt > 0)
                varKX = std::max(varKX, std::min(varKX + fehlt, xR - 100 - s_.TextExtent(platform::FromCp1252(varK)).cx));
        }
        const int varKLabel = varKX - 150;
        Value(xL + 12600, varK_ ? varKLabel - 1550 : xR - 100, t17, MeanSpeed(), HAlign::Left, q_.hatGeschw,
              !q_.hatGeschw);
        if (varK_) {
            Label(varKLabel - 1500, varKLabel, y[17], "VarK [%]:", HAlign::Right);
            Value(varKX, xR - 100, t17, varK, HAlign::Left, true);
        }

        // Row 18: limit, factor and price.
        HLine(xL, xR, y[18]);
        const int t18 = y[18] - 54;
        Label(xL + 300, xL + 5850, y[18], "Grenzwert f\xFCr die Pr\xFC" "fung der Ebenheit:");
        Label(xL + 6550, xL + 8950, y[18], q_.stand.tpEbene2017 == 0 || q_.stand.tpEbene2017 == 2 ? "mm/4m" : "mm/2m");
        Label(xL + 9000, xL + 10450, y[18], "Faktor k:");
        const bool ohne = nichtAusgewertet_ || !abzug_;
        const std::string preis =
            ohne ? "-" : FormatFixed(Atof(map_.Get("PREIS")), 2) + " " + q_.waehrung + "/m\xB2";
        // A price wider than its room moves left with its label, so that it is printed whole.
        Use(Schrift::Wert);
        const int preisBreite = s_.TextExtent(platform::FromCp1252(preis)).cx;
        const int preisX = std::min(xR - 2050, xR - 50 - preisBreite);
        const int preisLabel = preisX - 150;
        Label(preisLabel - 3100, preisLabel, y[18], "Einheitspreis [WE/m\xB2]:", HAlign::Right);
        Value(xL + 5900, xL + 6500, t18, Limit(), HAlign::Left, true);
        Value(xL + 10500, preisLabel - 3150, t18, ohne ? "-" : FormatFixed(Atof(map_.Get("FAKTORK")), 2),
              HAlign::Left, true);
        Value(preisX, xR - 50, t18, preis, HAlign::Left, true);

        const int mitte = y[16];
        BarFrame(xL, xR, y[13], y[19], &mitte);
    }

    void RangeRow(int rowTop, const char* titel, long long von, long long bis)
    {
        const int t = rowTop - kAbstand;
        Heading(xL + 300, xL + 3550, t, titel);
        Label(xL + 3600, xL + 4750, rowTop, "Beginn:");
        Label(xL + 9000, xL + 9850, rowTop, "Ende:");
        Label(xR - 4200, xR - 2200, rowTop, "L\xE4nge [km]:", HAlign::Right);
        Value(xL + 4800, xL + 8950, t, "Station " + Km(von) + " km", HAlign::Left, true);
        Value(xL + 9900, xR - 4250, t, "Station " + Km(bis) + " km", HAlign::Left, true);
        Value(xR - 2050, xR - 100, t, Km(std::llabs(von - bis)), HAlign::Left, true);
    }

    std::string LaneWidth() const
    {
        if (nichtAusgewertet_) return "-";
        const long long breite = ParseLong(map_.Get("BREITE"));
        return breite > 0 ? Komma(FormatFixed(static_cast<double>(breite) / 100.0, 2)) : std::string();
    }

    std::string MeanSpeed() const
    {
        if (nichtAusgewertet_) return "-";
        return q_.hatGeschw ? map_.Get("MGESCHW") : Feld(25);
    }

    std::string Limit() const
    {
        if (nichtAusgewertet_) return "-";
        return Komma(FormatFixed(Atof(map_.Get("GRENZWERT")) / 10.0, 1));
    }

    void TableHead()
    {
        Use(Schrift::Beschriftung);
        VLine(G, y[19], y[20]);
        VLine(L, y[19], y[20]);
        PutBox(G, y[19], L, y[20], "\xDC" "berschreitung", HAlign::Center, VAlign::Center);
        if (nummerierung_) {
            PutBox(xL + 200, y[20], I - 100, y[21], "lfd.", HAlign::Left, VAlign::Top);
            PutBox(xL + 200, y[21], I - 100, y[22], "Nr.", HAlign::Left, VAlign::Top);
            VLine(I - 100, y[19], y[22]);
        }
        PutBox(I, y[20], G, y[21], "Station", HAlign::Left, VAlign::Top);
        PutBox(I, y[21], G, y[22], "[km]", HAlign::Left, VAlign::Top);

        HLine(G, L, y[20]);
        for (int x : {G, J, K, L}) VLine(x, y[20], y[21]);
        PutBox(G, y[20], J, y[21], "p", HAlign::Center, VAlign::Center);
        PutBox(J, y[20], K, y[21], "p\xB2", HAlign::Center, VAlign::Center);
        PutBox(K, y[20], L, y[21], "v", HAlign::Center, VAlign::Center);
        PutBox(L, y[20], xR, y[21], "Bemerkungen", HAlign::Center, VAlign::Center);

        for (int x : {G, J, K, L}) VLine(x, y[21], y[22]);
        PutBox(G, y[21], J, y[22], "[mm]", HAlign::Center, VAlign::Center);
        PutBox(J, y[21], K, y[22], "[mm]", HAlign::Center, VAlign::Center);
        PutBox(K, y[21], L, y[22], "[km/h]", HAlign::Center, VAlign::Center);

        HLine(xL, xR, y[22]);
        const long long uebertrag = ParseLong(map_.Get("SUMMEPQ_UEBERTRAG"));
        if (uebertrag >= 0) {
            PutBox(xL + 300, y[22], G, y[23], "\xDC" "bertrag p\xB2:", HAlign::Left, VAlign::Center);
            Value(J + 300, xR - 100, y[22] - kAbstand, Sprintf("%lld", uebertrag), HAlign::Left, true);
        }

        for (int x : {G, J, K, L}) VLine(x, y[23], N);
        if (nummerierung_) VLine(I - 100, y[23], N);
        HLine(xL, xR, y[23]);
    }

    void Message(int x, const std::string& cp1252)
    {
        platform::SurfaceState keep(s_);
        Use(Schrift::Wert);
        s_.SetBackgroundOpaque(true);
        s_.SetBackgroundColor(kWeiss);
        s_.SetTextAlign(HAlign::Left, VAlign::Top);
        s_.Text(x, y[23] - 1500, platform::FromCp1252(cp1252));
    }

    void Body(const std::vector<std::string>& rows)
    {
        if (nichtAusgewertet_) {
            Message(xL + 5000, "Es erfolgt keine Auswertung f\xFCr diesen Abschnitt.");
            return;
        }
        if (keineZeilen_) {
            Message(xL + 3400, "Die  Messung  ergab  keine  \xDC" "berschreitungen f\xFCr diesen Abschnitt.");
            return;
        }
        int r = y[23];
        for (const std::string& text : rows) {
            const druckzeile::Zeile zeile(text);
            std::vector<std::string> zeilen = zeile.BemerkungsZeilen();
            if (zeilen.size() > static_cast<size_t>(AuswertungsDruck::kMaxBemerkungsZeilen))
                zeilen.resize(AuswertungsDruck::kMaxBemerkungsZeilen);
            const int hoehe = AuswertungsDruck::RowHeight(static_cast<int>(zeilen.size()));
            if (r - hoehe < N) break;   // a list built elsewhere: never draw below the table

            const int t = r - 50;
            Use(Schrift::Wert);
            if (zeile.Bereich()) {
                Put(I, I + 1250, t, Km(zeile.Station()), HAlign::Left, true);
                Put(I + 1300, G - 50, t, " - " + Km(zeile.AnderesEnde()), HAlign::Left, true);
                for (auto [a, b] : {std::pair{G, J}, std::pair{J, K}, std::pair{K, L}})
                    Put(a + 50, b - 50, t, "----", HAlign::Center, true);
            } else {
                Put(I, G - 50, t, Km(zeile.Station()), HAlign::Left, true);
                if (nummerierung_) Put(xL + 50, xL + 600, t, zeile.Position(), HAlign::Right, true);
                const std::string& v = zeile.Geschw();
                const bool unbekannt = Atof(v) < 0 || StartsWith(Trim(v), "-");
                Put(G + 50, J - 50, t, zeile.P(), HAlign::Center, true);
                Put(J + 50, K - 50, t, zeile.PQuadrat(), HAlign::Center, true);
                Put(K + 50, L - 50, t, unbekannt ? std::string() : v, HAlign::Center, true);
            }
            // Only the last line of a remark has room below it to wrap into.
            for (size_t i = 0; i < zeilen.size(); ++i) {
                const int top = t - 400 * static_cast<int>(i);
                const bool letzte = i + 1 == zeilen.size();
                PutRaum(L + 300, xR - 50, top, letzte ? top + 45 : top, letzte ? r - hoehe + 5 : top, zeilen[i],
                        HAlign::Left);
            }
            if (zeile.NichtBeruecksichtigt()) s_.Line(xL + 200, r - 250, L - 200, r - 250);
            r -= hoehe;
        }
    }

    void Sums()
    {
        HLine(xL, xR, N);
        VLine(J, N, N - h);
        VLine(K, N, N - h);
        const int t = N - kAbstand;
        Label(xL + 300, G - 50, N, unterschrift_ ? "Teilstrecke Summe p\xB2:" : "Zwischensumme p\xB2:");
        const long long summe = ParseLong(map_.Get("SUMMEPQ"));
        if (summe >= 0 && !nichtAusgewertet_) Value(J + 50, K - 50, t, Sprintf("%lld", summe), HAlign::Center, true);
        if (abzug_ && unterschrift_ && !nichtAusgewertet_) {
            Label(K + 300, K + 2550, N, "Abzug [" + q_.waehrung + "]: ");
            Value(K + 2600, xR - 100, t, map_.Get("ABZUG"), HAlign::Left, true);
        }
        HLine(xL, xR, N - h);
        if (!letzteSeite_) return;

        const int tg = N - h - kAbstand;
        Heading(xL + 300, G + 50, tg, "Gesamtstrecke:");
        Use(Schrift::Wert);
        std::string summen;
        const long long gesamt = ParseLong(map_.Get("SUMMEPQGES"));
        if (gesamt >= 0) summen = kSummenzeichen + platform::FromCp1252(Sprintf(" p\xB2 [mm]: %lld       ", gesamt));
        summen += kSummenzeichen + platform::FromCp1252(" Abz\xFCge [" + q_.waehrung + "]: " + map_.Get("ABZUGGES") +
                                                        "       ");
        PutUtf8(G + 100, tg, G + 8010 - 100, tg - kZelle, summen, HAlign::Left, VAlign::Top);

        const std::string statges = q_.stand.Statges();
        std::string v = "v [km/h]: " + FieldByChar(statges, '|', 0);
        if (varK_) v += "       VarK [%]: " + FieldByChar(statges, '|', 2);
        const std::string utf8 = platform::FromCp1252(v);
        const platform::Font vorher = s_.GetFont();
        PutUtf8(G + 8010, tg, xR - 100, tg - kZelle, utf8, HAlign::Left, VAlign::Top);
        const Einpassung e = FitText(s_, vorher, utf8, xR - 100 - (G + 8010), 0, Kleinste());
        s_.SetFont(e.font);
        Macron(G + 8010, tg - (vorher.height - e.font.height) * 4 / 5, std::string());
        s_.SetFont(vorher);
        BarFrame(xL, xR, N - 2 * h, N - h, nullptr);
    }

    void Signature()
    {
        const int sy = letzteSeite_ ? N - 2 * h : N - h;
        const int links = xL + 300, rechts = xo + 5500;
        struct Block {
            int dy2;   // offset in half rows
            const char* label;
            int feld;
        };
        const Block bloecke[] = {
            {0, "Pr\xFC" "fung durchgef\xFChrt, Institution:", 16},
            {5, "F\xFCr den Auftragnehmer:", 18},
            {10, "F\xFCr den Auftraggeber:", 20},
        };
        for (const Block& b : bloecke) {
            const int zeile = sy - b.dy2 * h / 2;
            Label(links, rechts - 100, zeile, b.label);
            Label(rechts, xR - 100, zeile, "Datum:");
            Value(links, rechts - 100, zeile - h - kAbstand, Feld(b.feld), HAlign::Left, false, true);
            Value(rechts, xR - 100, zeile - h - kAbstand, Feld(b.feld + 1), HAlign::Left, false, true);
        }
    }

    platform::Surface& s_;
    const AuswertungsSeitenQuelle& q_;
    const SeitenRechteck& r_;
    const MapSeite& map_;
    const int kleinsteSchrift_;
    std::vector<std::string> felder_;
    bool letzteSeite_ = false, nichtAusgewertet_ = false, keineZeilen_ = false, abzug_ = false;
    bool unterschrift_ = false, nummerierung_ = false, varK_ = false;
    int xL, xR, yT, yB, xo, G, I, J, K, L, N;
    int y[24];
};

}  // namespace

double EvaluationPageScale(const SeitenRechteck& r)
{
    const double breite = static_cast<double>(r.right) - r.left;
    const double hoehe = static_cast<double>(r.top) - r.bottom;
    if (breite <= 0 || hoehe <= 0) return 1.0;
    return std::min({1.0, breite / kSeitenBreite, hoehe / kSeitenHoehe});
}

bool DrawEvaluationPage(platform::Surface& surface, const AuswertungsSeitenQuelle& quelle, int page,
                        int lastPage, const SeitenRechteck& r)
{
    int first = 0, command = 0;
    if (!quelle.druck.PageLines(page, first, command)) return false;
    const MapSeite map(quelle.druck.Line(command));
    std::vector<std::string> rows;
    for (int i = first; i < command; ++i) rows.push_back(quelle.druck.Line(i));

    const double faktor = EvaluationPageScale(r);
    if (faktor >= 1.0) {
        Seitenzeichner(surface, quelle, r, map, page, lastPage, kKleinsteSchrift).Draw(rows);
        return true;
    }
    // Laid out on a rectangle of the printable area's shape that holds the fixed layout, and
    // reduced onto the printable area.
    platform::SurfaceState keep(surface);
    platform::ScaledSurface verkleinert(surface, faktor, {r.left, r.bottom});
    const SeitenRechteck seite{0, static_cast<int>((r.top - r.bottom) / faktor), static_cast<int>((r.right - r.left) / faktor), 0};
    const int kleinste = static_cast<int>(std::ceil(kKleinsteSchrift / faktor));
    Seitenzeichner(verkleinert, quelle, seite, map, page, lastPage, kleinste).Draw(rows);
    return true;
}

bool DrawEvaluationPage(platform::Surface& surface, const CNivoraDoc& doc, int page, int lastPage,
                        const SeitenRechteck& r)
{
    const AuswertungsSeitenQuelle quelle{doc.auswertungsDruck, doc.bearbeitungsstand,
                                         doc.ueberschreitungen.CurrencyUnit(), doc.messfahrt.HasSpeed()};
    return DrawEvaluationPage(surface, quelle, page, lastPage, r);
}
