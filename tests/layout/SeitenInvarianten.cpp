/*
 * Searches the draw log of one page for layout faults and returns each as a readable message; an
 * empty result means nothing was found. The functions keep no state between calls and pick out the
 * records of the wanted page themselves. TextsOnLines and Missing take the placed extents of the
 * texts from the LayoutCheck passed in, while the others work on the raw records. TextsOnLines
 * also needs the drawing order, which Positionen recovers from the surface's operation list.
 * Heights grow upwards, so a box has its top above its bottom.
 */
#include "SeitenInvarianten.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace layout {

namespace {

constexpr double kToleranz = 5.0;
const std::string kAuslassungsZeichen = "\xE2\x80\xA6";

// One straight edge that may cross a text. A line gives one entry and a framed rectangle four,
// which share order and was, so a message names the whole frame.
struct Strecke {
    double x1, y1, x2, y2;
    std::size_t order;
    std::string was;
};

// True when the point lies within 2 units of the segment. The grown bounding box limits it
// lengthwise, because the cross product below measures the distance to the endless line.
bool AufStrecke(double px, double py, const Strecke& s)
{
    const double minX = std::min(s.x1, s.x2) - 2, maxX = std::max(s.x1, s.x2) + 2;
    const double minY = std::min(s.y1, s.y2) - 2, maxY = std::max(s.y1, s.y2) + 2;
    if (px < minX || px > maxX || py < minY || py > maxY) return false;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double laenge = std::hypot(dx, dy);
    if (laenge < 1e-9) return std::hypot(px - s.x1, py - s.y1) <= 2;
    return std::abs(dy * (px - s.x1) - dx * (py - s.y1)) / laenge <= 2;
}

// Does the segment pass through the inside of the box (the box shrunk by the tolerance)?
bool Durch(const Strecke& s, const Box& b)
{
    // A box from 1000 to 1400 is tested as 1005 to 1395, so a line along its edge is no crossing.
    const Box innen{b.left + kToleranz, b.top - kToleranz, b.right - kToleranz, b.bottom + kToleranz};
    if (innen.right <= innen.left || innen.top <= innen.bottom) return false;
    // Clip the segment to the box (Liang-Barsky).
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - innen.left, innen.right - s.x1, s.y1 - innen.bottom, innen.top - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < 1e-12) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p enters across this side and raises t0, a positive one leaves and lowers t1.
        // A line from x 0 to 2000 against 1005 to 1395 gets t0 0.5025 and t1 0.6975, so a part
        // lies inside.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

std::string Seite(int page) { return "page " + std::to_string(page) + ": "; }

// Maps an index in the record list of one kind to its place in the common drawing order. Lines and
// rectangles have separate lists, so their indices alone can't tell which was drawn first.
std::map<std::size_t, std::size_t> Positionen(const platform::RecordingSurface& s, platform::OpKind kind)
{
    std::map<std::size_t, std::size_t> pos;
    for (std::size_t i = 0; i < s.Order().size(); ++i)
        if (s.Order()[i].kind == kind) pos[s.Order()[i].index] = i;
    return pos;
}

bool Dunkel(platform::Colour c)
{
    // Red sits in the lowest byte. Grey 127 sums to 381 and is dark, grey 128 sums to 384 and is
    // not.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r + g + b < 3 * 128;
}

}  // namespace

