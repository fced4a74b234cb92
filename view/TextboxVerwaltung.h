#pragma once
// Text boxes of one strip: the star and free texts as callouts, placed in three rows so
// that they do not overlap.

#include <string>

#include "platform/Surface.h"

// A star or free text copied for one strip and dropped after it.
struct TEXTBOX {
    int station = 0;   // dm
    std::string text;  // Windows-1252
    int gruppe = 0;
};

class CTextboxVerwaltung {
public:
    // left/right: the x range the boxes may use; f: the zoom factor of the row positions.
    void Reset(int left, int right, double f);
    // Top-left corner for a box of width w anchored at x.
    platform::Point Place(int w, int x);

    int zeilenY[5] = {};     // top y of rows 0..4 (only 0..2 receive boxes)
    int naechstesX[5] = {};  // next free x of each row
    int rechterRand = 0;     // rightmost x a box may reach
};
