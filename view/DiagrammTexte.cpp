#include "view/DiagrammTexte.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/TextDaten.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "measurement/MessFahrtDaten.h"
#include "state/Bearbeitungsstand.h"
#include "state/Vorgaben.h"
#include "base/Util.h"
#include "base/Text.h"
#include "view/KurvenIndex.h"
#include "view/StreifenBelegung.h"
#include "view/StreifenKontext.h"
#include "view/StreifenStil.h"
#include "page/TextEinpassen.h"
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
    return v >= -CStreifenKontext::kMaxKoordinate && v <= CStreifenKontext::kMaxKoordinate;
}

}  // namespace

platform::Colour CDiagrammTexte::TextColour(int gruppe) const
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    return static_cast<platform::Colour>(vg.TextFarbe[(gruppe >= 0 && gruppe <= 5) ? gruppe : 0]);
}

// ---------------------------------------------------------------------------------------------
// Range texts

void CDiagrammTexte::DrawRangeTexts(platform::Surface& surface)
{
    const int yb = -k_.Y(-3.1), y0 = -k_.Y(0.0);
    const int yLabel = -k_.Y(-3.1 - 0.5);
    const int spitze = k_.Scaled(80);
    for (const auto& bt : k_.bereichstexte) {
        const bool vonIn = k_.InStrip(bt->von), bisIn = k_.InStrip(bt->bis);
        if (!((!bt->text.empty() && vonIn) || bisIn)) continue;
        const platform::Colour c = TextColour(bt->gruppe);
        platform::SurfaceState keep(surface);
        surface.SetPen(platform::Pen{c, 10, false});
        surface.SetBrush(Fill(c));
        const int x1 = vonIn ? k_.X(bt->von) : 0;
        const int x2 = bisIn ? k_.X(bt->bis) : 0;
        if (vonIn) surface.Polygon({{x1, yb}, {x1, y0}, {x1 + spitze, yb}});
        if (bisIn) surface.Polygon({{x2, yb}, {x2, y0}, {x2 - spitze, yb}});
        int m = 0;
        if (vonIn && bisIn) {
            surface.Line(x2, yb, x1, yb);
            m = (x1 + x2) / 2;
        } else if (bisIn) {
            // The text starts in an earlier strip, which carries the label.
            const int xa = k_.X(k_.StripA()) - 200;
            surface.Line(x2, yb, xa, yb);
            surface.Line(xa, yb, xa + 100, yb + 100);
            surface.Line(xa, yb, xa + 100, yb - 100);
            continue;
        } else {
            const int xe = k_.X(k_.StripE()) + 200;
            m = (k_.X(k_.StripE()) + x1) / 2;
            surface.Line(x1, yb, xe, yb);
            surface.Line(xe, yb, xe - 100, yb + 100);
            surface.Line(xe, yb, xe - 100, yb - 100);
        }
        DrawRangeLabel(surface, m, yLabel, bt->text, c, vonIn ? x1 : m, vonIn && bisIn ? x2 : k_.X(k_.StripE()));
    }
}

