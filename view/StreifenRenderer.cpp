#include "view/StreifenRenderer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "document/Fifo.h"
#include "evaluation/Ueberschreitung.h"
#include "measurement/MessFahrtDaten.h"
#include "state/Bearbeitungsstand.h"
#include "state/Vorgaben.h"
#include "base/Util.h"
#include "base/Text.h"
#include "view/DiagrammTexte.h"
#include "view/StreifenStil.h"
#include "page/FrameElements.h"
#include "page/TextEinpassen.h"

using platform::HAlign;
using platform::VAlign;

namespace {

long long Abs64(long long v) { return v < 0 ? -v : v; }

platform::Pen SolidPen(int colour, int width)
{
    return platform::Pen{static_cast<platform::Colour>(colour), width, false};
}

platform::Pen NoPen()
{
    platform::Pen p;
    p.empty = true;
    return p;
}

platform::Brush Fill(platform::Colour c, platform::Hatch h = platform::Hatch::None)
{
    return platform::Brush{c, h, false};
}

void DrawText(platform::Surface& s, int x, int y, const std::string& cp1252)
{
    s.Text(x, y, platform::FromCp1252(cp1252));
}

// The fields of one overlay entry ("g;1;2;3") as numbers; field 0 is the kind letter.
std::vector<long long> EntryNumbers(const std::string& entry)
{
    std::vector<long long> out;
    std::size_t pos = entry.find(';');
    while (pos != std::string::npos) {
        const std::size_t next = entry.find(';', pos + 1);
        const std::size_t end = next == std::string::npos ? entry.size() : next;
        long long v = 0;
        std::from_chars(entry.data() + pos + 1, entry.data() + end, v);
        out.push_back(v);
        pos = next;
    }
    return out;
}

// Cuts the segment (x1, y1)-(x2, y2) to the rectangle [l, r] x [b, t] (Liang-Barsky); false
// when nothing of it lies inside.
bool ClipSegment(int& x1, int& y1, int& x2, int& y2, int l, int t, int r, int b)
{
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1) - l, static_cast<double>(r) - x1, static_cast<double>(y1) - b,
                         static_cast<double>(t) - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, u);
        else t1 = std::min(t1, u);
        if (t0 > t1) return false;
    }
    const double ax = x1, ay = y1;
    if (t1 < 1.0) {
        x2 = static_cast<int>(std::lround(ax + t1 * dx));
        y2 = static_cast<int>(std::lround(ay + t1 * dy));
    }
    if (t0 > 0.0) {
        x1 = static_cast<int>(std::lround(ax + t0 * dx));
        y1 = static_cast<int>(std::lround(ay + t0 * dy));
    }
    return true;
}