std::vector<std::string> TextsOnLines(LayoutCheck& check, const platform::RecordingSurface& s, int page)
{
    const auto linienPos = Positionen(s, platform::OpKind::Line);
    const auto rechteckPos = Positionen(s, platform::OpKind::Rect);
    std::vector<Strecke> strecken;
    struct Flaeche {
        Box box;
        std::size_t order;
    };
    std::vector<Flaeche> dunkel;
    for (std::size_t i = 0; i < s.Lines().size(); ++i) {
        const platform::LineRecord& l = s.Lines()[i];
        if (l.page != page || l.pen.empty) continue;
        strecken.push_back({double(l.x1), double(l.y1), double(l.x2), double(l.y2), linienPos.at(i),
                            "line (" + std::to_string(l.x1) + "," + std::to_string(l.y1) + ")-(" +
                                std::to_string(l.x2) + "," + std::to_string(l.y2) + ")"});
    }
    // Lines come first in strecken and frame edges after them, so indices below this count are
    // lines; the strike-through test relies on it.
    const std::size_t anzahlLinien = strecken.size();
    for (std::size_t i = 0; i < s.Rects().size(); ++i) {
        const platform::RectRecord& r = s.Rects()[i];
        if (r.page != page) continue;
        const double l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
        const double t = std::max(r.top, r.bottom), b = std::min(r.top, r.bottom);
        // Tested before the pen, since a filled bar without an outline still darkens the text on
        // it.
        if (!r.brush.empty && r.brush.hatch == platform::Hatch::None && Dunkel(r.brush.color))
            dunkel.push_back({Box{l, t, rr, b}, rechteckPos.at(i)});
        if (r.pen.empty) continue;
        const std::string was = "frame [" + std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
                                std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
        const std::size_t o = rechteckPos.at(i);
        strecken.push_back({l, t, rr, t, o, was});
        strecken.push_back({l, b, rr, b, o, was});
        strecken.push_back({l, t, l, b, o, was});
        strecken.push_back({rr, t, rr, b, o, was});
    }
    // A line that touches nothing at either end strikes through what it crosses on purpose.
    std::vector<bool> durchstreichung(strecken.size(), false);
    // The other segments include the frame edges. One touching end is enough to keep a line an
    // ordinary one, such as a column line that starts at the frame and ends on a row line.
    for (std::size_t i = 0; i < anzahlLinien; ++i) {
        bool anfang = false, ende = false;
        for (std::size_t j = 0; j < strecken.size(); ++j) {
            if (j == i) continue;
            anfang = anfang || AufStrecke(strecken[i].x1, strecken[i].y1, strecken[j]);
            ende = ende || AufStrecke(strecken[i].x2, strecken[i].y2, strecken[j]);
        }
        durchstreichung[i] = !anfang && !ende;
    }

    std::vector<std::string> fehler;
    for (const PlacedText& p : check.Place(s, page)) {
        const platform::TextRecord& t = *p.record;
        for (std::size_t i = 0; i < strecken.size(); ++i) {
            if (durchstreichung[i] || (t.opaque && strecken[i].order < p.order)) continue;
            if (Durch(strecken[i], p.box)) {
                fehler.push_back(Seite(page) + "crossed by a " + strecken[i].was + ": " + Describe(t));
                break;
            }
        }
        for (const Flaeche& f : dunkel) {
            const double ox = std::min(f.box.right, p.box.right) - std::max(f.box.left, p.box.left);
            const double oy = std::min(f.box.top, p.box.top) - std::max(f.box.bottom, p.box.bottom);
            // Both overlaps must exceed the tolerance; a negative one means that the boxes lie
            // apart in that direction.
            if (ox > kToleranz && oy > kToleranz) {
                fehler.push_back(Seite(page) + "on a dark fill: " + Describe(t));
                break;
            }
        }
    }
    return fehler;
}

std::vector<std::string> TooSmall(const platform::RecordingSurface& s, int page, int minHoehe,
                                  const std::function<bool(const platform::TextRecord&)>& ausgenommen)
{
    std::vector<std::string> fehler;
    for (const platform::TextRecord& t : s.Texts()) {
        if (t.page != page || t.text.empty()) continue;
        // The sign of the font height doesn't matter here. A height equal to minHoehe passes, and
        // an empty ausgenommen exempts nothing.
        if (std::abs(t.font.height) < minHoehe && !(ausgenommen && ausgenommen(t)))
            fehler.push_back(Seite(page) + "smaller than " + std::to_string(minHoehe) + " (" +
                             std::to_string(t.font.height) + "): " + Describe(t));
    }
    return fehler;
}

std::vector<std::string> DrawnOffSheet(const platform::RecordingSurface& s, int page, const SeitenRechteck& blatt)
{
    std::vector<std::string> fehler;
    // The stroke reaches half its pen beyond the point: a pen of 10 gives a slack of 5 + 5 = 10
    // units around the sheet.
    auto aussen = [&](int x, int y, int pen) {
        const double rand = kToleranz + pen / 2.0;
        return x < blatt.left - rand || x > blatt.right + rand || y > blatt.top + rand || y < blatt.bottom - rand;
    };
    for (const platform::LineRecord& l : s.Lines())
        if (l.page == page && (aussen(l.x1, l.y1, l.pen.width) || aussen(l.x2, l.y2, l.pen.width)))
            fehler.push_back(Seite(page) + "line off the sheet: (" + std::to_string(l.x1) + "," +
                             std::to_string(l.y1) + ")-(" + std::to_string(l.x2) + "," + std::to_string(l.y2) + ")");
    for (const platform::RectRecord& r : s.Rects())
        if (r.page == page && (aussen(r.left, r.top, r.pen.width) || aussen(r.right, r.bottom, r.pen.width)))
            fehler.push_back(Seite(page) + "rectangle off the sheet: [" + std::to_string(r.left) + "," +
                             std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
                             std::to_string(r.bottom) + "]");
    for (const platform::PolygonRecord& p : s.Polygons()) {
        if (p.page != page) continue;
        for (const platform::Point& q : p.points)
            if (aussen(q.x, q.y, p.pen.width)) {
                fehler.push_back(Seite(page) + "polygon off the sheet at (" + std::to_string(q.x) + "," +
                                 std::to_string(q.y) + ")");
                break;
            }
    }
    return fehler;
}

