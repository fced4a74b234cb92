#include "view/DiagrammTexte.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/NivoraDoc.h"
#include "measurement/Util.h"
#include "platform/Text.h"
#include "view/DiagrammAnsicht.h"
#include "view/StreifenRenderer.h"
#include "view/TextEinpassen.h"
#include "view/TextboxVerwaltung.h"

using platform::HAlign;
using platform::VAlign;

namespace {

platform::Brush Fill(platform::Colour c)
{
    return platform::Brush{c, platform::Hatch::None, false};
}

// Boxes pushed beyond 1 km from the strip are off every page and not drawn.
bool OnAnyPage(long long v)
{
    return v >= -CDiagrammAnsicht::kMaxKoordinate && v <= CDiagrammAnsicht::kMaxKoordinate;
}

}  // namespace

platform::Colour CDiagrammTexte::TextColour(int gruppe) const
{
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    return static_cast<platform::Colour>(vg.TextFarbe[(gruppe >= 0 && gruppe <= 5) ? gruppe : 0]);
}

// ---------------------------------------------------------------------------------------------
// Range texts

void CDiagrammTexte::DrawRangeTexts(platform::Surface& surface)
{
    const int yb = -v_.Y(-3.1), y0 = -v_.Y(0.0);
    const int yStiel = -v_.Y(-3.1 - 2.0);
    const int yLabel = -v_.Y(-3.1 - 0.5);
    const int spitze = v_.Scaled(80);
    for (const auto& bt : v_.Doc().bereichstexte) {
        const bool vonIn = v_.InStrip(bt->von), bisIn = v_.InStrip(bt->bis);
        if (!((!bt->text.empty() && vonIn) || bisIn)) continue;
        const platform::Colour c = TextColour(bt->gruppe);
        platform::SurfaceState keep(surface);
        surface.SetPen(platform::Pen{c, 10, false});
        surface.SetBrush(Fill(c));
        const int x1 = vonIn ? v_.X(bt->von) : 0;
        const int x2 = bisIn ? v_.X(bt->bis) : 0;
        if (vonIn) surface.Polygon({{x1, yb}, {x1, y0}, {x1 + spitze, yb}});
        if (bisIn) surface.Polygon({{x2, yb}, {x2, y0}, {x2 - spitze, yb}});
        int m = 0;
        if (vonIn && bisIn) {
            surface.Line(x2, yb, x1, yb);
            m = (x1 + x2) / 2;
            surface.Line(m, yb, m, yStiel);
        } else if (bisIn) {
            // The text starts in an earlier strip, which carries the label.
            const int xa = v_.X(v_.StripA()) - 200;
            surface.Line(x2, yb, xa, yb);
            surface.Line(xa, yb, xa + 100, yb + 100);
            surface.Line(xa, yb, xa + 100, yb - 100);
            continue;
        } else {
            const int xe = v_.X(v_.StripE()) + 200;
            m = (v_.X(v_.StripE()) + x1) / 2;
            surface.Line(x1, yb, xe, yb);
            surface.Line(xe, yb, xe - 100, yb + 100);
            surface.Line(xe, yb, xe - 100, yb - 100);
            surface.Line(m, yb, m, yStiel);
        }
        DrawRangeLabel(surface, m, yLabel, bt->text, c);
    }
}