// Separator rows by zoom level: top row per 500 of offset, row distance, font.
struct TrennerZeilen {
    int oben;
    int abstand;
    Schrift schrift;
};
TrennerZeilen TrennerZeilenFuer(int stufe)
{
    switch (stufe) {
    case -2:
    case -1:
    case 0: return {1200, 450, Schrift::B500};
    case 1: return {1140, 420, Schrift::B500};
    case 2: return {980, 330, Schrift::B400};
    case 3: return {800, 300, Schrift::B400};
    case 4: return {580, 200, Schrift::B250};
    default: return {600, 200, Schrift::B250};
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The strip

void CStreifenRenderer::DrawStrip(platform::Surface& surface, long long a, int /*H*/, bool firstOfPage,
                                  bool twoStripMode)
{
    platform::SurfaceState keep(surface);
    surface.SetBackgroundOpaque(false);

    k_.SetStrip(a, k_.layout.StripEnd(a));
    const int H = k_.H();

    if (!k_.druckAktiv) DrawPickedDistance(surface);
    RegisterFixedTexts(surface);
    std::vector<GRENZWERTLINIE> grenzwertLinien;
    DrawOverlays(surface, twoStripMode, grenzwertLinien, firstOfPage);
    DrawExcludedRanges(surface);
    DrawDeviationGrid(surface);
    DrawZeroLine(surface);
    DrawStationAxis(surface);
    DrawLimitLines(surface, grenzwertLinien);
    const bool produktZeile = firstOfPage && k_.druckAktiv;
    if (produktZeile) DrawMakerLine(surface, k_.MakerLineX(), -H - 400, kMakerLineAufwaerts, k_.VersionText());
    DrawAxisTitles(surface);

    CDiagrammTexte texte(k_, belegung_, textboxen_, kurven_);
    texte.DrawRangeTexts(surface);
    texte.DrawTextBoxes(surface);
    DrawCurves(surface);
    texte.DrawExceedanceMarks(surface, produktZeile);
}

// ---------------------------------------------------------------------------------------------
// Picked distance

void CStreifenRenderer::DrawPickedDistance(platform::Surface& surface)
{
    const CFifo& klick = k_.klickStationen;
    const std::string e0 = klick.At(0), e1 = klick.At(1);
    if (e0.empty()) return;
    const long long p0 = Atoi(e0);
    const long long p1 = e1.empty() ? p0 : Atoi(e1);
    const long long m = std::min(p0, p1), n = std::max(p0, p1);
    const long long lo = k_.Lo(), hi = k_.Hi();
    if (!(k_.InStrip(m) || k_.InStrip(n) || (m <= lo && n >= hi))) return;
    const int x1 = k_.X(std::clamp(m, lo, hi));
    int x2 = k_.X(std::clamp(n, lo, hi));
    if (x1 == x2) x2 = x1 + 10;

    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kMarkierungFarbe));
    surface.Rect(x1, -k_.Y(-5.0 + 0.2), x2, -k_.Y(25.0 - 0.2));
}

// ---------------------------------------------------------------------------------------------
// Section overlays: limit lines, 2-m grid, separators

std::string CStreifenRenderer::StripOverlays(const CBearbeitungsstand& stand, long long a, long long e)
{
    return stand.SectionMarks(SaturateToInt(a), SaturateToInt(e));
}

std::string CStreifenRenderer::SeparatorLabel(long long s) const
{
    if (s < INT_MIN || s > INT_MAX) return std::string();
    const SectionHit hit = k_.bearbeitungsstand.FindSection(static_cast<int>(s));
    if (!hit.found || !hit.auswerten) return std::string();
    return Sprintf("%s %.1fmm|%s %dcm", k_.Translated("PLOTPAGE_REQUIREMENT_SECTION_SEPARATOR").c_str(),
                   hit.grenzwert / 10.0, k_.Translated("PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR").c_str(),
                   hit.breite);
}

int CStreifenRenderer::SeparatorTopMax(bool twoStripMode, bool firstOfPage) const
{
    if (firstOfPage) return INT_MAX;
    // The strip above ends its station labels this far above our top edge; 30 of air.
    const int abstand = k_.Scaled(twoStripMode ? 6800 : 4600);
    return abstand - k_.H() - 2 * k_.Scaled(100) - 400 - k_.Lesbar(AxisFont(k_.layout.ZoomStufe())).height - 30;
}