void CDiagrammTexte::DrawRangeLabel(platform::Surface& surface, int m, int y, const std::string& text,
                                    platform::Colour c, int von, int bis)
{
    // Placement of the range labels. What holds for every label:
    // - its box is centred on the range's middle, with its stem there, where nothing collides;
    // - otherwise it moves along its row, with its stem, to the nearest place where its box
    //   covers no separator line, cross bar, text or other label box, its stem staying within
    //   the range; where there is none it keeps its place;
    // - it stays left of W + 300 and right of the deviation scale; a label wider than the strip
    //   is cut with an ellipsis.
    platform::SurfaceState keep(surface);
    surface.SetFont(k_.Lesbar(LabelFont(k_.layout.ZoomStufe())));
    const long long rand = static_cast<long long>(k_.W()) + 300;
    std::string utf8 = platform::FromCp1252(text);
    utf8 = ElideText(surface, utf8, static_cast<int>(std::max<long long>(0, rand - k_.Scaled(160))));
    const platform::Size ext = surface.TextExtent(utf8);
    const long long bw = static_cast<long long>(ext.cx) + k_.Scaled(160);
    const long long bh = static_cast<long long>(ext.cy) + k_.Scaled(50);
    const long long bottom = y, top = y + bh;
    const auto kasten = [&](long long mitte, long long& left, long long& right) {
        left = mitte - bw / 2;
        right = mitte + bw / 2;
        if (right > rand) {
            right = rand;
            left = right - bw;
        }
        if (left < 0) {
            left = 0;
            right = bw;
        }
    };
    CStreifenBelegung& belegt = belegung_;
    long long stiel = m, left = 0, right = 0;
    kasten(m, left, right);
    if (!belegt.Frei({left, top, right, bottom}, 0, 30)) {
        const long long lo = std::min(von, bis), hi = std::max(von, bis);
        for (long long d = 100; d <= hi - lo; d += 100) {
            bool gefunden = false;
            for (long long mitte : {static_cast<long long>(m) - d, static_cast<long long>(m) + d}) {
                if (mitte < lo + 100 || mitte > hi - 100) continue;
                long long l = 0, r = 0;
                kasten(mitte, l, r);
                if (l > mitte || r < mitte) continue;
                if (!belegt.Frei({l, top, r, bottom}, 0, 30)) continue;
                stiel = mitte;
                left = l;
                right = r;
                gefunden = true;
                break;
            }
            if (gefunden) break;
        }
    }
    if (!OnAnyPage(left) || !OnAnyPage(right) || !OnAnyPage(top)) return;
    const int yb = -k_.Y(-3.1), yStiel = -k_.Y(-3.1 - 2.0);
    surface.SetPen(platform::Pen{c, 10, false});
    surface.Line(static_cast<int>(stiel), yb, static_cast<int>(stiel), yStiel);
    surface.SetBrush(Fill(kWeiss));
    surface.Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    surface.SetTextColor(c);
    surface.TextRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom), utf8, HAlign::Center, VAlign::Center);
    belegt.AddText({left, top, right, bottom});
}

// ---------------------------------------------------------------------------------------------
// Text boxes

void CDiagrammTexte::DrawTextBoxes(platform::Surface& surface)
{
    std::vector<std::unique_ptr<TEXTBOX>> boxen;
    for (const auto* liste : {&k_.sterntexte, &k_.freieTexte}) {
        for (const auto& t : *liste) {
            if (t->text.empty() || !k_.InStrip(t->station)) continue;
            boxen.push_back(std::make_unique<TEXTBOX>(TEXTBOX{t->station, t->text, t->gruppe}));
        }
    }
    // Stable, so boxes at one station keep their list order.
    const bool asc = k_.layout.Ascending();
    std::stable_sort(boxen.begin(), boxen.end(), [asc](const auto& l, const auto& r) {
        return asc ? l->station < r->station : l->station > r->station;
    });
    textboxen_.Reset(k_.X(k_.StripA()) - 50, k_.X(k_.StripE()) + 200, k_.layout.ZoomFaktor());
    if (boxen.empty()) return;
    platform::SurfaceState keep(surface);
    surface.SetBrush(Fill(kWeiss));
    surface.SetFont(k_.Lesbar(LabelFont(k_.layout.ZoomStufe())));
    for (const auto& box : boxen) DrawTextBox(surface, *box, k_.X(box->station));
}