void CDiagrammTexte::DrawRangeLabel(platform::Surface& surface, int m, int y, const std::string& text,
                                    platform::Colour c)
{
    platform::SurfaceState keep(surface);
    surface.SetFont(CStreifenRenderer::FontOf(CStreifenRenderer::LabelFont(v_.zoomStufe)));
    const long long rand = static_cast<long long>(v_.W()) + 300;
    // A label wider than the strip is cut; one that would reach left of the strip is moved
    // right (the deviation scale stands there).
    std::string utf8 = platform::FromCp1252(text);
    utf8 = MitAuslassung(surface, utf8, static_cast<int>(std::max<long long>(0, rand - v_.Scaled(160))));
    const platform::Size ext = surface.TextExtent(utf8);
    const long long bw = static_cast<long long>(ext.cx) + v_.Scaled(160);
    const long long bh = static_cast<long long>(ext.cy) + v_.Scaled(50);
    long long left = m - bw / 2, right = m + bw / 2;
    const long long bottom = y, top = y + bh;
    if (right > rand) {
        right = rand;
        left = right - bw;
    }
    if (left < 0) {
        left = 0;
        right = bw;
    }
    if (!OnAnyPage(left) || !OnAnyPage(right) || !OnAnyPage(top)) return;
    surface.SetPen(platform::Pen{c, 10, false});
    surface.SetBrush(Fill(kWeiss));
    surface.Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    surface.SetTextColor(c);
    surface.TextRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom), utf8, HAlign::Center, VAlign::Center);
}

// ---------------------------------------------------------------------------------------------
// Text boxes

void CDiagrammTexte::DrawTextBoxes(platform::Surface& surface)
{
    std::vector<std::unique_ptr<TEXTBOX>> boxen;
    const CNivoraDoc& doc = v_.Doc();
    for (const auto* liste : {&doc.sterntexte, &doc.freieTexte}) {
        for (const auto& t : *liste) {
            if (t->text.empty() || !v_.InStrip(t->station)) continue;
            boxen.push_back(std::make_unique<TEXTBOX>(TEXTBOX{t->station, t->text, t->gruppe}));
        }
    }
    // Stable, so boxes at one station keep their list order.
    const bool asc = v_.Ascending();
    std::stable_sort(boxen.begin(), boxen.end(), [asc](const auto& l, const auto& r) {
        return asc ? l->station < r->station : l->station > r->station;
    });
    v_.textboxen.Reset(v_.X(v_.StripA()) - 50, v_.X(v_.StripE()) + 200, v_.zoomFaktor);
    if (boxen.empty()) return;
    platform::SurfaceState keep(surface);
    surface.SetBrush(Fill(kWeiss));
    surface.SetFont(CStreifenRenderer::FontOf(CStreifenRenderer::LabelFont(v_.zoomStufe)));
    for (const auto& box : boxen) DrawTextBox(surface, *box, v_.X(box->station));
}