void CStreifenRenderer::RegisterFixedTexts(platform::Surface& surface)
{
    // Drawn later in the strip, but placed by the fixed layout: later texts keep clear of them.
    belegung_.Clear();
    platform::SurfaceState keep(surface);
    const int W = k_.W(), H = k_.H();
    surface.SetFont(k_.Lesbar(AxisFont(k_.layout.ZoomStufe())));
    const auto rechtsBuendig = [&](const std::string& t, long long rechts, long long top) {
        const platform::Size g = surface.TextExtent(t);
        belegung_.AddText({rechts - g.cx, top, rechts, top - g.cy});
    };
    const bool speed = k_.SpeedShown();
    for (int i = 0; i <= 6; ++i) {
        const int y = -k_.Y(-5.0 + 5 * i);
        rechtsBuendig(Sprintf("%.1f", -5.0 + 5 * i), -2 * k_.Scaled(100), y + 150);
        if (speed && i > 0) rechtsBuendig(Sprintf("%.1f", 12.0 - 2 * i), W + 6 * k_.Scaled(100), y + 150);
    }
    {
        const platform::Size st = surface.TextExtent("Station [km]");
        const long long top = -H - 2 * k_.Scaled(100);
        belegung_.AddText({-800, top, -800 + st.cx, top - st.cy});
        // The station labels: one cell row across the strip.
        const platform::Size z = surface.TextExtent("0,0000");
        const long long zt = -H - 2 * k_.Scaled(100) - 400;
        belegung_.AddText({-z.cx, zt, W + z.cx, zt - z.cy});
    }
    // Texts over the hatch of an excluded range would be hard to read.
    {
        const long long lo = k_.Lo(), hi = k_.Hi();
        const int top = -k_.Y(-5.0 + 0.2), bottom = -k_.Y(25.0 - 0.2);
        for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : k_.bereicheOhneErkennung) {
            const long long u = std::clamp<long long>(b.von, lo, hi), w = std::clamp<long long>(b.bis, lo, hi);
            if (u != w) belegung_.linien.push_back({std::min(k_.X(u), k_.X(w)), top, std::max(k_.X(u), k_.X(w)), bottom});
        }
    }
    surface.SetFont(k_.Lesbar(Schrift::V300));
    const platform::Size t = surface.TextExtent(k_.Translated("PLOTPAGE_Y_AXIS"));
    const long long xt = 380 - k_.Scaled(1100);
    belegung_.AddText({xt - t.cy, -H / 2 + t.cx / 2, xt, -H / 2 - t.cx / 2});
    if (speed) {
        const platform::Size g = surface.TextExtent("Geschwindigkeit [km/h]");
        const long long x = W + k_.Scaled(1000);
        belegung_.AddText({x - g.cy, -H / 2 + g.cx / 2, x, -H / 2 - g.cx / 2});
    }
}

void CStreifenRenderer::DrawOverlays(platform::Surface& surface, bool twoStripMode,
                                     std::vector<GRENZWERTLINIE>& grenzwertLinien, bool firstOfPage)
{
    trennerObenMax_ = SeparatorTopMax(twoStripMode, firstOfPage);
    const int oben = TrennerZeilenFuer(k_.layout.ZoomStufe()).oben;
    const std::string text = StripOverlays(k_.bearbeitungsstand, k_.StripA(), k_.StripE());
    const bool asc = k_.layout.Ascending();
    int k = 0;          // stagger level of the separator labels (two-strip mode)
    long long q = 0;    // station of the previous separator
    std::vector<Trenner> trenner;
    size_t pos = 0;
    while ((pos = text.find('[', pos)) != std::string::npos) {
        const size_t end = text.find(']', pos);
        if (end == std::string::npos) break;
        const std::string entry = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (entry.empty()) continue;
        const std::vector<long long> f = EntryNumbers(entry);
        switch (entry[0]) {
        case 'g':
            if (f.size() >= 3)
                grenzwertLinien.push_back({SaturateToInt(f[0]), SaturateToInt(f[1]), SaturateToInt(f[2])});
            break;
        case 'r':
            if (k_.raster2m && f.size() >= 4) Draw2mBars(surface, f[0], f[1], f[2], f[3], asc);
            break;
        case 'w': {
            if (f.empty()) break;
            const long long s = f[0];
            std::string links = SeparatorLabel(s - 1), rechts = SeparatorLabel(s + 1);
            int o = 500;
            if (twoStripMode) {
                if (s - q > 70) k = 0;
                if (k >= 6) k = 0;
                // A stagger level that would reach the strip above starts over.
                if (static_cast<long long>(500 + 450 * k) * oben / 500 > trennerObenMax_) k = 0;
                o = 500 + 450 * k;
            }
            q = s;
            ++k;
            if (!asc) std::swap(links, rechts);
            // At a strip's first station the section before it ends with the strip before,
            // which names it at its end; on the first strip of a page that is on the page
            // before, so this page lists it with its stations.
            long long linksVon = s;
            if (s == k_.StripA() && s != k_.layout.ErsteStation()) {
                if (firstOfPage && !links.empty()) {
                    const long long len = k_.layout.StreifenLaenge();
                    const long long vorA = asc ? s - len : s + len;
                    linksVon = vorA;
                    const std::string vor = StripOverlays(k_.bearbeitungsstand, vorA, s);
                    for (size_t p = vor.find("[g;"); p != std::string::npos; p = vor.find("[g;", p + 1)) {
                        const std::vector<long long> g = EntryNumbers(vor.substr(p + 1, vor.find(']', p) - p - 1));
                        if (g.size() >= 2 && g[0] != g[1] && (g[0] == s || g[1] == s)) linksVon = g[0] == s ? g[1] : g[0];
                    }
                } else {
                    links.clear();
                }
            }
            trenner.push_back({s, o, links, rechts, true, linksVon != s, linksVon});
            break;
        }
        default: break;
        }
    }
    // A section that ends with this strip, where the next one starts with a separator, is named
    // at this strip's end.
    {
        const long long e = k_.StripE();
        const std::string naechste = StripOverlays(k_.bearbeitungsstand, e, e + 1);
        if (naechste.find("[w;" + std::to_string(e) + "]") != std::string::npos) {
            const std::string links = asc ? SeparatorLabel(e - 1) : SeparatorLabel(e + 1);
            if (!links.empty()) trenner.push_back({e, 500, links, std::string(), false, false, e});
        }
    }
    DrawSeparators(surface, trenner);
}

