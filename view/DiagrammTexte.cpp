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

constexpr long long kUnendlich = 1LL << 50;

struct Marke {
    int index = 0;            // in the sorted exceedances
    UEBERSCHREITUNG u;
    std::string text;         // UTF-8
    bool mitBemerkung = false;
    long long x = 0;          // the leader's x
    long long w = 0, hoehe = 0;
    long long wunsch = 0;     // left edge where the stagger puts it
    int stufe = 0;            // stagger row, 0 or 1
    long long oben = 0;       // top of the leader (1 mm below the value)
    int seite = 0;            // -1: labels go left of the line, 1: right, 0: either
};

struct Kandidat {
    long long left = 0, top = 0;
    bool auf = true;          // on the line; otherwise beside it with a horizontal leader
    double kosten = 0;
};

// Lowest curve point per 100 units of the strip: labels in further rows stay under it.
class Kurvenprofil {
public:
    explicit Kurvenprofil(long long breite) : tief_(static_cast<size_t>(breite / 100 + 3), kUnendlich) {}
    void Add(long long x, long long y)
    {
        if (x < 0) x = 0;
        const size_t b = std::min(static_cast<size_t>(x / 100), tief_.size() - 1);
        tief_[b] = std::min(tief_[b], y);
    }
    long long Tiefster(long long l, long long r) const
    {
        long long m = kUnendlich;
        const long long last = static_cast<long long>(tief_.size()) - 1;
        for (long long b = std::clamp(l / 100, 0LL, last); b <= std::clamp(r / 100, 0LL, last); ++b)
            m = std::min(m, tief_[static_cast<size_t>(b)]);
        return m;
    }

private:
    std::vector<long long> tief_;
};

}  // namespace

