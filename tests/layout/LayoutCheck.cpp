/*
 * Turns the texts of a recorded page into boxes, using the real font metrics, and reports in
 * readable lines each text that leaves the sheet, is cut at its rectangle, collides with another
 * or is painted over. CheckAll runs Check for each recorded page; Check gets its boxes from Place,
 * which has CellOf work out the cell of each text. Heights grow upwards here, so a box's top is
 * the larger number. The boxes point into the recording, which must outlive them.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace layout {

namespace {

constexpr double kToleranz = 5.0;          // 0.05 mm: rounding, and less than any device shows
constexpr double kZellenAnteil = 0.15;     // share of a cell that stacked lines may share
// The colour by which Deliberate recognises the lines of a separator label; it has to match what
// the pages draw.
constexpr platform::Colour kTrenner = platform::Rgb(255, 0, 255);
const std::string kMakron = "\xC2\xAF";

// The shared length when positive, the gap when negative: 0..10 against 12..20 gives -2. The word
// space test in Check relies on the negative values.
double Overlap(double a1, double a2, double b1, double b2)
{
    return std::min(a2, b2) - std::max(a1, b1);
}

double OverlapX(const Box& a, const Box& b) { return Overlap(a.left, a.right, b.left, b.right); }
double OverlapY(const Box& a, const Box& b) { return Overlap(a.bottom, a.top, b.bottom, b.top); }

// Boxes without a common area collapse to zero width or height instead of turning inside out;
// Check skips such boxes when it compares pairs.
Box Intersect(const Box& a, const Box& b)
{
    Box r{std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.top < r.bottom) r.top = r.bottom;
    return r;
}

std::string Fmt(const Box& b)
{
    std::ostringstream o;
    o << "[" << std::lround(b.left) << "," << std::lround(b.top) << " - " << std::lround(b.right) << ","
      << std::lround(b.bottom) << "]";
    return o.str();
}

// Tests each exception in both orders or symmetrically, so it does not matter which text was drawn
// first. For separator lines the distance must stay below the smaller font height: 200 apart in a
// 250 font is accepted, 250 apart is not.
bool Deliberate(const PlacedText& a, const PlacedText& b)
{
    const platform::TextRecord& ta = *a.record;
    const platform::TextRecord& tb = *b.record;
    // The macron over the "v" of a label.
    if ((ta.text == kMakron && tb.text.find('v') != std::string::npos) ||
        (tb.text == kMakron && ta.text.find('v') != std::string::npos))
        return true;
    // The two lines of one separator label.
    if (ta.color == kTrenner && tb.color == kTrenner && !ta.inRect && !tb.inRect && ta.x == tb.x &&
        ta.halign == tb.halign && std::abs(ta.y - tb.y) < std::min(ta.font.height, tb.font.height))
        return true;
    return false;
}

}  // namespace

// KopfblockLayoutTest searches the findings for this exact string to pick out those of the frame,
// so Check must go on building its messages with it. Texts of more than 60 bytes are shortened.
std::string Describe(const platform::TextRecord& t)
{
    std::string s = "\"" + (t.text.size() > 60 ? t.text.substr(0, 60) + "..." : t.text) + "\"";
    if (t.inRect)
        s += " in [" + std::to_string(t.left) + "," + std::to_string(t.top) + " - " + std::to_string(t.right) + "," +
             std::to_string(t.bottom) + "]";
    else
        s += " at (" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
    return s;
}

// Lays the cell out along the text's own axes, u in reading direction and d downwards, then
// rotates its corners about the reference point and returns the upright rectangle around them.
Box LayoutCheck::CellOf(const platform::TextRecord& t, double x, double y, platform::HAlign h, platform::VAlign v,
                        bool& horizontal)
{
    const platform::Size size = metrics_.Measure(t.font, t.text);
    const double w = size.cx, cell = size.cy;
    const double ascent = metrics_.Ascent(t.font), descent = cell - ascent;
    double dx = 0;
    if (h == platform::HAlign::Center) dx = -w / 2;
    else if (h == platform::HAlign::Right) dx = -w;
    // With an ascent of 200 and a descent of 50, Top gives 200 and the cell spans d from 0 to 250,
    // Bottom gives -50 and spans -250 to 0, Center gives 75 and spans -125 to 125. Any other
    // alignment leaves the reference point on the baseline.
    double baseline = 0;   // below the reference point, along the text's "down"
    if (v == platform::VAlign::Top) baseline = ascent;
    else if (v == platform::VAlign::Bottom) baseline = -descent;
    else if (v == platform::VAlign::Center) baseline = (ascent - descent) / 2;

    // The angle the text is drawn at, counter-clockwise.
    const double grad = -platform::qt::QtSurface::DrawnAngle(t.font.escapement);
    const double rad = grad * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // Upside-down text at 180 degrees counts as horizontal too.
    horizontal = std::fmod(std::abs(grad), 180.0) < 1e-9;
    // Starts inverted so that the first corner sets all four sides.
    Box b{1e300, -1e300, -1e300, 1e300};
    for (double u : {dx, dx + w}) {
        for (double d : {baseline - ascent, baseline + descent}) {
            // Reading direction (c, s); "down" of the text (s, -c).
            const double px = x + u * c + d * s;
            // At 90 degrees c is 0 and s is 1: the text runs up the page and its lower side faces
            // right.
            const double py = y + u * s - d * c;
            b.left = std::min(b.left, px);
            b.right = std::max(b.right, px);
            b.top = std::max(b.top, py);
            b.bottom = std::min(b.bottom, py);
        }
    }
    return b;
}

std::vector<PlacedText> LayoutCheck::Place(const platform::RecordingSurface& s, int page)
{
    // Order() lists the operations of every kind, each with an index into the list of its kind.
    // This inverts it for texts, over the whole recording because those indexes are not per page.
    std::vector<std::size_t> position(s.Texts().size(), 0);
    for (std::size_t i = 0; i < s.Order().size(); ++i)
        if (s.Order()[i].kind == platform::OpKind::Text) position[s.Order()[i].index] = i;

    std::vector<PlacedText> out;
    for (std::size_t i = 0; i < s.Texts().size(); ++i) {
        const platform::TextRecord& t = s.Texts()[i];
        if (t.page != page || t.text.empty()) continue;
        PlacedText p;
        p.record = &t;
        p.order = position[i];
        if (t.inRect) {
            // The alignment decides which edge or middle of the rectangle is the reference point:
            // centred between 1000 and 2000 it is 1500.
            const double x = t.halign == platform::HAlign::Left    ? t.left
                             : t.halign == platform::HAlign::Right ? t.right
                                                                   : (t.left + t.right) / 2.0;
            const double y = t.valign == platform::VAlign::Top      ? t.top
                             : t.valign == platform::VAlign::Center ? (t.top + t.bottom) / 2.0
                                                                    : t.bottom;
            p.full = CellOf(t, x, y, t.halign, t.valign, p.horizontal);
            // The corners of a rectangle may be given in either order, so they are sorted first.
            // The uncut cell stays in full, since Check needs it to notice a cut.
            p.box = Intersect(p.full, Box{double(std::min(t.left, t.right)), double(std::max(t.top, t.bottom)),
                                          double(std::max(t.left, t.right)), double(std::min(t.top, t.bottom))});
        } else {
            p.full = CellOf(t, t.x, t.y, t.halign, t.valign, p.horizontal);
            p.box = p.full;
        }
        p.space = metrics_.Measure(t.font, " ").cx;
        out.push_back(p);
    }
    return out;
}

std::vector<std::string> LayoutCheck::Check(const platform::RecordingSurface& s, int page, const SeitenRechteck& sheet)
{
    std::vector<std::string> fehler;
    const std::string seite = "page " + std::to_string(page) + ": ";
    const std::vector<PlacedText> texte = Place(s, page);
    const Box blatt{double(sheet.left), double(sheet.top), double(sheet.right), double(sheet.bottom)};

    for (const PlacedText& p : texte) {
        const platform::TextRecord& t = *p.record;
        const Box& b = p.box;
        if (b.left < blatt.left - kToleranz || b.right > blatt.right + kToleranz || b.top > blatt.top + kToleranz ||
            b.bottom < blatt.bottom - kToleranz)
            fehler.push_back(seite + "off the printable rectangle: " + Describe(t) + " " + Fmt(b));
        if (t.inRect) {
            // The visible box can't reveal a cut because it ends at the rectangle; only the full
            // cell shows that the text was wider.
            const double l = std::min(t.left, t.right), r = std::max(t.left, t.right);
            if (p.full.left < l - kToleranz || p.full.right > r + kToleranz)
                fehler.push_back(seite + "cut at its rectangle (" + std::to_string(std::lround(p.full.Width())) +
                                 " wide): " + Describe(t));
        }
    }

    for (std::size_t i = 0; i < texte.size(); ++i) {
        for (std::size_t j = i + 1; j < texte.size(); ++j) {
            const PlacedText& a = texte[i];
            const PlacedText& b = texte[j];
            const double ox = OverlapX(a.box, b.box), oy = OverlapY(a.box, b.box);
            const double kleiner = std::min(a.box.Height(), b.box.Height());
            // A text cut down to nothing has no visible part to collide with.
            if (kleiner <= 0 || a.box.Width() <= 0 || b.box.Width() <= 0) continue;
            // Two cells 300 high may share up to 45 in height before this counts as an overlap.
            if (ox > kToleranz && oy > kZellenAnteil * std::min(a.full.Height(), b.full.Height())) {
                if (!Deliberate(a, b))
                    fehler.push_back(seite + "overlap: " + Describe(*a.record) + " " + Fmt(a.box) + " and " +
                                     Describe(*b.record) + " " + Fmt(b.box));
                // A pair that overlaps is done here, so it yields at most one finding.
                continue;
            }
            // On one line: at least a word space between them.
            const double wort = std::min(a.space, b.space);
            // A negative ox is the gap. With a word space of 70, a gap of 64 is reported and one
            // of 65 is not. The texts count as one line when they share more than half of the
            // lower box's height.
            if (a.horizontal && b.horizontal && oy > 0.5 * kleiner && ox > -wort + kToleranz && !Deliberate(a, b))
                fehler.push_back(seite + "closer than a word space: " + Describe(*a.record) + " " + Fmt(a.box) +
                                 " and " + Describe(*b.record) + " " + Fmt(b.box));
        }
    }

    // Fills drawn after a text cover it.
    for (const PlacedText& p : texte) {
        const double hoehe = p.full.Height();
        auto covers = [&](const Box& f) {
            return OverlapX(p.box, f) > kToleranz && OverlapY(p.box, f) > kZellenAnteil * hoehe;
        };
        // Only what is drawn after the text can hide it; fills before it are its background. The
        // order spans all pages, hence the page test on each shape.
        for (std::size_t k = p.order + 1; k < s.Order().size(); ++k) {
            const platform::OpRef& op = s.Order()[k];
            if (op.kind == platform::OpKind::Rect) {
                const platform::RectRecord& r = s.Rects()[op.index];
                // A shape with an empty brush is only an outline and hides nothing.
                if (r.page != page || r.brush.empty) continue;
                const Box f{double(std::min(r.left, r.right)), double(std::max(r.top, r.bottom)),
                            double(std::max(r.left, r.right)), double(std::min(r.top, r.bottom))};
                if (covers(f))
                    fehler.push_back(seite + "covered by a fill " + Fmt(f) + ": " + Describe(*p.record));
            } else if (op.kind == platform::OpKind::Polygon) {
                const platform::PolygonRecord& r = s.Polygons()[op.index];
                if (r.page != page || r.brush.empty || r.points.empty()) continue;
                // A polygon is judged by the rectangle around its points, not by its exact
                // outline.
                Box f{1e300, -1e300, -1e300, 1e300};
                for (const platform::Point& q : r.points) {
                    f.left = std::min(f.left, double(q.x));
                    f.right = std::max(f.right, double(q.x));
                    f.top = std::max(f.top, double(q.y));
                    f.bottom = std::min(f.bottom, double(q.y));
                }
                if (covers(f))
                    fehler.push_back(seite + "covered by a filled polygon " + Fmt(f) + ": " + Describe(*p.record));
            }
        }
    }
    return fehler;
}

std::vector<std::string> LayoutCheck::CheckAll(const platform::RecordingSurface& s, const SeitenRechteck& sheet)
{
    std::vector<std::string> alle;
    for (int page : s.Pages()) {
        std::vector<std::string> f = Check(s, page, sheet);
        alle.insert(alle.end(), f.begin(), f.end());
    }
    return alle;
}

}  // namespace layout
