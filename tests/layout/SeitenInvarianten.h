#pragma once
// Further invariants of printed pages, over their draw logs, beside those of LayoutCheck:
// texts clear of the frame and table lines, no text below its smallest size, no drawing beyond
// the sheet, and the values a page must show present in full.

#include <functional>
#include <string>
#include <vector>

#include "LayoutCheck.h"

namespace layout {

// A text crossed by a line or a rectangle's edge, or standing on a dark fill. A line that ends
// in the open at both ends (touching no other line or rectangle) strikes its row through on
// purpose; a text on an opaque background covers the lines drawn before it.
std::vector<std::string> TextsOnLines(LayoutCheck& check, const platform::RecordingSurface& s, int page);

// Texts whose cell is lower than minHoehe, unless ausgenommen says so.
std::vector<std::string> TooSmall(const platform::RecordingSurface& s, int page, int minHoehe,
                                  const std::function<bool(const platform::TextRecord&)>& ausgenommen = {});

// Lines, rectangles and polygons beyond the rectangle (half a pen's width of slack).
std::vector<std::string> DrawnOffSheet(const platform::RecordingSurface& s, int page, const SeitenRechteck& blatt);

// Each expected text drawn whole on the page, as often as it is listed: one text of its own,
// not cut at its rectangle.
std::vector<std::string> Missing(LayoutCheck& check, const platform::RecordingSurface& s, int page,
                                 const std::vector<std::string>& erwartet);

// The list "a;b;c" drawn in pieces that follow each other in drawing order, each a whole
// number of entries: every piece but the last ends with ";". A piece may end or begin with an
// ellipsis, which points to where the list goes on.
std::vector<std::string> ListProblems(const platform::RecordingSurface& s, int page, const std::string& liste);

}  // namespace layout