void CDiagrammTexte::DrawTextBox(platform::Surface& surface, const TEXTBOX& box, int x)
{
    platform::SurfaceState keep(surface);
    surface.SetFont(k_.Lesbar(LabelFont(k_.layout.ZoomStufe())));
    const std::string utf8 = platform::FromCp1252(box.text);
    const platform::Size ext = surface.TextExtent(utf8);
    const int bw = SaturateToInt(static_cast<long long>(ext.cx) + k_.Scaled(160));
    const int bh = SaturateToInt(static_cast<long long>(ext.cy) + k_.Scaled(50));
    // Placement of the star and free text boxes. What holds for every box:
    // - it takes the row and place the row placement gives it where nothing collides;
    // - its box stays clear of the leader lines of the exceedance marks and of the separator
    //   lines (they run through every row): it moves along its row, its pointer staying at its
    //   station and inside the box, to the nearest place between them; where there is none it
    //   keeps its place.
    const platform::Point lt = textboxen_.Place(bw, x);
    long long L = lt.x;
    const long long T = lt.y;
    {
        std::vector<long long> leitungen = MarkLeaderXs();
        // Separator lines run through every row as well.
        for (const Flaeche& l : belegung_.linien)
            if (l.top - l.bottom > k_.H() / 2 && l.right - l.left < 100) leitungen.push_back((l.left + l.right) / 2);
        const auto trifft = [&](long long l) {
            for (long long xl : leitungen)
                if (xl > l - 30 && xl < l + bw + 30) return true;
            return false;
        };
        if (trifft(L)) {
            long long best = L;
            bool ok = false;
            for (long long xl : leitungen) {
                for (long long l : {xl + 31, xl - 31 - bw}) {
                    if (l > x || l + bw < x || trifft(l)) continue;
                    if (!ok || std::llabs(l - L) < std::llabs(best - L)) best = l;
                    ok = true;
                }
            }
            if (ok) {
                L = best;
                for (int i = 0; i < 3; ++i)
                    if (textboxen_.zeilenY[i] == T)
                        textboxen_.naechstesX[i] =
                            std::max<long long>(textboxen_.naechstesX[i], SaturateToInt(L + bw + 100));
            }
        }
    }
    const long long R = L + bw, B = T - bh;
    if (!OnAnyPage(R) || !OnAnyPage(B - k_.Scaled(200)) || !OnAnyPage(T + k_.Scaled(200))) return;
    const int l = static_cast<int>(L), t = static_cast<int>(T), r = static_cast<int>(R), b = static_cast<int>(B);
    const int s100 = k_.Scaled(100), s200 = k_.Scaled(200);
    const int ay = -k_.Y(0.0);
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
    // Marks placed later keep clear of the box.
    belegung_.AddText({std::min(l, r), std::max(t, b), std::max(l, r), std::min(t, b)});
}

// ---------------------------------------------------------------------------------------------
// Exceedance marks

std::vector<long long> CDiagrammTexte::MarkLeaderXs()
{
    std::vector<long long> xs;
    UeberschreitungsVerwaltung& liste = k_.ueberschreitungen;
    for (int i = 0; i < liste.Count(); ++i) {
        const UEBERSCHREITUNG u = liste.Exceedance(i);
        if (u.station >= k_.Lo() && u.station <= k_.Hi()) xs.push_back(k_.X(u.station));
    }
    return xs;
}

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

