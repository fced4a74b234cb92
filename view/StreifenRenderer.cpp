#include "view/StreifenRenderer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "document/NivoraDoc.h"
#include "measurement/Util.h"
#include "platform/Text.h"
#include "view/DiagrammAnsicht.h"
#include "view/DiagrammTexte.h"
#include "view/FrameElements.h"
#include "view/TextEinpassen.h"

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
// Fonts

platform::Font CStreifenRenderer::FontOf(Schrift s)
{
    platform::Font f;
    f.face = "Arial";
    switch (s) {
    case Schrift::A300: f.height = 300; f.weight = 300; f.escapement = 1; break;
    case Schrift::A400: f.height = 400; f.weight = 300; f.escapement = 1; break;
    case Schrift::A450: f.height = 450; f.weight = 300; f.escapement = 1; break;
    case Schrift::V300: f.height = 300; f.weight = 700; f.escapement = 900; break;
    case Schrift::B250: f.height = 250; f.weight = 400; f.escapement = 0; break;
    case Schrift::B400: f.height = 400; f.weight = 400; f.escapement = 0; break;
    case Schrift::B480: f.height = 480; f.weight = 400; f.escapement = 0; break;
    case Schrift::B500: f.height = 500; f.weight = 400; f.escapement = 0; break;
    }
    return f;
}

int CStreifenRenderer::MakerLineX(const CDiagrammAnsicht& ansicht)
{
    return ansicht.W() + (ansicht.Renderer().SpeedShown() ? 1400 : 1200);
}

Schrift CStreifenRenderer::AxisFont(int stufe)
{
    if (stufe >= -2 && stufe <= 2) return Schrift::A450;
    if (stufe == 3 || stufe == 4) return Schrift::A400;
    return Schrift::A300;
}

Schrift CStreifenRenderer::LabelFont(int stufe)
{
    if (stufe >= -2 && stufe <= 1) return Schrift::B500;
    if (stufe == 2) return Schrift::B480;
    if (stufe == 3) return Schrift::B400;
    return Schrift::B250;
}

Schrift CStreifenRenderer::SeparatorFont(int stufe)
{
    return TrennerZeilenFuer(stufe).schrift;
}

// ---------------------------------------------------------------------------------------------
// The strip

void CStreifenRenderer::DrawStrip(platform::Surface& surface, long long a, int /*H*/, bool firstOfPage,
                                  bool twoStripMode)
{
    platform::SurfaceState keep(surface);
    surface.SetBackgroundOpaque(false);

    v_.EstimateExceedancePages(a);

    const long long len = v_.streifenLaenge;
    const long long e = v_.Ascending() ? a + len : a - len;
    v_.SetStrip(a, e);
    const int W = v_.W(), H = v_.H();
    const platform::Point o = surface.GetOrigin();
    v_.trefferFlaechen.AddStrip(o.x, o.y, o.x + W, o.y - H, a, e);

    if (!v_.druckAktiv) DrawPickedDistance(surface);
    std::vector<GRENZWERTLINIE> grenzwertLinien;
    DrawOverlays(surface, twoStripMode, grenzwertLinien, firstOfPage);
    DrawExcludedRanges(surface);
    DrawDeviationGrid(surface);
    DrawZeroLine(surface);
    DrawStationAxis(surface);
    DrawLimitLines(surface, grenzwertLinien);
    const bool produktZeile = firstOfPage && v_.druckAktiv;
    if (produktZeile) DrawMakerLine(surface, MakerLineX(v_), -H - 400, kMakerLineAufwaerts, v_.VersionText());
    DrawAxisTitles(surface);

    CDiagrammTexte texte(v_);
    texte.DrawRangeTexts(surface);
    texte.DrawTextBoxes(surface);
    DrawCurves(surface);
    texte.DrawExceedanceMarks(surface, produktZeile);
}

// ---------------------------------------------------------------------------------------------
// Picked distance