void CStreifenRenderer::Draw2mBars(platform::Surface& surface, long long p, long long q, long long c,
                                   long long d, bool ascending)
{
    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kRaster2mFarbe));
    const int top = -k_.Y(-5.0), bottom = -k_.Y(25.0);
    const long long D = 20 * d;
    if (ascending) {
        for (long long v = p + D - c; v <= q; v += 40)
            surface.Rect(k_.X(std::max(v, p)), top, k_.X(std::min(v + 20, q)), bottom);
    } else {
        for (long long v = q + c - D; v >= p; v -= 40)
            surface.Rect(k_.X(std::min(v, q)), top, k_.X(std::max(v - 20, p)), bottom);
    }
}

void CStreifenRenderer::DrawSeparators(platform::Surface& surface, const std::vector<Trenner>& trenner)
{
    // Placement of the separator labels. What holds for every label:
    // - it is drawn in the font of the zoom level and never smaller: a cell of at least 245
    //   (6 pt) on paper;
    // - it stands above the strip, on its own side of its line and over its own section (between
    //   this separator and the neighbouring one, or the strip's end), below the station labels of
    //   a strip above and within the page's width;
    // - it keeps a word space from every text and crosses no separator line or cross bar;
    // - where nothing collides it stands where the rows and the stagger put it (100 beside the
    //   line); otherwise at the nearest free place further from its line, still over its section;
    // - a label that finds no place is left out only when the other label of the same section
    //   stands in this strip; otherwise it is drawn once more above the other rows of two-strip
    //   pages, or in the plot area's top band, each time over its section.
    const TrennerZeilen z = TrennerZeilenFuer(k_.layout.ZoomStufe());
    const int unten = -k_.H() - 100;
    platform::SurfaceState keep(surface);
    surface.SetPen(platform::Pen{kTrennerFarbe, 50, false});
    for (const Trenner& t : trenner) {
        if (!t.linie) continue;
        const int x = k_.X(t.s);
        const int top = std::min(t.o * z.oben / 500, trennerObenMax_);
        surface.Line(x, top, x, unten);
        surface.Line(x - 150, top, x + 150, top);
        surface.Line(x - 150, unten, x + 150, unten);
        belegung_.AddLine(x, top, x, unten, 50);
        belegung_.AddLine(x - 150, top, x + 150, top, 50);
        belegung_.AddLine(x - 150, unten, x + 150, unten, 50);
    }
    surface.SetFont(k_.Lesbar(z.schrift));
    surface.SetTextColor(kTrennerFarbe);
    const long long xmin = -1000, xmax = static_cast<long long>(k_.W()) + 900;
    const long long luft = surface.TextExtent(" ").cx + 20;
    const int hoehe = surface.GetFont().height;
    // A font raised to the smallest cell keeps the rows as far apart as its height.
    const int r = static_cast<int>(static_cast<long long>(z.abstand) * hoehe / FontOf(z.schrift).height);
    // The rows a label block may take: the stagger's first, then the other levels that stay
    // below the strip above.
    std::vector<int> reihen;
    for (int k = 0; k < 6; ++k) {
        const int t = std::min((500 + 450 * k) * z.oben / 500, trennerObenMax_);
        if (std::find(reihen.begin(), reihen.end(), t) == reihen.end()) reihen.push_back(t);
    }
    std::vector<bool> rechtsDa(trenner.size(), false);
    struct Fehlend {
        long long von, bis;
        std::string text;
    };
    std::vector<Fehlend> fehlend;
    for (size_t i = 0; i < trenner.size(); ++i) {
        const Trenner& t = trenner[i];
        const long long x = k_.X(t.s);
        const int eigeneReihe = std::min(t.o * z.oben / 500, trennerObenMax_);
        // The section's room on each side: up to the neighbouring separator.
        long long grenzeLinks = xmin, grenzeRechts = xmax;
        for (const Trenner& n : trenner) {
            const long long xn = k_.X(n.s);
            if (xn < x) grenzeLinks = std::max(grenzeLinks, xn + 100);
            if (xn > x) grenzeRechts = std::min(grenzeRechts, xn - 100);
        }
        const auto label = [&](const std::string& text, bool links, bool band) {
            std::string teile[2];
            long long breite = 0;
            for (int j = 0; j < 2; ++j) {
                teile[j] = platform::FromCp1252(FieldByChar(text, '|', j));
                if (!teile[j].empty()) breite = std::max<long long>(breite, surface.TextExtent(teile[j]).cx);
            }
            if (breite == 0) return true;
            struct Platz {
                long long left;
                int top;
                double kosten;
            };
            std::vector<Platz> plaetze;
            const auto fuerReihe = [&](int top, double zk) {
                for (int j = 0; j < 400; ++j) {
                    const long long d = 100 + 100LL * j;
                    const long long left = links ? x - d - breite : x + d;
                    if (links ? left < grenzeLinks : left + breite > grenzeRechts) break;
                    plaetze.push_back({left, top, zk + j * 0.01});
                }
            };
            fuerReihe(eigeneReihe, 0);
            double zk = 10;
            // Further rows stay below the header blocks of a printed page above the first strip
            // (they end 400 above the page origin).
            const long long zusatzMax = std::min<long long>(2 * z.oben, 350 - k_.layout.StripOffset(0).y);
            for (int top : reihen)
                if (top != eigeneReihe && top <= zusatzMax) fuerReihe(top, zk++);
            if (band) fuerReihe(-60, 100);
            std::stable_sort(plaetze.begin(), plaetze.end(),
                             [](const Platz& a, const Platz& b) { return a.kosten < b.kosten; });
            for (const Platz& p : plaetze) {
                const Flaeche f{p.left, p.top, p.left + breite, static_cast<long long>(p.top) - r - hoehe};
                if (f.left < xmin || f.right > xmax) continue;
                if (!belegung_.Frei(f, luft, 30)) continue;
                belegung_.AddText(f);
                surface.SetTextAlign(links ? HAlign::Right : HAlign::Left, VAlign::Top);
                for (int j = 0; j < 2; ++j)
                    if (!teile[j].empty())
                        surface.Text(static_cast<int>(links ? p.left + breite : p.left), p.top - j * r,
                                     teile[j]);
                return true;
            }
            return false;
        };
        const long long vorher = i > 0 ? trenner[i - 1].s : k_.StripA();
        const long long danach = i + 1 < trenner.size() ? trenner[i + 1].s : k_.StripE();
        if (t.linksListe) {
            fehlend.push_back({t.linksVon, t.s, t.links});
        } else if (!label(t.links, true, false) && !(i > 0 && rechtsDa[i - 1]) && !label(t.links, true, true) &&
                   !t.links.empty()) {
            fehlend.push_back({vorher, t.s, t.links});
        }
        rechtsDa[i] = label(t.rechts, false, false);
        // Without a label here, the next separator's left one must name the section.
        if (!rechtsDa[i] && i + 1 == trenner.size()) {
            rechtsDa[i] = label(t.rechts, false, true);
            if (!rechtsDa[i] && !t.rechts.empty()) fehlend.push_back({t.s, danach, t.rechts});
        }
    }

    // Sections too narrow for their label: listed with their stations in free room of the
    // label rows (or the plot area's top band), neighbours with the same values as one.
    std::vector<Fehlend> zusammen;
    for (const Fehlend& f : fehlend) {
        if (!zusammen.empty() && zusammen.back().text == f.text && zusammen.back().bis == f.von)
            zusammen.back().bis = f.bis;
        else
            zusammen.push_back(f);
    }
    const long long zusatzMax = std::min<long long>(2 * z.oben, 350 - k_.layout.StripOffset(0).y);
    std::vector<int> listenReihen;
    for (int top : reihen)
        if (top <= std::max<long long>(zusatzMax, reihen.front())) listenReihen.push_back(top);
    listenReihen.push_back(-60);
    surface.SetTextAlign(HAlign::Left, VAlign::Top);
    for (const Fehlend& f : zusammen) {
        const auto km = [](long long st) {
            std::string k = Sprintf("%.4f", st / 10.0 / 1000.0);
            std::replace(k.begin(), k.end(), '.', ',');
            return k;
        };
        const std::string teile[2] = {km(f.von) + "\xE2\x80\x93" + km(f.bis) + " km " +
                                          platform::FromCp1252(FieldByChar(f.text, '|', 0)),
                                      platform::FromCp1252(FieldByChar(f.text, '|', 1))};
        const long long breite = std::max<long long>(surface.TextExtent(teile[0]).cx, surface.TextExtent(teile[1]).cx);
        const long long mitte = (k_.X(f.von) + k_.X(f.bis)) / 2 - breite / 2;
        bool gesetzt = false;
        for (long long d = 0; d <= k_.W() + 2000 && !gesetzt; d += 200) {
            for (int top : listenReihen) {
                for (long long left : {mitte + d, mitte - d}) {
                    const Flaeche fl{left, top, left + breite, static_cast<long long>(top) - r - hoehe};
                    if (fl.left < xmin || fl.right > xmax || !belegung_.Frei(fl, luft, 30)) continue;
                    belegung_.AddText(fl);
                    for (int j = 0; j < 2; ++j)
                        if (!teile[j].empty()) surface.Text(static_cast<int>(left), top - j * r, teile[j]);
                    gesetzt = true;
                    break;
                }
                if (gesetzt) break;
            }
        }
        // Else the printout names it on its section list (the row under the strip stays free
        // for the marks' labels).
        if (!gesetzt) k_.ungenannt.push_back({k_.seite, f.von, f.bis, f.text});
    }
}

