#pragma once
// The fonts and fixed colours of the strips.

#include "platform/Surface.h"

// The fonts of the strips, all Arial.
enum class Schrift { A300, A400, A450, V300, B250, B400, B480, B500 };

platform::Font FontOf(Schrift s);
Schrift AxisFont(int zoomStufe);
Schrift LabelFont(int zoomStufe);       // range labels and text boxes

// Fixed styles.
constexpr platform::Colour kTrennerFarbe = platform::Rgb(255, 0, 255);
constexpr platform::Colour kRaster2mFarbe = platform::Rgb(209, 209, 209);
constexpr platform::Colour kAusschlussFarbe = platform::Rgb(80, 80, 80);
constexpr platform::Colour kMarkierungFarbe = platform::Rgb(255, 255, 127);
constexpr platform::Colour kGrauFarbe = platform::Rgb(127, 127, 127);
constexpr platform::Colour kWeiss = platform::Rgb(255, 255, 255);
