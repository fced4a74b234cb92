#pragma once
// The texts and marks inside a strip: range texts with their bracket and label, the text
// boxes of the star and free texts, and the numbered exceedance marks.
// Drawn with the strip's axes set and the surface origin at the strip origin.

#include <string>
#include <vector>

#include "platform/Surface.h"

class CKurvenIndex;
class CStreifenBelegung;
class CStreifenKontext;
class CTextboxVerwaltung;
struct TEXTBOX;
struct UEBERSCHREITUNG;

class CDiagrammTexte {
public:
    // The strip of the context, placed around what it already holds (belegung), with the rows
    // of its text boxes and where its curves start.
    CDiagrammTexte(CStreifenKontext& kontext, CStreifenBelegung& belegung, CTextboxVerwaltung& textboxen,
                   CKurvenIndex& kurven)
        : k_(kontext), belegung_(belegung), textboxen_(textboxen), kurven_(kurven)
    {
    }

    void DrawRangeTexts(platform::Surface& surface);
    // A boxed label centred on m, its bottom edge at y, in colour c; kept left of W + 300.
    // von..bis: the x range the label's stem may move in to keep the box clear of lines and
    // other labels.
    void DrawRangeLabel(platform::Surface& surface, int m, int y, const std::string& text,
                        platform::Colour c, int von = 0, int bis = 0);

    void DrawTextBoxes(platform::Surface& surface);
    void DrawTextBox(platform::Surface& surface, const TEXTBOX& box, int x);

    // Numbered marks, each label at its own line (the rule and its invariants are at the top
    // of the function); (produktZeile) labels stay left of the product line.
    void DrawExceedanceMarks(platform::Surface& surface, bool produktZeile = false);
    // "7", "(7)", "7: Riss" or "(7: Riss)" (Windows-1252).
    static std::string MarkText(const UEBERSCHREITUNG& u, const std::string& remark);

    // x of the leader line of every mark in the strip.
    std::vector<long long> MarkLeaderXs();

    // The colour of a text group; groups outside 0..5 take group 0.
    platform::Colour TextColour(int gruppe) const;

private:
    CStreifenKontext& k_;
    CStreifenBelegung& belegung_;
    CTextboxVerwaltung& textboxen_;
    CKurvenIndex& kurven_;
};