// ---------------------------------------------------------------------------------------------
// Excluded ranges, grid, zero line, station axis, limit lines, titles

void CStreifenRenderer::DrawExcludedRanges(platform::Surface& surface)
{
    const long long lo = k_.Lo(), hi = k_.Hi();
    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kAusschlussFarbe, platform::Hatch::BDiagonal));
    const int top = -k_.Y(-5.0 + 0.2), bottom = -k_.Y(25.0 - 0.2);
    for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : k_.bereicheOhneErkennung) {
        const long long u = std::clamp<long long>(b.von, lo, hi), w = std::clamp<long long>(b.bis, lo, hi);
        if (u == w) continue;
        surface.Rect(k_.X(u), top, k_.X(w), bottom);
    }
}

void CStreifenRenderer::DrawDeviationGrid(platform::Surface& surface)
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    const int W = k_.W();
    const bool speed = k_.SpeedShown();
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[0], vg.Dicke[0]));
    surface.SetFont(k_.Lesbar(AxisFont(k_.layout.ZoomStufe())));
    surface.SetTextAlign(HAlign::Right, VAlign::Top);
    const platform::Colour textFarbe = surface.GetTextColor();
    for (int i = 0; i <= 6; ++i) {
        const double v = -5.0 + 5 * i;
        const int y = -k_.Y(v);
        surface.Line(-k_.Scaled(100), y, W, y);
        DrawText(surface, -2 * k_.Scaled(100), y + 150, Sprintf("%.1f", v));
        const double s = 12.0 - 2 * i;
        if (speed && s < 12.0) {
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[8]));
            DrawText(surface, W + 6 * k_.Scaled(100), y + 150, Sprintf("%.1f", s));
            surface.SetTextColor(textFarbe);
        }
    }
}

