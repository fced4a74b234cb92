#pragma once
// Fitting a printed value into the room it has, so that nothing is lost silently: a text that
// is too wide is drawn smaller (down to 70 % of its height), then wrapped onto further lines
// where the room is high enough, and only as the last resort cut, with an ellipsis "…".
// The pages are signed documents: a value that loses its end without a sign reads as a
// different value.

#include <string>
#include <vector>

#include "platform/Surface.h"

// The ellipsis a cut text ends with (UTF-8).
inline const std::string kAuslassung = "\xE2\x80\xA6";

struct Einpassung {
    platform::Font font;                // the font the lines are drawn in
    std::vector<std::string> zeilen;    // UTF-8, each as wide as the room at most
    bool verkleinert = false;           // the font is smaller than asked for
    bool gekuerzt = false;              // the last line was cut and ends with the ellipsis
};

// Fits utf8 in font into a room `breite` wide. raumHoehe is the height the lines may fill
// when the text wraps (below one line's height: no wrapping); minHoehe the smallest font
// height (0: 70 % of the font's).
Einpassung FitText(platform::Surface& s, const platform::Font& font, const std::string& utf8, int breite,
                     int raumHoehe = 0, int minHoehe = 0);

// The longest start of utf8 that fits `breite` with the ellipsis appended, with the ellipsis;
// utf8 itself when it fits. Measured in the surface's current font.
std::string ElideText(platform::Surface& s, const std::string& utf8, int breite);

// Draws a fitted text between left and right, aligned by h. A text that kept its font has
// its top at textTop; a smaller one keeps the base line of the larger one; wrapped lines
// start at raumTop and follow each other at their cell height. With imRechteck each line is
// drawn as a TextRect of its cell (clipped), otherwise as a Text at its reference point.
// The surface's font and alignment are restored.
void DrawFittedText(platform::Surface& s, const Einpassung& e, int left, int right, int textTop, int raumTop,
                       platform::HAlign h, bool imRechteck);

// Both in one: fits into right - left and the room from raumTop down to raumBottom, in the
// surface's current font.
void PutFittedText(platform::Surface& s, const std::string& utf8, int left, int right, int textTop, int raumTop,
                   int raumBottom, platform::HAlign h, bool imRechteck, int minHoehe = 0);