void CStreifenRenderer::DrawPickedDistance(platform::Surface& surface)
{
    const CFifo& klick = v_.Doc().klickStationen;
    const std::string e0 = klick.At(0), e1 = klick.At(1);
    if (e0.empty()) return;
    const long long p0 = Atoi(e0);
    const long long p1 = e1.empty() ? p0 : Atoi(e1);
    const long long m = std::min(p0, p1), n = std::max(p0, p1);
    const long long lo = v_.Lo(), hi = v_.Hi();
    if (!(v_.InStrip(m) || v_.InStrip(n) || (m <= lo && n >= hi))) return;
    const int x1 = v_.X(std::clamp(m, lo, hi));
    int x2 = v_.X(std::clamp(n, lo, hi));
    if (x1 == x2) x2 = x1 + 10;

    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kMarkierungFarbe));
    surface.Rect(x1, -v_.Y(-5.0 + 0.2), x2, -v_.Y(25.0 - 0.2));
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
    const SectionHit hit = v_.Doc().bearbeitungsstand.FindSection(static_cast<int>(s));
    if (!hit.found || !hit.auswerten) return std::string();
    return Sprintf("%s %.1fmm|%s %dcm", v_.Translated("PLOTPAGE_REQUIREMENT_SECTION_SEPARATOR").c_str(),
                   hit.grenzwert / 10.0, v_.Translated("PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR").c_str(),
                   hit.breite);
}

int CStreifenRenderer::SeparatorTopMax(bool twoStripMode, bool firstOfPage) const
{
    if (firstOfPage) return INT_MAX;
    // The strip above ends its station labels this far above our top edge; 30 of air.
    const int abstand = v_.Scaled(twoStripMode ? 6800 : 4600);
    return abstand - v_.H() - 2 * v_.Scaled(100) - 400 - FontOf(AxisFont(v_.zoomStufe)).height - 30;
}

void CStreifenRenderer::DrawOverlays(platform::Surface& surface, bool twoStripMode,
                                     std::vector<GRENZWERTLINIE>& grenzwertLinien, bool firstOfPage)
{
    trennerLabels_.clear();
    trennerObenMax_ = SeparatorTopMax(twoStripMode, firstOfPage);
    {
        // The top label of the deviation scale stands where a left label at the strip's start
        // would go.
        platform::SurfaceState keep(surface);
        surface.SetFont(FontOf(AxisFont(v_.zoomStufe)));
        const platform::Size g = surface.TextExtent("-5.0");
        const long long rechts = -2 * v_.Scaled(100), top = -v_.Y(-5.0) + 150;
        trennerLabels_.push_back({rechts - g.cx, top, rechts, top - g.cy});
    }
    const int oben = TrennerZeilenFuer(v_.zoomStufe).oben;
    const std::string text = StripOverlays(v_.Doc().bearbeitungsstand, v_.StripA(), v_.StripE());
    const bool asc = v_.Ascending();
    int k = 0;          // stagger level of the separator labels (two-strip mode)
    long long q = 0;    // station of the previous separator
    std::size_t pos = 0;
    while ((pos = text.find('[', pos)) != std::string::npos) {
        const std::size_t end = text.find(']', pos);
        if (end == std::string::npos) break;
        const std::string entry = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        const std::vector<long long> f = EntryNumbers(entry);
        if (entry.empty()) continue;
        switch (entry[0]) {
        case 'g':
            if (f.size() >= 3)
                grenzwertLinien.push_back({SaturateToInt(f[0]), SaturateToInt(f[1]), SaturateToInt(f[2])});
            break;
        case 'r':
            if (v_.raster2m && f.size() >= 4) Draw2mBars(surface, f[0], f[1], f[2], f[3], asc);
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
            DrawSeparator(surface, s, o, links, rechts);
            break;
        }
        default: break;
        }
    }
}

void CStreifenRenderer::Draw2mBars(platform::Surface& surface, long long p, long long q, long long c,
                                   long long d, bool ascending)
{
    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kRaster2mFarbe));
    const int top = -v_.Y(-5.0), bottom = -v_.Y(25.0);
    const long long D = 20 * d;
    if (ascending) {
        for (long long v = p + D - c; v <= q; v += 40)
            surface.Rect(v_.X(std::max(v, p)), top, v_.X(std::min(v + 20, q)), bottom);
    } else {
        for (long long v = q + c - D; v >= p; v -= 40)
            surface.Rect(v_.X(std::min(v, q)), top, v_.X(std::max(v - 20, p)), bottom);
    }
}