// Top of further label row j (1, 2, ...) above the first: the first clears the plot area's
// bottom line, the others follow 270 apart.
long long WeitereZeile(long long zeile0, int j)
{
    return j <= 0 ? zeile0 : zeile0 + 330 + 270LL * (j - 1);
}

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
    UeberschreitungsVerwaltung& liste = k_.ueberschreitungen;
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    CStreifenBelegung& belegt = belegung_;
    const long long lo = k_.Lo(), hi = k_.Hi();
    const int h = k_.Scaled(550);
    const int y20 = -k_.Y(20.0);
    const int seite = k_.seite;
    const int W = k_.W();

    platform::SurfaceState keep(surface);
    surface.SetFont(k_.Lesbar(Schrift::A300));
    const long long wort = surface.TextExtent(" ").cx + 20;
    const long long xmin = -1000;
    const long long xmax = produktZeile ? k_.MakerLineX() - 250 : W + 1000;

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
        m.x = k_.X(u.station);
        const long long L = static_cast<long long>(cp.size()) * 200;
        if (static_cast<long long>(vorigesX) - m.x > L) stufe = 0;
        else if (++stufe > 1) stufe = 0;
        vorigesX = static_cast<int>(m.x);
        m.stufe = stufe;
        m.text = ElideText(surface, m.text, static_cast<int>(xmax - xmin));
        const platform::Size g = surface.TextExtent(m.text);
        m.w = g.cx;
        m.hoehe = g.cy;
        m.wunsch = m.mitBemerkung ? m.x - 80 : m.x - m.w / 2;
        m.oben = -k_.Y(u.messwert / 10.0 + 1.0);
        marken.push_back(m);
    }
    if (marken.empty()) return;

    Kurvenprofil profil(W);
    {
        const bool clamp = vg.CheckNegativ != 0;
        const auto lauf = [&](const CMessFahrtDaten& run, long long off) {
            const bool asc = run.IsAscending();
            const int n = static_cast<int>(run.auswahl.size());
            for (int i = kurven_.FirstPointAtOrBeyond(run, k_.StripA(), off); i < n; ++i) {
                const long long st = run.auswahl[static_cast<size_t>(i)].station + off;
                if (asc ? st > k_.StripE() : st < k_.StripE()) break;
                const MESSUNG& m = run.auswahl[static_cast<size_t>(i)];
                profil.Add(k_.X(st), -k_.CurveY(m.wert, m.geschw, clamp, false));
            }
        };
        lauf(k_.messfahrt, 0);
        for (const CMessFahrtDaten& r : k_.vergleichsfahrten)
            if (r.IsRead()) lauf(r, SaturateToInt(r.vergleichsOffset * 10.0));
    }

    // Groups of marks whose stagger places come close, in x order; placed middle first.
    std::vector<size_t> nachX(marken.size());
    for (size_t i = 0; i < nachX.size(); ++i) nachX[i] = i;
    std::stable_sort(nachX.begin(), nachX.end(), [&](size_t a, size_t b) { return marken[a].x < marken[b].x; });
    std::vector<std::vector<size_t>> gruppen;   // each in placing order
    for (size_t start = 0; start < nachX.size();) {
        size_t ende = start + 1;
        long long rechts = marken[nachX[start]].wunsch + marken[nachX[start]].w;
        while (ende < nachX.size() && marken[nachX[ende]].wunsch < rechts + wort + 100) {
            rechts = std::max(rechts, marken[nachX[ende]].wunsch + marken[nachX[ende]].w);
            ++ende;
        }
        const size_t n = ende - start, mitte = start + (n - 1) / 2;
        std::vector<size_t> reihenfolge{nachX[mitte]};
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
        gruppen.push_back(reihenfolge);
        start = ende;
    }

    // Leaders drawn so far: vertical ones and the horizontal ones beside them.
    std::vector<Flaeche> senkrecht, waagrecht;
    std::vector<Kandidat> gewaehlt(marken.size());
    std::vector<bool> inGruppe(marken.size(), false);
    struct Sammel {
        std::vector<size_t> glieder;
        Kandidat label;
        std::string text;
        long long w = 0;
        long long listeLeft = 0, listeTop = 0, spalte = 0;
        int zeilen = 0;
        std::vector<std::string> eintraege;
        bool liste = false;
        long long stielA = 0, stielB = 0, stielY = 0;   // the horizontal leader of a label beside
        bool gesetzt = true;   // found a free place
        bool deckend = false;  // on a white ground over the lines behind it
    };
    std::vector<Sammel> sammel;
    const long long zeile0 = y20 - h;
    const long long unterStreifen = -static_cast<long long>(k_.H()) - 100 - 60;
    const auto belegen = [&](long long x, long long oben, const Kandidat& k, long long w, long long hoehe) {
        const long long yEnde = k.auf ? k.top : k.top - hoehe / 2;
        belegt.AddLine(x, oben, x, yEnde);
        senkrecht.push_back({x, oben, x, yEnde});
        if (!k.auf) {
            const long long sa = k.left > x ? x : k.left + w + 30, sb = k.left > x ? k.left - 30 : x;
            belegt.AddLine(sa, yEnde, sb, yEnde);
            waagrecht.push_back({sa, yEnde, sb, yEnde});
        }
    };
    // A leader from oben down to yEnde crosses no text and no horizontal leader.
    const auto leiterFrei = [&](long long x, long long oben, long long yEnde) {
        if (!belegt.LinieFrei(x, oben, x, yEnde)) return false;
        for (const Flaeche& q : waagrecht)
            if (q.left < x && x < q.right && q.top <= oben && q.top >= yEnde) return false;
        return true;
    };
    for (const std::vector<size_t>& gruppe : gruppen) {
        const CStreifenBelegung vorher = belegt;
        const size_t senkVorher = senkrecht.size(), waagVorher = waagrecht.size();
        bool alle = true;
        for (size_t idx : gruppe) {
            Marke& m = marken[idx];
            const long long x = m.x;
            std::vector<Kandidat> kandidaten;
            const long long reihe[2] = {zeile0 - m.stufe * 270, zeile0 - (1 - m.stufe) * 270};
            const auto zeilen = [&](const auto& fuer) {
                fuer(reihe[0], 0.0);
                fuer(reihe[1], 1.0);
                for (int j = 1; j < 12; ++j) fuer(WeitereZeile(zeile0, j), 1.0 + j);
                // Last, under the plot between the separators' feet and the station labels:
                // where separators stand closer than a label is wide, no row above has room.
                fuer(unterStreifen, 50.0);
            };
            zeilen([&](long long top, double zk) {
                const auto add = [&](long long left, bool auf, double hk) {
                    kandidaten.push_back({left, top, auf, zk + hk});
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
                if (k.top > zeile0) {
                    if (k.top > m.oben - 60) return false;
                    if (unterKurve && k.top > profil.Tiefster(box.left, box.right) - 60) return false;
                }
                if (!belegt.Frei(box, wort, 10)) return false;
                const long long yEnde = k.auf ? k.top : k.top - m.hoehe / 2;
                if (!leiterFrei(x, m.oben, yEnde)) return false;
                if (!k.auf) {
                    const long long sa = box.left > x ? x : box.right + 30, sb = box.left > x ? box.left - 30 : x;
                    if (!belegt.LinieFrei(sa, yEnde, sb, yEnde)) return false;
                    for (const Flaeche& q : senkrecht)
                        if (sa < q.left && q.left < sb && q.bottom <= yEnde && yEnde <= q.top) return false;
                }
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
            if (!wahl) alle = false;
            const Kandidat k = wahl ? *wahl : Kandidat{m.wunsch, reihe[0], true, 0.0};
            gewaehlt[idx] = k;
            belegen(x, m.oben, k, m.w, m.hoehe);
            belegt.AddText({k.left, k.top, k.left + m.w, k.top - m.hoehe});
        }
        if (alle) continue;

        // Too dense for a label each: the group is labelled once over its lines ("5–16"), and
        // its numbers with their stations and remarks are listed in free room of the strip.
        belegt = vorher;
        senkrecht.resize(senkVorher);
        waagrecht.resize(waagVorher);
        // Labelled together are marks within 3 mm (or their label's width) of each other, so
        // that every line stays within 5 mm of its label.
        // fremd: the lines of the group's other parts, which a label and its leader keep clear
        // of; with them a label may also stand inside its lines, none more than 5 mm from it.
        const auto setze = [&](const std::vector<size_t>& teil, const std::vector<long long>& fremd) {
            Sammel g;
            g.glieder = teil;
            std::sort(g.glieder.begin(), g.glieder.end(),
                      [&](size_t a, size_t b) { return marken[a].u.lfdNr < marken[b].u.lfdNr; });
            const Marke& erste = marken[g.glieder.front()];
            const Marke& letzte = marken[g.glieder.back()];
            // A single mark keeps its number there and has its remark listed.
            g.text = g.glieder.size() == 1 ? MarkText(erste.u, std::string())
                                           : std::to_string(erste.u.lfdNr) + "\xE2\x80\x93" + std::to_string(letzte.u.lfdNr);
            g.w = surface.TextExtent(g.text).cx;
            long long xa = kUnendlich, xb = -kUnendlich, oben = -kUnendlich;
            for (size_t idx : g.glieder) {
                xa = std::min(xa, marken[idx].x);
                xb = std::max(xb, marken[idx].x);
                oben = std::max(oben, marken[idx].oben);
            }
            const long long hoehe = erste.hoehe;
            // Over the lines, or beside them joined by one horizontal leader.
            std::vector<Kandidat> plaetze;
            for (int j = -1; j < 13; ++j) {
                const long long top = j < 0 ? zeile0 - 270 : (j == 12 ? unterStreifen : WeitereZeile(zeile0, j));
                const double zk = j < 0 ? 1.0 : (j == 12 ? 50.0 : j);
                for (long long left = xb + 40 - g.w; left <= xa - 40; left += 50)
                    plaetze.push_back({left, top, true, zk + std::llabs(left - ((xa + xb) / 2 - g.w / 2)) / 10000.0});
                plaetze.push_back({(xa + xb) / 2 - g.w / 2, top, true, zk + 0.3});
                if (!fremd.empty())
                    for (long long left = xa + 40; left + g.w <= xb - 40; left += 50)
                        plaetze.push_back({left, top, true, zk + 0.4 + std::llabs(left - ((xa + xb) / 2 - g.w / 2)) / 10000.0});
                // Beside: every line of the group within 5 mm of the label.
                for (long long d : {60LL, 120LL, 200LL, 300LL, 400LL, 500LL}) {
                    if (xb - xa + d > 500) break;
                    plaetze.push_back({xb + d, top, false, zk + 1.0 + d / 1000.0});
                    plaetze.push_back({xa - d - g.w, top, false, zk + 1.0 + d / 1000.0});
                }
            }
            std::stable_sort(plaetze.begin(), plaetze.end(),
                             [](const Kandidat& a, const Kandidat& b) { return a.kosten < b.kosten; });
            bool gesetzt = false;
            // Where separators stand closer than the label is wide, no place keeps clear of
            // them: the label then stands on a white ground that interrupts the lines behind it,
            // still clear of every text.
            CStreifenBelegung nurTexte;
            nurTexte.texte = belegt.texte;
            for (int durchgang = 0; durchgang < (fremd.empty() ? 1 : 2) && !gesetzt; ++durchgang)
            for (const Kandidat& k : plaetze) {
                const CStreifenBelegung& frei = durchgang == 0 ? belegt : nurTexte;
                const Flaeche box{k.left, k.top, k.left + g.w, k.top - hoehe};
                if (box.left < xmin || box.right > xmax) continue;
                const long long innen = fremd.empty() ? 0 : 480;
                if (k.auf && (box.left > xa + innen || box.right < xb - innen)) continue;
                {
                    // The box, and the horizontal leader of a label beside the lines.
                    long long l = box.left - 30, r = box.right + 30;
                    if (!k.auf) (box.left > xb ? l : r) = box.left > xb ? xb + 1 : xa - 1;
                    bool frei = true;
                    for (long long xf : fremd) frei = frei && (xf < l || xf > r);
                    if (!frei) continue;
                }
                if (!frei.Frei(box, wort, 10)) continue;
                const long long yEnde = k.auf ? k.top : k.top - hoehe / 2;
                bool ok = true;
                for (size_t idx : g.glieder) {
                    const Marke& m = marken[idx];
                    if ((k.top > zeile0 && k.top > m.oben - 60) || !leiterFrei(m.x, m.oben, yEnde)) ok = false;
                }
                if (ok && !k.auf) {
                    const long long sa = box.left > xa ? xa : box.right + 30, sb = box.left > xa ? box.left - 30 : xb;
                    if (!belegt.LinieFrei(sa, yEnde, sb, yEnde)) ok = false;
                    for (const Flaeche& q : senkrecht)
                        if (sa < q.left && q.left < sb && q.bottom <= yEnde && yEnde <= q.top) ok = false;
                }
                if (!ok) continue;
                g.label = k;
                g.deckend = durchgang == 1;
                gesetzt = true;
                break;
            }
            if (!gesetzt) g.label = {(xa + xb) / 2 - g.w / 2, zeile0, true, 0};
            g.gesetzt = gesetzt;
            {
                const long long yEnde = g.label.auf ? g.label.top : g.label.top - hoehe / 2;
                for (size_t idx : g.glieder) {
                    belegt.AddLine(marken[idx].x, marken[idx].oben, marken[idx].x, yEnde);
                    senkrecht.push_back({marken[idx].x, marken[idx].oben, marken[idx].x, yEnde});
                    inGruppe[idx] = true;
                }
                g.stielY = yEnde;
                if (!g.label.auf) {
                    g.stielA = g.label.left > xa ? xa : g.label.left + g.w + 30;
                    g.stielB = g.label.left > xa ? g.label.left - 30 : xb;
                    belegt.AddLine(g.stielA, yEnde, g.stielB, yEnde);
                    waagrecht.push_back({g.stielA, yEnde, g.stielB, yEnde});
                }
            }
            belegt.AddText({g.label.left, g.label.top, g.label.left + g.w, g.label.top - hoehe});
            sammel.push_back(g);
        };
        std::vector<size_t> nachLinie = gruppe;
        std::sort(nachLinie.begin(), nachLinie.end(), [&](size_t a, size_t b) { return marken[a].x < marken[b].x; });
        // A part may be as wide as its label (less a little, so the label covers its lines), so
        // that the labels of neighbouring parts can stand side by side in one row.
        const auto teilBreite = [&](size_t von, size_t bis) {
            const std::string t = std::to_string(std::min(marken[von].u.lfdNr, marken[bis].u.lfdNr)) + "\xE2\x80\x93" +
                                  std::to_string(std::max(marken[von].u.lfdNr, marken[bis].u.lfdNr));
            return std::max<long long>(300, surface.TextExtent(t).cx - 80);
        };
        std::vector<std::vector<size_t>> teile(1);
        for (size_t idx : nachLinie) {
            if (!teile.back().empty() && marken[idx].x - marken[teile.back().front()].x > teilBreite(teile.back().front(), idx))
                teile.emplace_back();
            teile.back().push_back(idx);
        }
        const size_t sammelVorher = sammel.size();
        bool alleGesetzt = true;
        for (const std::vector<size_t>& t : teile) {
            setze(t, {});
            alleGesetzt = alleGesetzt && sammel.back().gesetzt;
        }
        if (alleGesetzt) continue;
        // Lines closer than a label's width of each other: each part is at least as wide as
        // its label and a word space, so its label stands within its own lines, clear of the
        // lines of its neighbours; a short rest joins the part before it.
        belegt = vorher;
        senkrecht.resize(senkVorher);
        waagrecht.resize(waagVorher);
        sammel.resize(sammelVorher);
        teile.assign(1, {});
        for (size_t idx : nachLinie) {
            std::vector<size_t>& t = teile.back();
            if (!t.empty() && marken[t.back()].x - marken[t.front()].x >= teilBreite(t.front(), t.back()) + 80 + 2 * wort + 80)
                teile.emplace_back();
            teile.back().push_back(idx);
        }
        if (teile.size() > 1) {
            const std::vector<size_t>& rest = teile.back();
            const std::vector<size_t>& davor = teile[teile.size() - 2];
            if (marken[rest.back()].x - marken[rest.front()].x < teilBreite(rest.front(), rest.back()) + 80 + 2 * wort &&
                marken[rest.back()].x - marken[davor.front()].x <= teilBreite(davor.front(), rest.back()) + 80 + 900) {
                teile[teile.size() - 2].insert(teile[teile.size() - 2].end(), rest.begin(), rest.end());
                teile.pop_back();
            }
        }
        for (size_t i = 0; i < teile.size(); ++i) {
            std::vector<long long> fremd;
            for (size_t j = 0; j < teile.size(); ++j)
                if (j != i)
                    for (size_t idx : teile[j]) fremd.push_back(marken[idx].x);
            if (fremd.empty()) fremd.push_back(-kUnendlich);
            setze(teile[i], fremd);
        }
    }
    // The lists, once every label stands: one line per mark, in as few columns as the free
    // rows allow.
    for (Sammel& g : sammel) {
        const long long hoehe = marken[g.glieder.front()].hoehe;
        long long xa = kUnendlich, xb = -kUnendlich;
        for (size_t idx : g.glieder) {
            xa = std::min(xa, marken[idx].x);
            xb = std::max(xb, marken[idx].x);
        }
        long long spalte = 0;
        for (size_t idx : g.glieder) {
            const Marke& m = marken[idx];
            std::string km = Sprintf("%.4f", m.u.station / 10.0 / 1000.0);
            std::replace(km.begin(), km.end(), '.', ',');
            std::string remark = liste.DiagramRemark(m.u.station);
            std::string e = (m.u.beruecksichtigen ? "" : "(") + std::to_string(m.u.lfdNr) + ": " + km + " km";
            if (!remark.empty()) e += " " + platform::FromCp1252(remark);
            if (!m.u.beruecksichtigen) e += ")";
            if (g.glieder.size() == 1 && remark.empty()) continue;
            g.eintraege.push_back(e);
            spalte = std::max<long long>(spalte, surface.TextExtent(e).cx + 2 * wort);
        }
        g.spalte = spalte;
        const int n = static_cast<int>(g.eintraege.size());
        for (int zeilenZahl = std::min(n, 8); zeilenZahl >= 1 && !g.liste; --zeilenZahl) {
            const int spalten = (n + zeilenZahl - 1) / zeilenZahl;
            const long long bw = spalten * spalte - 2 * wort;
            const long long bottom = zeile0 - 270 - hoehe;   // as low as the stagger's second row
            const long long top = bottom + hoehe + 270LL * (zeilenZahl - 1);  // rows of the list
            for (long long d = 0; d <= W + 2000 && !g.liste; d += 200) {
                for (long long left : {xb + 600 + d, xa - 600 - bw - d}) {
                    const Flaeche block{left, top, left + bw, bottom};
                    if (block.left < xmin || block.right > xmax) continue;
                    if (top > zeile0 && top > profil.Tiefster(block.left, block.right) - 60) continue;
                    if (!belegt.Frei(block, wort, 10)) continue;
                    g.liste = true;
                    g.listeLeft = left;
                    g.listeTop = top;
                    g.zeilen = zeilenZahl;
                    belegt.AddText(block);
                    break;
                }
            }
        }
    }

    // Drawn in the stagger's order.
    for (size_t idx = 0; idx < marken.size(); ++idx) {
        const Marke& m = marken[idx];
        const long long x = m.x;
        if (inGruppe[idx]) {
            if (m.u.beruecksichtigen)
                surface.SetPen(platform::Pen{static_cast<platform::Colour>(vg.Farbe[2]), vg.Dicke[2], false});
            else
                surface.SetPen(platform::Pen{kGrauFarbe, 10, false});
            for (const Sammel& g : sammel)
                for (size_t gi : g.glieder)
                    if (gi == idx)
                        surface.Line(static_cast<int>(x), static_cast<int>(m.oben), static_cast<int>(x),
                                     static_cast<int>(g.stielY));
            liste.SetPage(m.index, seite);
            continue;
        }
        const Kandidat& k = gewaehlt[idx];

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
        if (!k.auf) {
            const long long sa = k.left > x ? x : k.left + m.w + 30, sb = k.left > x ? k.left - 30 : x;
            surface.Line(static_cast<int>(sa), static_cast<int>(yEnde), static_cast<int>(sb), static_cast<int>(yEnde));
        }
        const int yt = static_cast<int>(k.top);
        if (k.left == m.wunsch && !m.mitBemerkung) {
            surface.SetTextAlign(HAlign::Center, VAlign::Top);
            surface.Text(xi, yt, m.text);
        } else {
            surface.SetTextAlign(HAlign::Left, VAlign::Top);
            surface.Text(static_cast<int>(k.left), yt, m.text);
        }
        liste.SetPage(m.index, seite);
    }
    for (const Sammel& g : sammel) {
        bool gezaehlt = false;
        for (size_t idx : g.glieder) gezaehlt = gezaehlt || marken[idx].u.beruecksichtigen;
        if (gezaehlt) {
            surface.SetPen(platform::Pen{static_cast<platform::Colour>(vg.Farbe[2]), vg.Dicke[2], false});
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[2]));
        } else {
            surface.SetPen(platform::Pen{kGrauFarbe, 10, false});
            surface.SetTextColor(kGrauFarbe);
        }
        surface.SetTextAlign(HAlign::Left, VAlign::Top);
        if (g.deckend) {
            surface.SetBackgroundColor(kWeiss);
            surface.SetBackgroundOpaque(true);
        }
        surface.Text(static_cast<int>(g.label.left), static_cast<int>(g.label.top), g.text);
        surface.SetBackgroundOpaque(false);
        if (!g.label.auf)
            surface.Line(static_cast<int>(g.stielA), static_cast<int>(g.stielY), static_cast<int>(g.stielB),
                         static_cast<int>(g.stielY));
        for (size_t i = 0; i < g.eintraege.size() && g.liste; ++i) {
            const Marke& m = marken[g.glieder[i]];
            surface.SetTextColor(m.u.beruecksichtigen ? static_cast<platform::Colour>(vg.Farbe[2]) : kGrauFarbe);
            const long long spalte = static_cast<long long>(i) / g.zeilen, zeile = static_cast<long long>(i) % g.zeilen;
            surface.Text(static_cast<int>(g.listeLeft + spalte * g.spalte), static_cast<int>(g.listeTop - zeile * 270),
                         g.eintraege[i]);
        }
    }
}
