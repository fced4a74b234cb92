#pragma once
// Draws one strip of the evenness diagram: grid, axes, section limits and separators, the
// 2-m grid, excluded ranges, the picked distance, texts, the curves and the exceedance marks.
// The same drawing serves screen, preview and paper. Every step restores the surface state
// it changes.

#include <string>
#include <vector>

#include "measurement/Auswahl.h"
#include "platform/Surface.h"
#include "view/KurvenIndex.h"
#include "view/StreifenBelegung.h"
#include "view/StreifenKontext.h"
#include "view/StreifenStil.h"
#include "view/TextboxVerwaltung.h"

class CBearbeitungsstand;
class CMessFahrtDaten;

// The limit of one section within one strip.
struct GRENZWERTLINIE {
    int von = 0;         // dm
    int bis = 0;         // dm
    int grenzwert = 0;   // 1/10 mm
};

class CStreifenRenderer {
public:
    // Draws with what the context holds; the context outlives the renderer.
    explicit CStreifenRenderer(CStreifenKontext& kontext) : k_(kontext) {}

    // One strip starting at station a, with the surface origin at the strip origin (the
    // top-left corner of the plot area). The strip's length and height (H) are the layout's;
    // the context's strip is set to it.
    void DrawStrip(platform::Surface& surface, long long a, int H, bool firstOfPage,
                   bool twoStripMode);

    // The overlay entries of the sections for the station range of a strip:
    // "[g;von;bis;grenzwert]" and "[r;von;bis;c;d]" per section, then "[w;station]" for every
    // section boundary in the range.
    static std::string StripOverlays(const CBearbeitungsstand& stand, long long a, long long e);
    // "GW 4.0mm|FSB 350cm" for the section holding s; empty outside evaluated sections.
    std::string SeparatorLabel(long long s) const;

    // The single steps, in drawing order.
    void DrawPickedDistance(platform::Surface& surface);
    // firstOfPage: no strip above whose station labels the separator labels must clear.
    void DrawOverlays(platform::Surface& surface, bool twoStripMode,
                      std::vector<GRENZWERTLINIE>& grenzwertLinien, bool firstOfPage = true);
    void Draw2mBars(platform::Surface& surface, long long p, long long q, long long c, long long d,
                    bool ascending);
    // The separators of a strip: lines and cross bars first, then their labels, each over its
    // own section, at full size; a section whose label finds no room is listed with its
    // stations (the rule and its invariants are at the top of DrawSeparators).
    struct Trenner {
        long long s;           // station
        int o;                 // vertical label offset of the stagger
        std::string links, rechts;
        bool linie;            // false: only the label of a section ending at the strip's end
        bool linksListe;       // the left label is listed with its stations, from linksVon
        long long linksVon;
    };
    void DrawSeparators(platform::Surface& surface, const std::vector<Trenner>& trenner);
    // The fixed texts of the strip (scales, station labels, axis titles) entered into the
    // strip's occupancy before anything is placed around them.
    void RegisterFixedTexts(platform::Surface& surface);
    // The highest top row of separator labels that stays clear of the strip above; INT_MAX
    // without one.
    int SeparatorTopMax(bool twoStripMode, bool firstOfPage) const;
    void DrawExcludedRanges(platform::Surface& surface);
    void DrawDeviationGrid(platform::Surface& surface);
    void DrawZeroLine(platform::Surface& surface);
    void DrawStationAxis(platform::Surface& surface);
    void DrawLimitLines(platform::Surface& surface, const std::vector<GRENZWERTLINIE>& linien);
    void DrawAxisTitles(platform::Surface& surface);
    void DrawCurves(platform::Surface& surface);

    // The curve of a run from station a to e: from its first point at or beyond a up to
    // the last one before it passes e, each point joined to the next.
    void DrawCurve(platform::Surface& surface, const CMessFahrtDaten& run, long long a, long long e,
                   bool clampNegative, bool speed);
    int CurveY(const CAuswahl& p, std::size_t i, bool clampNegative, bool speed) const;

    // What the strip being drawn holds so far; later texts are placed around it.
    CStreifenBelegung& Belegung() { return belegung_; }
    // The rows of the strip's text boxes.
    CTextboxVerwaltung& Textboxen() { return textboxen_; }

    // Where each run's curve starts in a strip.
    CKurvenIndex& Kurven() { return kurven_; }

private:
    CStreifenKontext& k_;
    CKurvenIndex kurven_;
    int trennerObenMax_ = 0;
    CStreifenBelegung belegung_;
    CTextboxVerwaltung textboxen_;
};