void CStreifenRenderer::DrawSeparator(platform::Surface& surface, long long s, int o, const std::string& left,
                                      const std::string& right)
{
    const TrennerZeilen z = TrennerZeilenFuer(v_.zoomStufe);
    const int x = v_.X(s);
    const int t = std::min(o * z.oben / 500, trennerObenMax_);
    const int r = z.abstand;
    const int unten = -v_.H() - 100;

    platform::SurfaceState keep(surface);
    surface.SetPen(platform::Pen{kTrennerFarbe, 50, false});
    surface.Line(x, t, x, unten);
    surface.Line(x - 150, t, x + 150, t);
    surface.Line(x - 150, unten, x + 150, unten);

    surface.SetFont(FontOf(z.schrift));
    surface.SetTextColor(kTrennerFarbe);
    // Labels stay within the page: left of the strip the sheet's edge lies 1100 away, right
    // of it the product line stands.
    const long long xmin = -1000, xmax = static_cast<long long>(v_.W()) + 900;
    const long long luft = surface.TextExtent(" ").cx + 20;
    const auto labels = [&](const std::string& label, bool links) {
        const int xt = links ? x - 100 : x + 100;
        std::string teile[2];
        long long breite = 0;
        for (int i = 0; i < 2; ++i) {
            teile[i] = platform::FromCp1252(FieldByChar(label, '|', i));
            if (!teile[i].empty()) breite = std::max<long long>(breite, surface.TextExtent(teile[i]).cx);
        }
        if (breite == 0) return;
        const long long raum = links ? xt - xmin : xmax - xt;
        const int hoehe = surface.GetFont().height;
        const LabelKasten k{links ? xt - std::min(breite, raum) : xt, t, links ? xt : xt + std::min(breite, raum),
                            static_cast<long long>(t) - r - hoehe};
        for (const LabelKasten& b : trennerLabels_)
            if (k.left < b.right + luft && b.left < k.right + luft && k.bottom < b.top && b.bottom < k.top) return;
        trennerLabels_.push_back(k);
        surface.SetTextAlign(links ? HAlign::Right : HAlign::Left, VAlign::Top);
        for (int i = 0; i < 2; ++i) {
            if (teile[i].empty()) continue;
            const int l = links ? static_cast<int>(xt - std::max<long long>(raum, 0)) : xt;
            const int rr = links ? xt : static_cast<int>(xt + std::max<long long>(raum, 0));
            PutEingepasst(surface, teile[i], l, rr, t - i * r, t - i * r, t - i * r,
                          links ? HAlign::Right : HAlign::Left, false);
        }
    };
    labels(left, true);
    labels(right, false);
}

// ---------------------------------------------------------------------------------------------
// Excluded ranges, grid, zero line, station axis, limit lines, titles

void CStreifenRenderer::DrawExcludedRanges(platform::Surface& surface)
{
    const long long lo = v_.Lo(), hi = v_.Hi();
    platform::SurfaceState keep(surface);
    surface.SetPen(NoPen());
    surface.SetBrush(Fill(kAusschlussFarbe, platform::Hatch::BDiagonal));
    const int top = -v_.Y(-5.0 + 0.2), bottom = -v_.Y(25.0 - 0.2);
    for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : v_.Doc().bereicheOhneErkennung) {
        const long long u = std::clamp<long long>(b.von, lo, hi), w = std::clamp<long long>(b.bis, lo, hi);
        if (u == w) continue;
        surface.Rect(v_.X(u), top, v_.X(w), bottom);
    }
}

void CStreifenRenderer::DrawDeviationGrid(platform::Surface& surface)
{
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    const int W = v_.W();
    const bool speed = SpeedShown();
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[0], vg.Dicke[0]));
    surface.SetFont(FontOf(AxisFont(v_.zoomStufe)));
    surface.SetTextAlign(HAlign::Right, VAlign::Top);
    const platform::Colour textFarbe = surface.GetTextColor();
    for (int i = 0; i <= 6; ++i) {
        const double v = -5.0 + 5 * i;
        const int y = -v_.Y(v);
        surface.Line(-v_.Scaled(100), y, W, y);
        DrawText(surface, -2 * v_.Scaled(100), y + 150, Sprintf("%.1f", v));
        const double s = 12.0 - 2 * i;
        if (speed && s < 12.0) {
            surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[8]));
            DrawText(surface, W + 6 * v_.Scaled(100), y + 150, Sprintf("%.1f", s));
            surface.SetTextColor(textFarbe);
        }
    }
}

void CStreifenRenderer::DrawZeroLine(platform::Surface& surface)
{
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[1], vg.Dicke[1]));
    const int y = -v_.Y(0.0);
    surface.Line(-v_.Scaled(100), y, v_.W(), y);
}