void CDiagrammTexte::DrawExceedanceMarks(platform::Surface& surface, bool produktZeile)
{
    // Placement of the exceedance labels. What holds for every label:
    // - every mark from the strip's start to its end station (both included) has one label, in
    //   this strip: below the strip's top, above its station labels, within the strip's width;
    // - the label stands on its leader (the line ends at the label's top) or beside the line's
    //   end, joined to it by a horizontal leader, its near edge at most 500 (5 mm) from the line;
    //   so it never stands beside another station;
    // - it keeps a word space from every text drawn before it, touches no separator line, cross
    //   bar or other leader, and its leader crosses no text;
    // - where nothing collides it stands where the two-row stagger puts it; otherwise at the
    //   nearest free place: the other stagger row, shifted along its line, beside the line, or
    //   in further rows above, under the curve and below the mark's value.
    // Close marks are placed from the middle of their group outwards, the left ones to the left
    // of their lines and the right ones to the right, so the labels stack without crossings.
    UeberschreitungsVerwaltung& liste = v_.Doc().ueberschreitungen;
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    CStreifenBelegung& belegt = v_.Renderer().Belegung();
    const long long lo = v_.Lo(), hi = v_.Hi();
    const int h = v_.Scaled(550);
    const int y20 = -v_.Y(20.0);
    const int seite = v_.DrawnPage();
    const int W = v_.W();

    platform::SurfaceState keep(surface);
    surface.SetFont(CStreifenRenderer::FontOf(Schrift::A300));
    const long long wort = surface.TextExtent(" ").cx + 20;
    const long long xmin = -1000;
    const long long xmax = produktZeile ? CStreifenRenderer::MakerLineX(v_) - 250 : W + 1000;

    // The marks in the stagger's order (last to first), with their stagger rows.
    std::vector<Marke> marken;
    int vorigesX = 50000;
    int stufe = 0;
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const UEBERSCHREITUNG u = liste.Exceedance(i);
        if (u.station < lo || u.station > hi) continue;
        Marke m;
        m.index = i;
        m.u = u;
        const std::string remark = liste.DiagramRemark(u.station);
        m.mitBemerkung = !remark.empty();
        const std::string cp = MarkText(u, remark);
        m.text = platform::FromCp1252(cp);
        m.x = v_.X(u.station);
        const long long L = static_cast<long long>(cp.size()) * 200;
        if (static_cast<long long>(vorigesX) - m.x > L) stufe = 0;
        else if (++stufe > 1) stufe = 0;
        vorigesX = static_cast<int>(m.x);
        m.stufe = stufe;
        m.text = MitAuslassung(surface, m.text, static_cast<int>(xmax - xmin));
        const platform::Size g = surface.TextExtent(m.text);
        m.w = g.cx;
        m.hoehe = g.cy;
        m.wunsch = m.mitBemerkung ? m.x - 80 : m.x - m.w / 2;
        m.oben = -v_.Y(u.messwert / 10.0 + 1.0);
        marken.push_back(m);
    }
    if (marken.empty()) return;

    Kurvenprofil profil(W);
    {
        CNivoraDoc& doc = v_.Doc();
        const bool clamp = vg.CheckNegativ != 0;
        const auto lauf = [&](const CMessFahrtDaten& run, long long off) {
            const bool asc = run.IsAscending();
            const int n = static_cast<int>(run.auswahl.size());
            for (int i = v_.Renderer().FirstPointAtOrBeyond(run, v_.StripA(), off); i < n; ++i) {
                const long long st = run.auswahl[static_cast<size_t>(i)].station + off;
                if (asc ? st > v_.StripE() : st < v_.StripE()) break;
                profil.Add(v_.X(st), -v_.Renderer().CurveY(run.auswahl[static_cast<size_t>(i)], clamp, false));
            }
        };
        lauf(doc.messfahrt, 0);
        for (const CMessFahrtDaten& r : doc.vergleichsfahrten)
            if (r.IsRead()) lauf(r, SaturateToInt(r.vergleichsOffset * 10.0));
    }

    // Groups of marks whose stagger places come close, in x order; placed middle first.
    std::vector<size_t> nachX(marken.size());
    for (size_t i = 0; i < nachX.size(); ++i) nachX[i] = i;
    std::stable_sort(nachX.begin(), nachX.end(), [&](size_t a, size_t b) { return marken[a].x < marken[b].x; });
    std::vector<size_t> reihenfolge;
    for (size_t start = 0; start < nachX.size();) {
        size_t ende = start + 1;
        long long rechts = marken[nachX[start]].wunsch + marken[nachX[start]].w;
        while (ende < nachX.size() && marken[nachX[ende]].wunsch < rechts + wort + 100) {
            rechts = std::max(rechts, marken[nachX[ende]].wunsch + marken[nachX[ende]].w);
            ++ende;
        }
        const size_t n = ende - start, mitte = start + (n - 1) / 2;
        reihenfolge.push_back(nachX[mitte]);
        for (size_t k = 1; k < n; ++k) {
            if (mitte >= start + k) {
                marken[nachX[mitte - k]].seite = -1;
                reihenfolge.push_back(nachX[mitte - k]);
            }
            if (mitte + k < ende) {
                marken[nachX[mitte + k]].seite = 1;
                reihenfolge.push_back(nachX[mitte + k]);
            }
        }
        start = ende;
    }

    // Leaders drawn so far: vertical ones and the horizontal ones beside them.
    std::vector<Flaeche> senkrecht, waagrecht;
    const long long zeile0 = y20 - h;
    for (size_t idx : reihenfolge) {
        Marke& m = marken[idx];
        const long long x = m.x;
        std::vector<Kandidat> kandidaten;
        const long long reihe[2] = {zeile0 - m.stufe * 270, zeile0 - (1 - m.stufe) * 270};
        const auto zeilen = [&](const auto& fuer) {
            fuer(reihe[0], 0.0, false);
            fuer(reihe[1], 1.0, false);
            for (int j = 1; j < 12; ++j) fuer(zeile0 + 270LL * j, 1.0 + j, true);
        };
        zeilen([&](long long top, double zk, bool weiter) {
            const auto add = [&](long long left, bool auf, double hk) {
                kandidaten.push_back({left, top, auf, zk + hk + (weiter ? 0.0 : 0.0)});
            };
            add(m.wunsch, true, 0.0);
            for (long long l : {x - m.w / 2, x - 80, x - m.w + 80})
                if (l != m.wunsch) add(l, true, 0.5);
            for (long long d : {60LL, 120LL, 200LL, 300LL, 400LL, 500LL}) {
                add(x + d, false, 1.0 + d / 1000.0 + (m.seite < 0 ? 0.6 : 0.0));
                add(x - d - m.w, false, 1.0 + d / 1000.0 + (m.seite > 0 ? 0.6 : 0.0));
            }
        });
        std::stable_sort(kandidaten.begin(), kandidaten.end(),
                         [](const Kandidat& a, const Kandidat& b) { return a.kosten < b.kosten; });

        const auto pruefe = [&](const Kandidat& k, bool unterKurve) {
            const Flaeche box{k.left, k.top, k.left + m.w, k.top - m.hoehe};
            if (box.left < xmin || box.right > xmax) return false;
            const bool weiter = k.top > zeile0;
            if (weiter) {
                if (k.top > m.oben - 60) return false;
                if (unterKurve && k.top > profil.Tiefster(box.left, box.right) - 60) return false;
            }
            if (!belegt.Frei(box, wort, 30)) return false;
            const long long yEnde = k.auf ? k.top : k.top - m.hoehe / 2;
            const Flaeche linie{x, m.oben, x, yEnde};
            if (!belegt.LinieFrei(x, m.oben, x, yEnde)) return false;
            for (const Flaeche& q : waagrecht)
                if (q.left < x && x < q.right && q.top <= m.oben && q.top >= yEnde) return false;
            if (!k.auf) {
                const long long a = std::min(x, box.left - 30), b = std::max(x, box.right + 30);
                const long long sa = box.left > x ? x : box.right + 30, sb = box.left > x ? box.left - 30 : x;
                (void)a;
                (void)b;
                if (!belegt.LinieFrei(sa, yEnde, sb, yEnde)) return false;
                for (const Flaeche& q : senkrecht)
                    if (sa < q.left && q.left < sb && q.bottom <= yEnde && yEnde <= q.top) return false;
            }
            (void)linie;
            return true;
        };
        const Kandidat* wahl = nullptr;
        for (bool unterKurve : {true, false}) {
            for (const Kandidat& k : kandidaten)
                if (pruefe(k, unterKurve)) {
                    wahl = &k;
                    break;
                }
            if (wahl) break;
        }
        const Kandidat notfall{m.wunsch, reihe[0], true, 0.0};
        const Kandidat& k = wahl ? *wahl : notfall;

        if (m.u.beruecksichtigen) {
            surface.SetPen(platform::Pen{static_cast<platform::Colour>(vg.Farbe[2]), vg.Dicke[2], false});
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[2]));
        } else {
            surface.SetPen(platform::Pen{kGrauFarbe, 10, false});
            surface.SetTextColor(kGrauFarbe);
        }
        const long long yEnde = k.auf ? k.top : k.top - m.hoehe / 2;
        const int xi = static_cast<int>(x);
        surface.Line(xi, static_cast<int>(m.oben), xi, static_cast<int>(yEnde));
        belegt.AddLine(x, m.oben, x, yEnde);
        senkrecht.push_back({x, m.oben, x, yEnde});
        if (!k.auf) {
            const long long sa = k.left > x ? x : k.left + m.w + 30, sb = k.left > x ? k.left - 30 : x;
            surface.Line(static_cast<int>(sa), static_cast<int>(yEnde), static_cast<int>(sb), static_cast<int>(yEnde));
            belegt.AddLine(sa, yEnde, sb, yEnde);
            waagrecht.push_back({sa, yEnde, sb, yEnde});
        }
        const int yt = static_cast<int>(k.top);
        if (k.left == m.wunsch && !m.mitBemerkung) {
            surface.SetTextAlign(HAlign::Center, VAlign::Top);
            surface.Text(xi, yt, m.text);
        } else {
            surface.SetTextAlign(HAlign::Left, VAlign::Top);
            surface.Text(static_cast<int>(k.left), yt, m.text);
        }
        belegt.AddText({k.left, k.top, k.left + m.w, k.top - m.hoehe});
        liste.SetPage(m.index, seite);
    }
}
