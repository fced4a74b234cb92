#pragma once
// The texts and marks inside a strip: range texts with their bracket and label, the text
// boxes of the star and free texts, and the numbered exceedance marks.
// Drawn with the strip's axes set and the surface origin at the strip origin.

#include <string>
#include <vector>

#include "platform/Surface.h"

class CDiagrammAnsicht;
struct TEXTBOX;
struct UEBERSCHREITUNG;

class CDiagrammTexte {
public:
    explicit CDiagrammTexte(CDiagrammAnsicht& ansicht) : v_(ansicht) {}

    void DrawRangeTexts(platform::Surface& surface);
    // A boxed label centred on m, its bottom edge at y, in colour c; kept left of W + 300.
    // von..bis: the x range the label's stem may move in to keep the box clear.
    void DrawRangeLabel(platform::Surface& surface, int m, int y, const std::string& text,
                        platform::Colour c, int von = 0, int bis = 0);

    void DrawTextBoxes(platform::Surface& surface);
    void DrawTextBox(platform::Surface& surface, const TEXTBOX& box, int x);

    // Numbered marks. Labels keep the two-row stagger; a label that would touch another, the
    // axis title "Station [km]", the speed scale or (produktZeile) the product line is pushed
    // along its row until it clears, or goes to the other row.
    void DrawExceedanceMarks(platform::Surface& surface, bool produktZeile = false);
    // "7", "(7)", "7: Riss" or "(7: Riss)" (Windows-1252).
    static std::string MarkText(const UEBERSCHREITUNG& u, const std::string& remark);

    // x of the leader line of every mark in the strip.
    std::vector<long long> MarkLeaderXs();

    // The colour of a text group; groups outside 0..5 take group 0.
    platform::Colour TextColour(int gruppe) const;

private:
    CDiagrammAnsicht& v_;
};