void CStreifenRenderer::DrawStationAxis(platform::Surface& surface)
{
    CBearbeitungsstand& stand = v_.Doc().bearbeitungsstand;
    int n = stand.Massstab();
    if (!CDiagrammAnsicht::MassstabUnterstuetzt(n)) {
        n = 400;
        stand.SetMassstab(400);
    }
    int t = CDiagrammAnsicht::TickIntervall(n);
    if (!v_.Ascending()) t = -t;
    const int W = v_.W(), H = v_.H();
    const long long delta = Abs64(W / ((n / 4) / t));

    const VORGABEN& vg = stand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[0], vg.Dicke[0]));
    surface.SetFont(FontOf(AxisFont(v_.zoomStufe)));
    surface.SetTextAlign(HAlign::Left, VAlign::Top);
    DrawText(surface, -800, -H - 2 * v_.Scaled(100), "Station [km]");
    surface.SetTextAlign(HAlign::Center, VAlign::Top);
    if (delta <= 0) return;
    const double a = static_cast<double>(v_.StripA());
    for (long long i = 0; i * delta <= W; ++i) {
        const int x = static_cast<int>(i * delta);
        surface.Line(x, 0, x, -H - v_.Scaled(100));
        std::string label = Sprintf("%.4f", (a / 10.0 + static_cast<double>(i * t)) / 1000.0);
        std::replace(label.begin(), label.end(), '.', ',');
        DrawText(surface, x, -H - 2 * v_.Scaled(100) - 400, label);
    }
}

void CStreifenRenderer::DrawLimitLines(platform::Surface& surface, const std::vector<GRENZWERTLINIE>& linien)
{
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[2], vg.Dicke[2]));
    for (const GRENZWERTLINIE& l : linien) {
        if (l.grenzwert == 0) continue;
        const int y = -v_.Y(l.grenzwert / 10.0);
        surface.Line(v_.X(l.von), y, v_.X(l.bis), y);
    }
}

void CStreifenRenderer::DrawAxisTitles(platform::Surface& surface)
{
    const VORGABEN& vg = v_.Doc().bearbeitungsstand.vorgaben;
    const int H = v_.H();
    platform::SurfaceState keep(surface);
    surface.SetFont(FontOf(Schrift::V300));
    // Reading upward, the text's foot faces the plot: anchored at its foot, the title stays clear
    // of the deviation labels to its right (and the speed title of the product line).
    surface.SetTextAlign(HAlign::Center, VAlign::Bottom);
    DrawText(surface, 380 - v_.Scaled(1100), (-H) / 2, v_.Translated("PLOTPAGE_Y_AXIS"));
    if (SpeedShown()) {
        surface.SetTextColor(static_cast<platform::Colour>(vg.Farbe[8]));
        DrawText(surface, v_.W() + v_.Scaled(1000), (-H) / 2, "Geschwindigkeit [km/h]");
    }
}

// ---------------------------------------------------------------------------------------------
// Curves

bool CStreifenRenderer::SpeedShown() const
{
    return v_.Doc().messfahrt.HasSpeed() && v_.Doc().bearbeitungsstand.vorgaben.DisplaySpeed != 0;
}

void CStreifenRenderer::DrawCurves(platform::Surface& surface)
{
    CNivoraDoc& doc = v_.Doc();
    const VORGABEN& vg = doc.bearbeitungsstand.vorgaben;
    const bool clamp = vg.CheckNegativ != 0;
    const long long a = v_.StripA(), e = v_.StripE();
    platform::SurfaceState keep(surface);
    surface.SetPen(SolidPen(vg.Farbe[3], vg.Dicke[3]));
    DrawCurve(surface, doc.messfahrt, a, e, clamp, false);
    for (int n = 0; n < 4; ++n) {
        if (!doc.vergleichsfahrten[n].IsRead()) continue;
        surface.SetPen(SolidPen(vg.Farbe[4 + n], vg.Dicke[4 + n]));
        DrawCurve(surface, doc.vergleichsfahrten[n], a, e, clamp, false);
    }
    if (SpeedShown()) {
        surface.SetPen(SolidPen(vg.Farbe[8], vg.Dicke[8]));
        DrawCurve(surface, doc.messfahrt, a, e, clamp, true);
    }
}

int CStreifenRenderer::CurveY(const CAuswahl& p, std::size_t i, bool clampNegative, bool speed) const
{
    if (speed) {
        double s = p.RawAt(i).geschw;
        int unter = 0;
        if (s < v_.vAchse.max) {
            s = 0.0;
            unter = 50;
        }
        return CDiagrammAnsicht::Clip(static_cast<long long>(v_.vAchse.ToCoord(s)) + unter);
    }
    int w = p.Wert(i);
    if (clampNegative && w < 0) w = 0;
    return v_.Y(w / 10.0);
}