std::vector<std::string> Missing(LayoutCheck& check, const platform::RecordingSurface& s, int page,
                                 const std::vector<std::string>& erwartet)
{
    std::map<std::string, int> gezeichnet;
    for (const PlacedText& p : check.Place(s, page)) {
        const platform::TextRecord& t = *p.record;
        if (t.inRect) {
            const double l = std::min(t.left, t.right), r = std::max(t.left, t.right);
            // A text reaching sideways out of its rectangle by more than the tolerance isn't
            // counted, so it turns up below as missing.
            if (p.full.left < l - kToleranz || p.full.right > r + kToleranz) continue;   // cut
        }
        ++gezeichnet[t.text];
    }
    std::map<std::string, int> verlangt;
    for (const std::string& e : erwartet) ++verlangt[e];
    std::vector<std::string> fehler;
    for (const auto& [text, anzahl] : verlangt) {
        const int da = gezeichnet.count(text) ? gezeichnet[text] : 0;
        if (da < anzahl)
            fehler.push_back(Seite(page) + "\"" + text + "\" drawn " + std::to_string(da) + " of " +
                             std::to_string(anzahl) + " times");
    }
    return fehler;
}

// Tries each text as the start of the list and takes the following texts off it piece by piece
// until nothing is left. The pieces must stand directly after each other in the log; a foreign
// text between them ends the attempt.
std::vector<std::string> ListProblems(const platform::RecordingSurface& s, int page, const std::string& liste)
{
    std::vector<std::string> texte;
    for (const platform::TextRecord& t : s.Texts())
        if (t.page == page && !t.text.empty()) texte.push_back(t.text);
    auto ohneAuslassung = [](std::string t) {
        if (t.rfind(kAuslassungsZeichen, 0) == 0) t.erase(0, kAuslassungsZeichen.size());
        if (t.size() >= kAuslassungsZeichen.size() &&
            t.compare(t.size() - kAuslassungsZeichen.size(), kAuslassungsZeichen.size(), kAuslassungsZeichen) == 0)
            t.erase(t.size() - kAuslassungsZeichen.size());
        return t;
    };
    // Without this, an empty list would yield no piece at any start and be reported as not drawn.
    if (liste.empty()) return {};
    std::string naechster;   // the best failure seen, to report
    for (std::size_t i = 0; i < texte.size(); ++i) {
        std::string rest = liste;
        std::vector<std::string> stuecke;
        for (std::size_t k = i; k < texte.size() && !rest.empty(); ++k) {
            const std::string t = ohneAuslassung(texte[k]);
            if (t.empty() || rest.compare(0, t.size(), t) != 0) break;
            stuecke.push_back(t);
            rest.erase(0, t.size());
        }
        if (stuecke.empty()) continue;
        if (!rest.empty()) {
            // The first failure is kept until an attempt with at least two pieces replaces it,
            // since a single matching text such as "4" may have nothing to do with the list.
            if (naechster.empty() || stuecke.size() > 1)
                naechster = "the list stops after \"" + liste.substr(0, liste.size() - rest.size()) + "\"";
            continue;
        }
        // "4;4.5;3.5;-" drawn as "4;4." and "5;3.5;-" is complete, yet the first piece ends in "."
        // and gives the finding. The last piece is exempt.
        for (std::size_t k = 0; k + 1 < stuecke.size(); ++k)
            if (stuecke[k].back() != ';')
                return {Seite(page) + "the list breaks other than after a \";\": \"" + stuecke[k] + "\" / \"" +
                        stuecke[k + 1] + "\""};
        return {};
    }
    return {Seite(page) + (naechster.empty() ? "the list \"" + liste + "\" is not drawn" : naechster)};
}

}  // namespace layout
