/*
 * Works out where the strips of a diagram lie on the printed sheet and checks a recorded printout
 * against the document. PrintedStrips lays the pages out and returns one StripGeometry for each
 * drawn strip; CheckStrips takes these together with the draw log and looks at separators, mark
 * labels, their leaders and the section names. What a line or text stands for is read back from
 * its colour and wording, so a change to either in the drawing code has to be followed here.
 * Stations are whole decimetres, paper heights grow upwards, and faults come back as messages,
 * none meaning that nothing was found.
 */
#include "StripCheck.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "base/Util.h"
#include "base/Text.h"
#include "view/DiagrammAnsicht.h"
#include "view/PlotPageFrame.h"
#include "view/StreifenRenderer.h"

namespace layout {

namespace {

constexpr double kTol = 5.0;
// Separator lines are recognised in the log by this pen colour alone, so another line drawn in it
// would be checked as one too.
constexpr platform::Colour kTrenner = platform::Rgb(255, 0, 255);
constexpr platform::Colour kGrau = platform::Rgb(127, 127, 127);
const std::string kStrich = "\xE2\x80\x93";   // en dash of a group label "5–16"

std::string Fmt(const Box& b)
{
    std::ostringstream o;
    o << "[" << std::lround(b.left) << "," << std::lround(b.top) << " - " << std::lround(b.right) << ","
      << std::lround(b.bottom) << "]";
    return o.str();
}

// The numbers a mark label names: "7", "(7", "7: Riss", "(7: Riss)", or a group "5–16".
// Empty when the text is no mark label.
std::vector<int> LabelNumbers(const std::string& t);

// A line of the list of a group's marks: "7: 0,1234 km Riss"; the number and the station (dm),
// or number 0.
std::pair<int, long long> ListEntry(const std::string& t)
{
    size_t i = t.size() > 0 && t[0] == '(' ? 1 : 0;
    int n = 0;
    // At most nine digits are read, so n can't overflow an int.
    const size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 9) n = n * 10 + (t[i++] - '0');
    if (i == start || t.compare(i, 2, ": ") != 0) return {0, 0};
    i += 2;
    const size_t km = t.find(" km", i);
    if (km == std::string::npos) return {0, 0};
    std::string zahl = t.substr(i, km - i);
    const size_t komma = zahl.find(',');
    // The comma and four decimals make 5 characters. With four decimals of a kilometre, the digits
    // without the comma are the station in dm: "0,1234" becomes 1234.
    if (komma == std::string::npos || zahl.size() - komma != 5) return {0, 0};
    zahl.erase(komma, 1);
    for (char c : zahl)
        if (c < '0' || c > '9') return {0, 0};
    return {n, std::stoll(zahl)};
}

std::vector<int> LabelNumbers(const std::string& t)
{
    // A list line such as "7: 0,1234 km Riss" would otherwise pass as a label of mark 7, because a
    // colon follows its number.
    if (ListEntry(t).first != 0) return {};
    size_t i = 0;
    if (i < t.size() && t[i] == '(') ++i;
    const auto zahl = [&](int& n) {
        const size_t start = i;
        n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 9) n = n * 10 + (t[i++] - '0');
        return i > start;
    };
    int von = 0;
    if (!zahl(von)) return {};
    if (t.compare(i, kStrich.size(), kStrich) == 0) {
        i += kStrich.size();
        int bis = 0;
        // Bounds the group, so that an odd text can't fill a huge vector. "5–16" gives the twelve
        // numbers 5 to 16.
        if (!zahl(bis) || bis < von || bis - von > 10000) return {};
        if (i != t.size() && t[i] != ')') return {};
        std::vector<int> r;
        for (int n = von; n <= bis; ++n) r.push_back(n);
        return r;
    }
    // What follows the number decides: "7: Riss" and "7)" are labels, "7,5" and "7 km" are not.
    if (i == t.size() || t[i] == ':' || t[i] == ')') return {von};
    return {};
}