const CStreifenRenderer::KurvenIndex& CStreifenRenderer::IndexFor(const CMessFahrtDaten& run)
{
    const CAuswahl& p = run.auswahl;
    const std::size_t n = p.size();
    const bool asc = run.IsAscending();
    const int erste = n ? p.Station(0) : 0, mitte = n ? p.Station(n / 2) : 0, letzte = n ? p.Station(n - 1) : 0;
    for (KurvenIndex& k : indizes_) {
        if (k.lauf != &run) continue;
        if (k.daten == p.Raw().data() && k.anzahl == n && k.aufsteigend == asc && k.erste == erste && k.mitte == mitte &&
            k.letzte == letzte)
            return k;
        k = KurvenIndex{};
        k.lauf = &run;
        return BuildIndex(k, run);
    }
    indizes_.push_back(KurvenIndex{});
    indizes_.back().lauf = &run;
    return BuildIndex(indizes_.back(), run);
}

const CStreifenRenderer::KurvenIndex& CStreifenRenderer::BuildIndex(KurvenIndex& k, const CMessFahrtDaten& run)
{
    const CAuswahl& p = run.auswahl;
    const std::size_t n = p.size();
    k.daten = p.Raw().data();
    k.anzahl = n;
    k.aufsteigend = run.IsAscending();
    k.erste = n ? p.Station(0) : 0;
    k.mitte = n ? p.Station(n / 2) : 0;
    k.letzte = n ? p.Station(n - 1) : 0;
    k.monoton = true;
    for (std::size_t i = 1; i < n && k.monoton; ++i)
        k.monoton = k.aufsteigend ? p.Station(i - 1) <= p.Station(i) : p.Station(i - 1) >= p.Station(i);
    k.extrem.clear();
    if (!k.monoton) {
        // The running extreme is monotone, and the first point that reaches a is the first
        // index where the running extreme reaches it.
        k.extrem.resize(n);
        int m = p.Station(0);
        for (std::size_t i = 0; i < n; ++i) {
            m = k.aufsteigend ? std::max(m, p.Station(i)) : std::min(m, p.Station(i));
            k.extrem[i] = m;
        }
    }
    return k;
}

int CStreifenRenderer::FirstPointAtOrBeyond(const CMessFahrtDaten& run, long long a, long long off)
{
    const KurvenIndex& k = IndexFor(run);
    const CAuswahl& p = run.auswahl;
    const long long ziel = a - off;
    std::size_t lo = 0, hi = p.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const long long s = k.monoton ? p.Station(mid) : k.extrem[mid];
        const bool erreicht = k.aufsteigend ? s >= ziel : s <= ziel;
        if (erreicht)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<int>(lo);
}

void CStreifenRenderer::DrawCurve(platform::Surface& surface, const CMessFahrtDaten& run, long long a, long long e,
                                  bool clampNegative, bool speed)
{
    const long long off = &run == &v_.Doc().messfahrt ? 0 : SaturateToInt(run.vergleichsOffset * 10.0);
    const CAuswahl& p = run.auswahl;
    const int n = static_cast<int>(p.size());
    const int i0 = FirstPointAtOrBeyond(run, a, off);
    if (i0 >= n) return;
    if (speed && p.RawAt(i0).geschw < 0) return;
    const bool asc = run.IsAscending();

    // Segments are cut to the strip's height (the plot area and the 1 mm around it, where
    // points without a speed lie): values far off the scale would otherwise be stroked across
    // the page and beyond, which with a wide pen costs seconds and shows nothing. Stations that
    // jump back still show beside the strip.
    const int rand = v_.Scaled(100);
    const int kl = -v_.W(), kt = rand, kr = 2 * v_.W(), kb = -v_.H() - rand;
    const auto line = [&](int x1, int y1, int x2, int y2) {
        if (ClipSegment(x1, y1, x2, y2, kl, kt, kr, kb)) surface.Line(x1, y1, x2, y2);
    };
    // Consecutive vertical segments at one x are joined into one line: a run that stays on
    // one station for many points then costs one line instead of one per point.
    int cx = v_.X(p.Station(i0) + off), cy = -CurveY(p, i0, clampNegative, speed);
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
        const int x = v_.X(st), y = -CurveY(p, i, clampNegative, speed);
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