void CStreifenRenderer::DrawZeroLine(platform::Surface& surface)
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[1], vg.Dicke[1]));
    const int y = -k_.Y(0.0);
    surface.Line(-k_.Scaled(100), y, k_.W(), y);
}

void CStreifenRenderer::DrawStationAxis(platform::Surface& surface)
{
    CBearbeitungsstand& stand = k_.bearbeitungsstand;
    int n = stand.Massstab();
    if (!CDiagrammLayout::MassstabUnterstuetzt(n)) {
        n = 400;
        stand.SetMassstab(400);
    }
    int t = CDiagrammLayout::TickIntervall(n);
    if (!k_.layout.Ascending()) t = -t;
    const int W = k_.W(), H = k_.H();
    const long long delta = Abs64(W / ((n / 4) / t));

    const VORGABEN& vg = stand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[0], vg.Dicke[0]));
    surface.SetFont(k_.Lesbar(AxisFont(k_.layout.ZoomStufe())));
    surface.SetTextAlign(HAlign::Left, VAlign::Top);
    DrawText(surface, -800, -H - 2 * k_.Scaled(100), "Station [km]");
    surface.SetTextAlign(HAlign::Center, VAlign::Top);
    if (delta <= 0) return;
    const double a = static_cast<double>(k_.StripA());
    for (long long i = 0; i * delta <= W; ++i) {
        const int x = static_cast<int>(i * delta);
        surface.Line(x, 0, x, -H - k_.Scaled(100));
        std::string label = Sprintf("%.4f", (a / 10.0 + static_cast<double>(i * t)) / 1000.0);
        std::replace(label.begin(), label.end(), '.', ',');
        DrawText(surface, x, -H - 2 * k_.Scaled(100) - 400, label);
    }
}