// A line taken from the log. A slanted one is neither vertical nor horizontal, and InsideLength
// gives 0 for it.
struct Segment {
    double x1, y1, x2, y2, width;
    bool Vertical() const { return std::abs(x1 - x2) < 1.0; }
    bool Horizontal() const { return std::abs(y1 - y2) < 1.0; }
};

// Length of the part of a segment (grown by half its pen width) inside the glyphs of a text
// cell: the empty top of the cell may touch a line (a separator's cross bar beside its label).
double InsideLength(const Segment& s, const Box& b, bool zelle = true)
{
    const double h = s.width / 2;
    // With zelle set, 15 % is taken off the top and 5 % off the bottom: a cell from 1000 to 1400
    // is tested from 1020 to 1340.
    const Box g = zelle ? Box{b.left, b.top - 0.15 * b.Height(), b.right, b.bottom + 0.05 * b.Height()} : b;
    if (s.Vertical()) {
        // The stroke must reach more than kTol into the box sideways. The overlap returned next is
        // negative when line and box lie apart lengthwise, so callers compare it with a positive
        // limit.
        if (s.x1 + h <= g.left + kTol || s.x1 - h >= g.right - kTol) return 0;
        return std::min(std::max(s.y1, s.y2), g.top) - std::max(std::min(s.y1, s.y2), g.bottom);
    }
    if (s.Horizontal()) {
        if (s.y1 + h <= g.bottom + kTol || s.y1 - h >= g.top - kTol) return 0;
        return std::min(std::max(s.x1, s.x2), g.right) - std::max(std::min(s.x1, s.x2), g.left);
    }
    return 0;
}

// The product line of the frame beside the first strip (its own size, drawn by the frame).
bool ProductLine(const platform::TextRecord& t)
{
    return t.font.face == "Courier New" && t.font.escapement != 0;
}

// "[g;1;2;3][w;5]" as "g;1;2;3", "w;5".
std::vector<std::string> Entries(const std::string& t)
{
    std::vector<std::string> out;
    size_t p = 0;
    while ((p = t.find('[', p)) != std::string::npos) {
        const size_t q = t.find(']', p);
        if (q == std::string::npos) break;
        out.push_back(t.substr(p + 1, q - p - 1));
        p = q + 1;
    }
    return out;
}

}  // namespace

// Scales the view's x of the station and moves it to the strip's place on paper. CheckStrips sets
// the strip on the same view before it calls this.
double StripGeometry::X(const CDiagrammAnsicht& v, long long station) const
{
    return ox + f * v.Kontext().X(station);
}

// Builds a view of its own, fits the page to the sheet and notes the paper position of each drawn
// strip, sorted by page and then by slot. The number of strips per page is set before
// ComputePages, whose pages the loop below walks through.
std::vector<StripGeometry> PrintedStrips(CNivoraDoc& doc, const AnwendungsKontext& kontext, int streifenProSeite,
                                         const SeitenRechteck& sheet, platform::Surface* messung)
{
    CDiagrammAnsicht v(doc, &kontext);
    v.Layout().SetStreifenProSeite(streifenProSeite);
    v.ComputePages();
    v.Layout().SetZoomForPrint();
    v.Kontext().druckAktiv = true;
    platform::RecordingSurface ersatz;
    const CPlotPageFrame::Einpassung ein =
        CPlotPageFrame(messung ? *messung : ersatz, doc, kontext).FitText(sheet, v);
    const SeitenRechteck& seite = ein.seite;
    const double f = ein.Faktor();
    // A point of the page as laid out, on paper.
    const auto papier = [&](platform::Point p) {
        // A resized page is scaled about the sheet's lower left corner. At 100 percent the point
        // stays as it is; the formula would add the corner's offset even with a factor of 1.
        if (ein.prozent == 100) return p;
        return platform::Point{sheet.left + static_cast<int>(std::lround(p.x * f)),
                               sheet.bottom + static_cast<int>(std::lround(p.y * f))};
    };
    const platform::Point o = v.PaperPageOrigin(seite.left, seite.top, seite.right, seite.bottom);
    std::vector<StripGeometry> out;
    for (int p = 1; p <= v.Layout().SeitenAnzahl(); ++p) {
        for (int k = 0; k < 3; ++k) {
            if (!v.Layout().StripDrawn(p, k)) continue;
            StripGeometry g;
            g.page = p;
            g.index = k;
            g.a = v.Layout().StripStart(p, k);
            // With descending stations e lies below a: start 1000 and length 200 end at 800. Code
            // that tests a station against the two must therefore take their min and max.
            g.e = v.Layout().Ascending() ? g.a + v.Layout().StreifenLaenge() : g.a - v.Layout().StreifenLaenge();
            const platform::Point so = v.Layout().StripOffset(k);
            // This p hides the page number from here on, so g.page has to be set above.
            const platform::Point p = papier({o.x + so.x, o.y + so.y});
            g.ox = p.x;
            g.oy = p.y;
            g.f = f;
            g.W = static_cast<int>(std::lround(v.Layout().W() * f));
            g.H = static_cast<int>(std::lround(v.Layout().H() * f));
            out.push_back(g);
        }
    }
    return out;
}