void CDiagrammTexte::DrawTextBox(platform::Surface& surface, const TEXTBOX& box, int x)
{
    platform::SurfaceState keep(surface);
    surface.SetFont(CStreifenRenderer::FontOf(CStreifenRenderer::LabelFont(v_.zoomStufe)));
    const std::string utf8 = platform::FromCp1252(box.text);
    const platform::Size ext = surface.TextExtent(utf8);
    const int bw = SaturateToInt(static_cast<long long>(ext.cx) + v_.Scaled(160));
    const int bh = SaturateToInt(static_cast<long long>(ext.cy) + v_.Scaled(50));
    const platform::Point lt = v_.textboxen.Place(bw, x);
    const long long L = lt.x, T = lt.y, R = L + bw, B = T - bh;
    if (!OnAnyPage(R) || !OnAnyPage(B - v_.Scaled(200)) || !OnAnyPage(T + v_.Scaled(200))) return;
    const int l = static_cast<int>(L), t = static_cast<int>(T), r = static_cast<int>(R), b = static_cast<int>(B);
    const int s100 = v_.Scaled(100), s200 = v_.Scaled(200);
    const int ay = -v_.Y(0.0);
    std::vector<platform::Point> pts;
    if (ay < t)
        pts = {{x - s100, b}, {x, b - s200}, {x + s100, b}, {r, b}, {r, t}, {l, t}, {l, b}};
    else
        pts = {{x - s100, t}, {x, t + s200}, {x + s100, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    if (pts[0].x < l) pts[0].x = l;
    if (pts[2].x > r) pts[2].x = r;

    const platform::Colour c = TextColour(box.gruppe);
    surface.SetPen(platform::Pen{c, 10, false});
    surface.SetBrush(Fill(kWeiss));
    surface.Polygon(pts);
    surface.SetTextColor(c);
    surface.TextRect(l, t, r, b, utf8, HAlign::Center, VAlign::Center);
}

// ---------------------------------------------------------------------------------------------
// Exceedance marks

std::string CDiagrammTexte::MarkText(const UEBERSCHREITUNG& u, const std::string& remark)
{
    std::string text = Sprintf(u.beruecksichtigen ? "%d" : "(%d", u.lfdNr);
    if (!remark.empty()) text += ": " + remark;
    if (!u.beruecksichtigen) text += ")";
    return text;
}

namespace {

struct Kasten {
    long long left, top, right, bottom;   // top > bottom
};

// Rows 270 apart in a 300 font share a sliver of their cells (the empty top of the lower
// one); that is no overlap.
bool Ueberlappt(const Kasten& a, const Kasten& b, long long abstand)
{
    const long long anteil = std::min(a.top - a.bottom, b.top - b.bottom) * 15 / 100;
    return a.left < b.right + abstand && b.left < a.right + abstand && a.bottom + anteil < b.top &&
           b.bottom + anteil < a.top;
}

// The left edge nearest to `wunsch` at which a label w wide, between top and bottom, keeps
// `abstand` from every box and stays within [xmin, xmax]: `wunsch` itself, or `weg` beside
// a box; false when there is none.
bool FreiePosition(const std::vector<Kasten>& belegt, long long wunsch, long long w, long long top, long long bottom,
                   long long abstand, long long weg, long long xmin, long long xmax, long long& gefunden)
{
    const auto frei = [&](long long l) {
        if (l < xmin || l + w > xmax) return false;
        const Kasten k{l, top, l + w, bottom};
        for (const Kasten& b : belegt)
            if (Ueberlappt(k, b, abstand)) return false;
        return true;
    };
    std::vector<long long> kandidaten{wunsch};
    for (const Kasten& b : belegt) {
        if (!Ueberlappt({b.left, top, b.right, bottom}, b, 0)) continue;
        kandidaten.push_back(b.left - weg - w);
        kandidaten.push_back(b.right + weg);
    }
    bool ok = false;
    for (long long l : kandidaten) {
        if (!frei(l)) continue;
        if (!ok || std::llabs(l - wunsch) < std::llabs(gefunden - wunsch)) gefunden = l;
        ok = true;
    }
    return ok;
}

}  // namespace

void CDiagrammTexte::DrawExceedanceMarks(platform::Surface& surface, bool produktZeile)
{
    UeberschreitungsVerwaltung& liste = v_.Doc().ueberschreitungen;
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    const long long lo = v_.Lo(), hi = v_.Hi();
    const int h = v_.Scaled(550);
    const int y20 = -v_.Y(20.0);
    const int seite = v_.DrawnPage();
    const int W = v_.W(), H = v_.H();
    int vorigesX = 50000;
    int stufe = 0;

    platform::SurfaceState keep(surface);
    const platform::Font achse = CStreifenRenderer::FontOf(CStreifenRenderer::AxisFont(v_.zoomStufe));
    const platform::Font marke = CStreifenRenderer::FontOf(Schrift::A300);

    // What the labels must keep clear of, in strip coordinates.
    std::vector<Kasten> belegt;
    surface.SetFont(achse);
    {
        const platform::Size st = surface.TextExtent("Station [km]");
        const long long top = -H - 2 * v_.Scaled(100);
        belegt.push_back({-800, top, -800 + st.cx, top - st.cy});
    }
    if (v_.Renderer().SpeedShown()) {
        for (int i = 0; i <= 6; ++i) {
            const std::string t = Sprintf("%.1f", 12.0 - 2 * i);
            const platform::Size g = surface.TextExtent(t);
            const long long top = -v_.Y(-5.0 + 5 * i) + 150, rechts = W + 6 * v_.Scaled(100);
            if (i > 0) belegt.push_back({rechts - g.cx, top, rechts, top - g.cy});
        }
        surface.SetFont(CStreifenRenderer::FontOf(Schrift::V300));
        const platform::Size t = surface.TextExtent("Geschwindigkeit [km/h]");
        const long long x = W + v_.Scaled(1000);
        belegt.push_back({x - t.cy, -H / 2 + t.cx / 2, x, -H / 2 - t.cx / 2});
    }
    // Marks stay left of the product line, and clear of the sheet's left edge.
    const long long xmin = -1000;
    const long long xmax = produktZeile ? CStreifenRenderer::MakerLineX(v_) - 250 : W + 1000;

    surface.SetFont(marke);
    // Labels closer than a word space read as one ("1" and "3: ..." as 13); one that has to
    // move keeps three.
    const long long abstand = surface.TextExtent(" ").cx + 20;
    const long long weg = 3 * static_cast<long long>(surface.TextExtent(" ").cx);
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const UEBERSCHREITUNG u = liste.Exceedance(i);
        if (u.station < lo || u.station > hi) continue;
        const int x = v_.X(u.station);
        const std::string remark = liste.DiagramRemark(u.station);
        std::string text = platform::FromCp1252(MarkText(u, remark));
        if (u.beruecksichtigen) {
            surface.SetPen(platform::Pen{static_cast<platform::Colour>(vg.Farbe[2]), vg.Dicke[2], false});
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[2]));
        } else {
            surface.SetPen(platform::Pen{kGrauFarbe, 10, false});
            surface.SetTextColor(kGrauFarbe);
        }
        const long long L = static_cast<long long>(MarkText(u, remark).size()) * 200;
        if (static_cast<long long>(vorigesX) - x > L) {
            stufe = 0;
        } else if (++stufe > 1) {
            stufe = 0;
        }
        vorigesX = x;
        const int yt = y20 - (h + stufe * 270);

        // Where the label goes: its own row at its own place when that is free, else the
        // other row there, else the nearest free place along a row.
        text = MitAuslassung(surface, text, static_cast<int>(xmax - xmin));
        const platform::Size g = surface.TextExtent(text);
        const long long wunsch = remark.empty() ? x - g.cx / 2 : x - 80;
        const int ys[2] = {yt, stufe == 0 ? yt - 270 : yt + 270};
        long long links = wunsch;
        int y = yt;
        bool platz = false;
        for (int versuch = 0; versuch < 2 && !platz; ++versuch) {
            long long l = 0;
            if (FreiePosition(belegt, wunsch, g.cx, ys[versuch], ys[versuch] - g.cy, abstand, weg, xmin, xmax, l) &&
                l == wunsch) {
                links = l;
                y = ys[versuch];
                platz = true;
            }
        }
        for (int versuch = 0; versuch < 2 && !platz; ++versuch) {
            long long l = 0;
            if (FreiePosition(belegt, wunsch, g.cx, ys[versuch], ys[versuch] - g.cy, abstand, weg, xmin, xmax, l)) {
                long long l2 = 0;
                // The other row, when it is nearer.
                if (versuch == 0 &&
                    FreiePosition(belegt, wunsch, g.cx, ys[1], ys[1] - g.cy, abstand, weg, xmin, xmax, l2) &&
                    std::llabs(l2 - wunsch) < std::llabs(l - wunsch)) {
                    l = l2;
                    versuch = 1;
                }
                links = l;
                y = ys[versuch];
                platz = true;
            }
        }
        surface.Line(x, -v_.Y(u.messwert / 10.0 + 1.0), x, y);
        belegt.push_back({links, y, links + g.cx, y - g.cy});
        if (links != wunsch) {
            surface.SetTextAlign(HAlign::Left, VAlign::Top);
            surface.Text(static_cast<int>(links), y, text);
        } else if (remark.empty()) {
            surface.SetTextAlign(HAlign::Center, VAlign::Top);
            surface.Text(x, y, text);
        } else {
            surface.SetTextAlign(HAlign::Left, VAlign::Top);
            surface.Text(x - 80, y, text);
        }
        liste.SetPage(i, seite);
    }
}