void CStreifenRenderer::DrawLimitLines(platform::Surface& surface, const std::vector<GRENZWERTLINIE>& linien)
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[2], vg.Dicke[2]));
    for (const GRENZWERTLINIE& l : linien) {
        if (l.grenzwert == 0) continue;
        const int y = -k_.Y(l.grenzwert / 10.0);
        surface.Line(k_.X(l.von), y, k_.X(l.bis), y);
    }
}

void CStreifenRenderer::DrawAxisTitles(platform::Surface& surface)
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    const int H = k_.H();
    platform::SurfaceState keep(surface);
    surface.SetFont(k_.Lesbar(Schrift::V300));
    // Reading upward, the text's foot faces the plot: anchored at its foot, the title stays clear
    // of the deviation labels to its right (and the speed title of the product line).
    surface.SetTextAlign(HAlign::Center, VAlign::Bottom);
    DrawText(surface, 380 - k_.Scaled(1100), (-H) / 2, k_.Translated("PLOTPAGE_Y_AXIS"));
    if (k_.SpeedShown()) {
        surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[8]));
        DrawText(surface, k_.W() + k_.Scaled(1000), (-H) / 2, "Geschwindigkeit [km/h]");
    }
}

// ---------------------------------------------------------------------------------------------
// Curves