// Reads the section list first, because the checks of each strip look names up in it. Then it goes
// page by page, first over things that concern the whole page and then strip by strip. Names
// wanted by "g" entries are gathered on the way and compared at the end.
std::vector<std::string> CheckStrips(LayoutCheck& check, const platform::RecordingSurface& s, CNivoraDoc& doc,
                                     const AnwendungsKontext& kontext, const std::vector<StripGeometry>& strips)
{
    std::vector<std::string> fehler;
    CDiagrammAnsicht v(doc, &kontext);
    v.Layout().SetZoomForPrint();
    const VORGABEN& vg = doc.bearbeitungsstand.vorgaben;
    const platform::Colour markFarbe = static_cast<platform::Colour>(vg.Farbe[2]);
    UeberschreitungsVerwaltung& marks = doc.ueberschreitungen;

    // The section list after the diagram pages: "Seite 1: 0,0000–0,0200 km GW 4.0mm FSB 300cm".
    struct Listeneintrag {
        int seite;
        long long lo, hi;
        std::string text;
    };
    std::vector<Listeneintrag> liste;
    {
        // Pages with strips are left out, so a text there that happens to begin with "Seite "
        // isn't read as a list entry.
        std::set<int> streifenSeiten;
        for (const StripGeometry& g : strips) streifenSeiten.insert(g.page);
        // "0,0200" becomes 200. LLONG_MIN marks a text that is no number, and its line is skipped.
        const auto dm = [](const std::string& km) {
            std::string z = km;
            z.erase(std::remove(z.begin(), z.end(), ','), z.end());
            return z.empty() || z.find_first_not_of("-0123456789") != std::string::npos ? LLONG_MIN : std::stoll(z);
        };
        for (const platform::TextRecord& t : s.Texts()) {
            if (streifenSeiten.count(t.page) || t.text.rfind("Seite ", 0) != 0) continue;
            const size_t doppel = t.text.find(": "), strich = t.text.find(kStrich), km = t.text.find(" km ");
            if (doppel == std::string::npos || strich == std::string::npos || km == std::string::npos) continue;
            const long long a = dm(t.text.substr(doppel + 2, strich - doppel - 2));
            const long long b = dm(t.text.substr(strich + kStrich.size(), km - strich - kStrich.size()));
            if (a == LLONG_MIN || b == LLONG_MIN) continue;
            // The page number starts at offset 6, behind "Seite ". The example above gives page 1,
            // stations 0 to 200 and the text "GW 4.0mm FSB 300cm"; min and max let the stations
            // run either way.
            liste.push_back({std::atoi(t.text.c_str() + 6), std::min(a, b), std::max(a, b), t.text.substr(km + 4)});
        }
    }
    std::set<std::string> genannt;                      // label parts seen on any page
    std::map<std::string, std::string> gebraucht;       // label part -> where a section needs it

    for (int page : s.Pages()) {
        const std::string seite = "page " + std::to_string(page) + ": ";
        const std::vector<PlacedText> texte = check.Place(s, page);
        std::vector<Segment> trenner, leitungen;
        for (const platform::LineRecord& l : s.Lines()) {
            if (l.page != page) continue;
            const Segment g{double(l.x1), double(l.y1), double(l.x2), double(l.y2), double(std::max(l.pen.width, 1))};
            if (l.pen.color == kTrenner) trenner.push_back(g);
            else if ((l.pen.color == markFarbe || l.pen.color == kGrau) && (g.Vertical() || g.Horizontal()))
                leitungen.push_back(g);
        }
        for (const PlacedText& p : texte) {
            genannt.insert(p.record->text);
            if (std::abs(p.record->font.height) < kKleinsteZelle && !ProductLine(*p.record))
                fehler.push_back(seite + "smaller than 6 pt (" + std::to_string(std::abs(p.record->font.height)) +
                                 "): " + Describe(*p.record));
        }

        // The strips are drawn after the frame: their first separator line or scale label starts them.
        std::size_t beginn = s.Order().size();
        // beginn becomes the smallest matching position in the drawing order. Texts before it
        // belong to the frame and are left out of the checks against separators and leaders.
        for (std::size_t k = 0; k < s.Order().size(); ++k) {
            const platform::OpRef& op = s.Order()[k];
            if (op.kind == platform::OpKind::Line && s.Lines()[op.index].page == page &&
                s.Lines()[op.index].pen.color == kTrenner)
                beginn = std::min(beginn, k);
            if (op.kind == platform::OpKind::Text && s.Texts()[op.index].page == page &&
                s.Texts()[op.index].text == "-5.0")
                beginn = std::min(beginn, k);
        }
        if (beginn == s.Order().size()) beginn = 0;   // no frame drawn before
        // Texts and fills over separator lines; a text on a white ground interrupts the lines
        // drawn before it.
        for (const PlacedText& p : texte)
            for (const Segment& t : trenner)
                if (p.order < beginn || (p.record->opaque && p.record->background == platform::Rgb(255, 255, 255))) break;
                else
                if (InsideLength(t, p.box) > kTol) {
                    fehler.push_back(seite + "text over a separator line at x " + std::to_string(std::lround(t.x1)) +
                                     ": " + Describe(*p.record) + " " + Fmt(p.box));
                    break;
                }
        {
            // Separators with their place in the drawing order, ascending because the log is
            // walked in order; the break further down relies on that.
            std::vector<std::pair<std::size_t, Segment>> geordnet;
            for (std::size_t k = 0; k < s.Order().size(); ++k) {
                const platform::OpRef& op = s.Order()[k];
                if (op.kind != platform::OpKind::Line) continue;
                const platform::LineRecord& l = s.Lines()[op.index];
                if (l.page != page || l.pen.color != kTrenner) continue;
                geordnet.push_back({k, Segment{double(l.x1), double(l.y1), double(l.x2), double(l.y2),
                                               double(std::max(l.pen.width, 1))}});
            }
            for (std::size_t k = 0; k < s.Order().size(); ++k) {
                const platform::OpRef& op = s.Order()[k];
                // Starts inside out, so that the first polygon point sets all four sides.
                Box f{1e300, -1e300, -1e300, 1e300};
                bool fill = false;
                if (op.kind == platform::OpKind::Rect) {
                    const platform::RectRecord& r = s.Rects()[op.index];
                    if (r.page != page || r.brush.empty || r.brush.hatch != platform::Hatch::None) continue;
                    f = Box{double(std::min(r.left, r.right)), double(std::max(r.top, r.bottom)),
                            double(std::max(r.left, r.right)), double(std::min(r.top, r.bottom))};
                    fill = true;
                } else if (op.kind == platform::OpKind::Polygon) {
                    const platform::PolygonRecord& r = s.Polygons()[op.index];
                    if (r.page != page || r.brush.empty || r.brush.hatch != platform::Hatch::None) continue;
                    // A polygon is judged by its bounding box, so a slanted one counts as larger
                    // than it is.
                    for (const platform::Point& q : r.points) {
                        f.left = std::min(f.left, double(q.x));
                        f.right = std::max(f.right, double(q.x));
                        f.top = std::max(f.top, double(q.y));
                        f.bottom = std::min(f.bottom, double(q.y));
                    }
                    fill = !r.points.empty();
                }
                if (!fill) continue;
                for (const auto& [pos, t] : geordnet) {
                    // Lines from here on were drawn after the fill and lie on top of it.
                    if (pos >= k) break;
                    // The fill is drawn with a pen as wide as the line's half: only cover beyond it counts.
                    Segment duenn = t;
                    duenn.width = 0;
                    const Box innen{f.left + t.width / 2, f.top - t.width / 2, f.right - t.width / 2,
                                    f.bottom + t.width / 2};
                    if (InsideLength(duenn, innen, false) > kTol) {
                        fehler.push_back(seite + "fill " + Fmt(f) + " covers the separator line at x " +
                                         std::to_string(std::lround(t.x1)));
                        break;
                    }
                }
            }
        }

        // A listed mark stands on this page at the station the list gives.
        for (const PlacedText& p : texte) {
            const auto [n, station] = ListEntry(p.record->text);
            if (n == 0) continue;
            bool richtig = false;
            for (int i = 0; i < marks.Count(); ++i) {
                const UEBERSCHREITUNG u = marks.Exceedance(i);
                // Number and station must belong to the same mark, and the station must fall in a
                // strip of this page, so a list entry on the wrong page is found too.
                if (u.lfdNr != n || u.station != station) continue;
                for (const StripGeometry& g : strips)
                    if (g.page == page && std::min(g.a, g.e) <= station && station <= std::max(g.a, g.e)) richtig = true;
            }
            if (!richtig)
                fehler.push_back(seite + "listed mark " + std::to_string(n) + " is not at that station on this page: " +
                                 Describe(*p.record));
        }
        for (const StripGeometry& g : strips) {
            if (g.page != page) continue;
            // Must come before Lo, Hi and g.X, which work on the strip set in the view.
            v.Kontext().SetStrip(g.a, g.e);
            const long long lo = v.Kontext().Lo(), hi = v.Kontext().Hi();
            const std::string streifen = seite + "strip " + std::to_string(g.index + 1) + ": ";
            // The band the strip's mark labels stand in: from its top down to its station labels.
            const double bandTop = g.oy, bandBottom = g.oy - g.H - (2 * 100 + 400) * g.f;

            struct Mark {
                int nr;
                double x;
                std::string text;
            };
            std::vector<Mark> imStreifen;
            for (int i = 0; i < marks.Count(); ++i) {
                const UEBERSCHREITUNG u = marks.Exceedance(i);
                if (u.station < lo || u.station > hi) continue;
                imStreifen.push_back({u.lfdNr, g.X(v, u.station), ""});
            }
            std::map<int, int> gefunden;
            for (const PlacedText& p : texte) {
                const platform::TextRecord& t = *p.record;
                if (t.color != markFarbe && t.color != kGrau) continue;
                const std::vector<int> nummern = LabelNumbers(t.text);
                if (nummern.empty()) continue;
                const Box& b = p.box;
                // Whose strip: the label's middle lies in this strip's band.
                const double mitte = (b.top + b.bottom) / 2;
                // The middle decides, so a label sticking out a little is still assigned here and
                // reported below as outside its strip.
                if (mitte > bandTop || mitte < bandBottom) continue;
                for (int n : nummern) {
                    const auto m = std::find_if(imStreifen.begin(), imStreifen.end(),
                                                [n](const Mark& k) { return k.nr == n; });
                    if (m == imStreifen.end()) {
                        fehler.push_back(streifen + "label of mark " + std::to_string(n) +
                                         ", which is not in this strip: " + Describe(t) + " " + Fmt(b));
                        continue;
                    }
                    // Counted before the position checks, so a misplaced label isn't reported as
                    // missing too.
                    ++gefunden[n];
                    if (b.top > bandTop + kTol || b.bottom < bandBottom - kTol)
                        fehler.push_back(streifen + "label of mark " + std::to_string(n) + " outside its strip: " +
                                         Describe(t) + " " + Fmt(b));
                    const double x = m->x;
                    const bool auf = b.left - kTol <= x && x <= b.right + kTol;
                    // Distance from the mark's line to the label's nearer edge, 0 when the line
                    // runs within the label's width. A label from 2000 to 2400 with its line at
                    // 1400 is 600 away, over the limit of 505.
                    const double nah = auf ? 0 : std::min(std::abs(b.left - x), std::abs(b.right - x));
                    if (nah > 500 + kTol) {
                        fehler.push_back(streifen + "label of mark " + std::to_string(n) + " " +
                                         std::to_string(std::lround(nah)) + " from its line at x " +
                                         std::to_string(std::lround(x)) + ": " + Describe(t) + " " + Fmt(b));
                        continue;
                    }
                    if (nummern.size() > 1) continue;   // a group label stands over its lines
                    // The leader reaches the label: the vertical line ends at it, or a horizontal
                    // one from the line's end runs to its near edge.
                    bool verbunden = false;
                    for (const Segment& l : leitungen) {
                        if (l.Vertical() && std::abs(l.x1 - x) <= 3) {
                            const double unten = std::min(l.y1, l.y2);
                            // The line's lower end may lie up to 40 units above or below the
                            // label's box.
                            if (auf && unten <= b.top + 40 && unten >= b.bottom - 40) verbunden = true;
                            if (!auf) {
                                // For a label beside the line, a horizontal piece must start at
                                // the leader's lower end and stop near the label. With x 1000 and
                                // a label beginning at 1300, a piece from 1000 to between 1240 and
                                // 1360 joins them.
                                for (const Segment& q : leitungen) {
                                    if (!q.Horizontal() || std::abs(q.y1 - unten) > 3) continue;
                                    if (q.y1 > b.top + kTol || q.y1 < b.bottom - kTol) continue;
                                    const double a1 = std::min(q.x1, q.x2), a2 = std::max(q.x1, q.x2);
                                    if (std::abs(a1 - x) <= 3 && std::abs(a2 - b.left) <= 60) verbunden = true;
                                    if (std::abs(a2 - x) <= 3 && std::abs(a1 - b.right) <= 60) verbunden = true;
                                }
                            }
                        }
                    }
                    if (!verbunden)
                        fehler.push_back(streifen + "label of mark " + std::to_string(n) +
                                         " not joined to its line at x " + std::to_string(std::lround(x)) + ": " +
                                         Describe(t) + " " + Fmt(b));
                }
            }
            for (const Mark& m : imStreifen) {
                const int k = gefunden[m.nr];
                // Two labels are a fault just as none is. A group label counts once for each
                // number it names.
                if (k != 1)
                    fehler.push_back(streifen + "mark " + std::to_string(m.nr) + " has " + std::to_string(k) +
                                     " labels");
            }
            // No text over another mark's leader (its own label ends it).
            for (const Segment& l : leitungen) {
                if (!l.Vertical()) continue;
                if (l.x1 < g.ox - kTol || l.x1 > g.ox + g.W + kTol) continue;
                // Strips on one page may cover the same x, so the height tells which strip a
                // leader belongs to.
                if (std::max(l.y1, l.y2) > bandTop + kTol || std::min(l.y1, l.y2) < bandBottom) continue;
                for (const PlacedText& p : texte) {
                    if (p.order < beginn) continue;
                    // A group label owns the leader of each mark it names in this strip, so it may
                    // stand over them.
                    const std::vector<int> nummern = LabelNumbers(p.record->text);
                    bool eigenes = false;
                    for (int n : nummern)
                        for (const Mark& m : imStreifen)
                            if (m.nr == n && std::abs(m.x - l.x1) <= 3) eigenes = true;
                    if (eigenes) continue;
                    // The leader is taken without thickness, and an overlap of up to 20 lengthwise
                    // is let pass, more than kTol allows at separators.
                    if (InsideLength(Segment{l.x1, l.y1, l.x2, l.y2, 0}, p.box) > 20)
                        fehler.push_back(streifen + "text over the leader at x " + std::to_string(std::lround(l.x1)) +
                                         ": " + Describe(*p.record) + " " + Fmt(p.box));
                }
            }

            // The sections beside every separator of the strip are named on this page.
            const std::string overlays = CStreifenRenderer::StripOverlays(doc.bearbeitungsstand, g.a, g.e);
            for (const std::string& eintrag : Entries(overlays)) {
                if (eintrag.size() < 3) continue;
                const long long st = Atoi(FieldByChar(eintrag, ';', 1));
                std::vector<long long> seiten;
                // "w;5" asks for the sections at 4 and 6, one on each side of the separator.
                // "g;1;2;3" asks for the middle of its first two numbers, (1 + 2) / 2 = 1 in whole
                // numbers.
                if (eintrag[0] == 'w') seiten = {st - 1, st + 1};
                else if (eintrag[0] == 'g') seiten = {(st + Atoi(FieldByChar(eintrag, ';', 2))) / 2};
                for (long long at : seiten) {
                    const std::string label = v.Renderer().SeparatorLabel(at);
                    if (label.empty()) continue;
                    for (int i = 0; i < 2; ++i) {
                        // The label holds its two parts on either side of a "|". It is converted
                        // from code page 1252, since the search in the recorded texts compares
                        // bytes.
                        const std::string teil = platform::FromCp1252(FieldByChar(label, '|', i));
                        if (eintrag[0] == 'g') {
                            // Kept for the check after the page loop, because another page may
                            // name the part. emplace keeps the first station that asked for it.
                            gebraucht.emplace(teil, "section at station " + std::to_string(at));
                            continue;
                        }
                        bool da = false;
                        for (const PlacedText& p : texte)
                            if (p.record->text.find(teil) != std::string::npos) da = true;
                        // Or on the section list, under this page and stations.
                        for (const Listeneintrag& l : liste)
                            if (l.seite == page && l.lo <= at && at <= l.hi && l.text.find(teil) != std::string::npos)
                                da = true;
                        if (!da)
                            fehler.push_back(streifen + "\"" + teil + "\" of the section beside the separator at " +
                                             std::to_string(st) + " stands nowhere on the page or its section list");
                    }
                }
            }
        }
    }
    // Every evaluated section of a diagram with separators is named somewhere.
    bool mitTrennern = false;
    for (const StripGeometry& g : strips)
        if (CStreifenRenderer::StripOverlays(doc.bearbeitungsstand, g.a, g.e).find("[w;") != std::string::npos)
            mitTrennern = true;
    // Runs after the page loop, when genannt holds the texts of all pages. If no strip has a "w"
    // entry, names missing from the pages aren't reported here.
    if (mitTrennern) {
        for (const auto& [teil, wo] : gebraucht) {
            bool da = false;
            for (const std::string& t : genannt)
                if (t.find(teil) != std::string::npos) da = true;
            if (!da) fehler.push_back("\"" + teil + "\" of the " + wo + " stands on no page");
        }
    }
    return fehler;
}

}  // namespace layout
