#include "view/DiagrammTexte.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/NivoraDoc.h"
#include "measurement/Util.h"
#include "platform/Text.h"
#include "view/DiagrammAnsicht.h"
#include "view/StreifenRenderer.h"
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
    const std::string utf8 = platform::FromCp1252(text);
    const platform::Size ext = surface.TextExtent(utf8);
    const long long bw = static_cast<long long>(ext.cx) + v_.Scaled(160);
    const long long bh = static_cast<long long>(ext.cy) + v_.Scaled(50);
    long long left = m - bw / 2, right = m + bw / 2;
    const long long bottom = y, top = y + bh;
    const long long rand = static_cast<long long>(v_.W()) + 300;
    if (right > rand) {
        right = rand;
        left = right - bw;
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

void CDiagrammTexte::DrawExceedanceMarks(platform::Surface& surface)
{
    UeberschreitungsVerwaltung& liste = v_.Doc().ueberschreitungen;
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    const long long lo = v_.Lo(), hi = v_.Hi();
    const int h = v_.Scaled(550);
    const int y20 = -v_.Y(20.0);
    const int seite = v_.DrawnPage();
    int vorigesX = 50000;
    int stufe = 0;

    platform::SurfaceState keep(surface);
    surface.SetFont(CStreifenRenderer::FontOf(Schrift::A300));
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const UEBERSCHREITUNG u = liste.Exceedance(i);
        if (u.station < lo || u.station > hi) continue;
        const int x = v_.X(u.station);
        const std::string remark = liste.DiagramRemark(u.station);
        const std::string text = MarkText(u, remark);
        if (u.beruecksichtigen) {
            surface.SetPen(platform::Pen{static_cast<platform::Colour>(vg.Farbe[2]), vg.Dicke[2], false});
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[2]));
        } else {
            surface.SetPen(platform::Pen{kGrauFarbe, 10, false});
            surface.SetTextColor(kGrauFarbe);
        }
        const long long L = static_cast<long long>(text.size()) * 200;
        if (static_cast<long long>(vorigesX) - x > L) {
            stufe = 0;
        } else if (++stufe > 1) {
            stufe = 0;
        }
        vorigesX = x;
        const int yt = y20 - (h + stufe * 270);
        surface.Line(x, -v_.Y(u.messwert / 10.0 + 1.0), x, yt);
        if (remark.empty()) {
            surface.SetTextAlign(HAlign::Center, VAlign::Top);
            surface.Text(x, yt, platform::FromCp1252(text));
        } else {
            surface.SetTextAlign(HAlign::Left, VAlign::Top);
            surface.Text(x - 80, yt, platform::FromCp1252(text));
        }
        liste.SetPage(i, seite);
    }
}