void CStreifenRenderer::DrawCurves(platform::Surface& surface)
{
    const VORGABEN& vg = k_.bearbeitungsstand.vorgaben;
    const bool clamp = vg.CheckNegativ != 0;
    const long long a = k_.StripA(), e = k_.StripE();
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[3], vg.Dicke[3]));
    DrawCurve(surface, k_.messfahrt, a, e, clamp, false);
    for (int n = 0; n < 4; ++n) {
        if (!k_.vergleichsfahrten[n].IsRead()) continue;
        surface.SetPen(SolidPen(vg.Farbe[4 + n], vg.Dicke[4 + n]));
        DrawCurve(surface, k_.vergleichsfahrten[n], a, e, clamp, false);
    }
    if (k_.SpeedShown()) {
        surface.SetPen(SolidPen(vg.Farbe[8], vg.Dicke[8]));
        DrawCurve(surface, k_.messfahrt, a, e, clamp, true);
    }
}

int CStreifenRenderer::CurveY(const CAuswahl& p, std::size_t i, bool clampNegative, bool speed) const
{
    return k_.CurveY(p.Wert(i), p.RawAt(i).geschw, clampNegative, speed);
}

void CStreifenRenderer::DrawCurve(platform::Surface& surface, const CMessFahrtDaten& run, long long a, long long e,
                                  bool clampNegative, bool speed)
{
    const long long off = &run == &k_.messfahrt ? 0 : SaturateToInt(run.vergleichsOffset * 10.0);
    const CAuswahl& p = run.auswahl;
    const int n = static_cast<int>(p.size());
    const int i0 = kurven_.FirstPointAtOrBeyond(run, a, off);
    if (i0 >= n) return;
    if (speed && p.RawAt(i0).geschw < 0) return;
    const bool asc = run.IsAscending();

    // Segments are cut to the strip's height (the plot area and the 1 mm around it, where
    // points without a speed lie): values far off the scale would otherwise be stroked across
    // the page and beyond, which with a wide pen costs seconds and shows nothing. Stations that
    // jump back still show beside the strip.
    const int rand = k_.Scaled(100);
    const int kl = -k_.W(), kt = rand, kr = 2 * k_.W(), kb = -k_.H() - rand;
    const auto line = [&](int x1, int y1, int x2, int y2) {
        if (ClipSegment(x1, y1, x2, y2, kl, kt, kr, kb)) surface.Line(x1, y1, x2, y2);
    };
    // Consecutive vertical segments at one x are joined into one line: a run that stays on
    // one station for many points then costs one line instead of one per point.
    int cx = k_.X(p.Station(i0) + off), cy = -CurveY(p, i0, clampNegative, speed);
    bool senkrecht = false;   // a vertical line at cx is pending
    int sy1 = 0, sy2 = 0;     // its ends; a joined one runs from its lowest to its highest y
    bool verbunden = false;   // the pending line joins several segments
    const auto flush = [&]() {
        if (senkrecht) line(cx, sy1, cx, sy2);
        senkrecht = false;
    };
    for (int i = i0; i < n; ++i) {
        const long long st = p.Station(i) + off;
        if (asc ? st > e : st < e) break;
        const int x = k_.X(st), y = -CurveY(p, i, clampNegative, speed);
        if (x == cx && y == cy) continue;
        if (x == cx) {
            if (!senkrecht) {
                senkrecht = true;
                verbunden = false;
                sy1 = cy;
                sy2 = y;
            } else {
                if (!verbunden) {
                    const int lo = std::min(sy1, sy2), hi = std::max(sy1, sy2);
                    sy1 = lo;
                    sy2 = hi;
                    verbunden = true;
                }
                sy1 = std::min(sy1, y);
                sy2 = std::max(sy2, y);
            }
        } else {
            flush();
            line(cx, cy, x, y);
        }
        cx = x;
        cy = y;
    }
    flush();
}
