#pragma once
// Frame elements that the diagram pages and the evaluation pages share: the supplier block,
// the product line beside the plot and the limit text of the header blocks.
// Every routine restores the surface state it changes.

#include <string>
#include <vector>

namespace platform { class Surface; }
class CBearbeitungsstand;
struct ABSCHNITT;

// Supplier block in the rectangle's top-left corner; right and bottom do not place anything.
void DrawSupplierBlock(platform::Surface& surface, int left, int top, int right, int bottom);

// Product line modes.
constexpr int kMakerLineAufwaerts = 1;   // reading upward, centred on the reference point
constexpr int kMakerLineAbwaerts = 3;    // reading downward, starting at the reference point

// The program's version as "major.minor.patch.tweak" of this build.
std::string ProgramVersionText();
// The product line itself (Windows-1252).
std::string MakerLineText(const std::string& versionText);
// Product line with its reference point 60 units left of (x, y), on the text's base line.
// Any mode other than 3 draws the upward form.
void DrawMakerLine(platform::Surface& surface, int x, int y, int mode,
                   const std::string& versionText = ProgramVersionText());

// The limits of all sections, for the header blocks: "4;4.5;-" for limits 40, 45 and a
// section that is not evaluated; empty with no sections.
struct GrenzwertTextErgebnis {
    std::string text;          // Windows-1252
    int abschnittAnzahl = 0;   // N: the label turns plural from 2 on
};
GrenzwertTextErgebnis GrenzwertText(const std::vector<ABSCHNITT>& abschnitte);
GrenzwertTextErgebnis GrenzwertText(const CBearbeitungsstand& stand);
