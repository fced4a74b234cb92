#pragma once
// A check of printed pages over their draw log: every text's box from the real font metrics,
// then what an inspector would object to on paper.
//
// - A text lies inside the sheet's printable rectangle.
// - No two texts overlap, and two texts on one line stand at least a word space apart (closer,
//   they read as one word: "1" and "3: ..." as "13"). Cells of lines stacked in a block may
//   share a sliver (the empty top of the lower cell); more is an overlap.
// - No text is covered by a fill drawn after it.
// - A text in a rectangle fits it: a value that had to be cut shows its ellipsis instead of
//   losing its end at the rectangle's edge.
//
// Deliberate overlaps, which the pages place so on purpose:
// - the macron drawn over the "v" of a mean-speed label;
// - the two lines of a section separator label, 200 apart in a 250 font;
// - a text drawn in the box that frames it (callouts and range labels).

#include <string>
#include <vector>

#include "platform/RecordingSurface.h"
#include "platform/qt/QtSurface.h"
#include "view/PlotPageFrame.h"

namespace layout {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;   // top > bottom
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

struct PlacedText {
    const platform::TextRecord* record = nullptr;
    Box box;           // the text's cell, as far as it is visible (cut to its rectangle)
    Box full;          // the whole cell
    bool horizontal = true;
    double space = 0;  // width of a word space in the text's font
    std::size_t order = 0;   // position in the drawing order
};

class LayoutCheck {
public:
    // The boxes of every text of a page.
    std::vector<PlacedText> Place(const platform::RecordingSurface& s, int page);
    // Everything wrong on one page, one line each; empty when the page is clean.
    std::vector<std::string> Check(const platform::RecordingSurface& s, int page, const SeitenRechteck& sheet);
    // All pages of a recording.
    std::vector<std::string> CheckAll(const platform::RecordingSurface& s, const SeitenRechteck& sheet);

    platform::qt::QtSurface& Metrics() { return metrics_; }

private:
    Box CellOf(const platform::TextRecord& t, double x, double y, platform::HAlign h, platform::VAlign v,
               bool& horizontal);
    platform::qt::QtSurface metrics_;
};

std::string Describe(const platform::TextRecord& t);

}  // namespace layout
