#pragma once
// A linear mapping of values to coordinates along one axis of a strip.

struct Achse {
    int laenge = 0;     // logical units
    double min = 0.0;   // value at coordinate 0
    double max = 0.0;   // value at coordinate laenge; below min for a reversed axis

    // (v - min) x (laenge / (max - min)), truncated toward zero. Saturates instead of
    // overflowing, and never returns INT_MIN, so the result can always be negated.
    int ToCoord(double v) const;
    double ToValue(double c) const;
};
