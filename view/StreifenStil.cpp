/*
 * Turns the font names of the strips into concrete platform fonts and picks the name for axis or
 * label text from the zoom level. A caller passes what AxisFont or LabelFont returns to FontOf.
 */
#include "view/StreifenStil.h"

platform::Font FontOf(Schrift s)
{
    platform::Font f;
    f.face = "Arial";
    switch (s) {
    case Schrift::A300: f.height = 300; f.weight = 300; f.escapement = 1; break;
    case Schrift::A400: f.height = 400; f.weight = 300; f.escapement = 1; break;
    case Schrift::A450: f.height = 450; f.weight = 300; f.escapement = 1; break;
    case Schrift::V300: f.height = 300; f.weight = 700; f.escapement = 900; break;
    case Schrift::B250: f.height = 250; f.weight = 400; f.escapement = 0; break;
    case Schrift::B400: f.height = 400; f.weight = 400; f.escapement = 0; break;
    case Schrift::B480: f.height = 480; f.weight = 400; f.escapement = 0; break;
    case Schrift::B500: f.height = 500; f.weight = 400; f.escapement = 0; break;
    }
    return f;
}

// Levels beyond the named ones, on either side, take the smallest size: 5 gives A300, and so would
// -3.
Schrift AxisFont(int stufe)
{
    if (stufe >= -2 && stufe <= 2) return Schrift::A450;
    if (stufe == 3 || stufe == 4) return Schrift::A400;
    return Schrift::A300;
}

// Level 1 gives B500, 2 gives B480, 3 gives B400 and 4 gives B250.
Schrift LabelFont(int stufe)
{
    if (stufe >= -2 && stufe <= 1) return Schrift::B500;
    if (stufe == 2) return Schrift::B480;
    if (stufe == 3) return Schrift::B400;
    return Schrift::B250;
}
