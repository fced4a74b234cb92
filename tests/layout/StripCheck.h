#pragma once
// What the texts inside and around the strips of a printed diagram page must hold, checked over
// the draw log against where the view puts the strips and their stations:
//
// - every exceedance of a strip has its number in that strip, on its leader line or joined to
//   it by a drawn leader, the label's near edge within 5 mm of the line, never beside another
//   station and never beyond the strip's ends;
// - no text and no fill lies over a separator line or its cross bars, and no text over the
//   leader of another mark; range label boxes do not cover each other;
// - no text is smaller than 6 pt (a cell of 245 in 0.01 mm);
// - beside every separator of a page, the limit and lane width of the sections on both sides
//   stand on that page; every evaluated section of the diagram is named on some page.

#include <string>
#include <vector>

#include "LayoutCheck.h"

class CNivoraDoc;
class CDiagrammAnsicht;
namespace platform { class Surface; }
struct AnwendungsKontext;

namespace layout {

struct StripGeometry {
    int page = 0;
    int index = 0;             // 0..2 on the page
    long long a = 0, e = 0;    // start and end station (dm)
    int ox = 0, oy = 0;        // strip origin (top-left of the plot area) in page coordinates
    int W = 0, H = 0;          // on paper
    double f = 1.0;            // the page's reduction onto its printable area
    double X(const CDiagrammAnsicht& v, long long station) const;   // x of a station on paper
};

// The strips of a printout with the given strips per page and printable rectangle.
// messung measures the metadata block, which decides a reduction (the check's metrics).
std::vector<StripGeometry> PrintedStrips(CNivoraDoc& doc, const AnwendungsKontext& kontext, int streifenProSeite,
                                         const SeitenRechteck& sheet, platform::Surface* messung = nullptr);

constexpr int kKleinsteZelle = 245;   // 6 pt in 0.01 mm

// Everything wrong with the strip texts of a recorded diagram printout, one line each.
std::vector<std::string> CheckStrips(LayoutCheck& check, const platform::RecordingSurface& s, CNivoraDoc& doc,
                                     const AnwendungsKontext& kontext, const std::vector<StripGeometry>& strips);

}  // namespace layout
