/*
 * Converts between values and axis coordinates; both directions need max to differ from min.
 */
#include "view/Achse.h"

#include <climits>

#include "base/Util.h"

int Achse::ToCoord(double v) const
{
    const int c = SaturateToInt((v - min) * (laenge / (max - min)));
    return c == INT_MIN ? -INT_MAX : c;
}

double Achse::ToValue(double c) const
{
    return c / (laenge / (max - min)) + min;
}
