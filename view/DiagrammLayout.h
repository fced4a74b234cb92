#pragma once
// Layout of the evenness diagram: how the main run is cut into strips and pages, the zoom,
// where the strips lie on a page, the page origins on screen and on paper, and the page shown
// on screen. Nothing here draws; of the document it reads only the run's selected stations and
// its direction.
//
// Stations are dm. Station arithmetic that can leave the 32-bit range (spans, strip starts
// of late pages) is done in 64 bits.

#include "platform/Surface.h"

class CMessFahrtDaten;

class CDiagrammLayout {
public:
    explicit CDiagrammLayout(const CMessFahrtDaten& lauf) : lauf_(lauf) {}

    // Zoom. Levels -2..5; any other level has the factor 1.0.
    static double ZoomFaktorFuerStufe(int stufe);
    void SetZoomLevel(int level);        // also sets the scrollable extent
    void SetZoomForPrint();              // level 5, the scrollable extent stays
    int ZoomStufe() const { return zoomStufe; }
    double ZoomFaktor() const { return zoomFaktor; }
    int Scaled(int n) const;             // n x zoomFaktor, truncated toward zero
    platform::Size ScrollExtent() const { return scrollGroesse; }
    platform::Size PageStep() const { return {scrollGroesse.cx / 2, scrollGroesse.cy / 2}; }
    platform::Size LineStep() const { return {scrollGroesse.cx / 20, scrollGroesse.cy / 20}; }

    // Length scale 1:n. The six supported denominators; anything else is drawn as 400.
    static bool MassstabUnterstuetzt(int n);
    static int StreifenLaengeFuer(int n);    // n x 250 / 100 dm
    static int TickIntervall(int n);         // m between station ticks; 10 for unsupported n

    // Strips and pages of the run at the scale 1:massstab (an unsupported one is taken as 400).
    void ComputePages(int massstab);
    // 2 or 3 (anything else becomes 3); recomputes the page count from the stored strip count.
    void SetStreifenProSeite(int n);
    void ToggleStreifenProSeite();       // 3 becomes 2, anything else 3
    bool ZweiStreifenModus() const { return streifenProSeite == 2; }
    int StreifenLaenge() const { return streifenLaenge; }   // dm
    int ErsteStation() const { return ersteStation; }       // dm
    int StreifenAnzahl() const { return streifenAnzahl; }
    int SeitenAnzahl() const { return seitenAnzahl; }
    int StreifenProSeite() const { return streifenProSeite; }

    bool Ascending() const;                          // direction of the run
    long long StripStart(int page, int k) const;     // start station of strip k (0..2) of a page
    long long StripEnd(long long start) const;       // one strip length on in the run's direction
    bool StripDrawn(int page, int k) const;
    platform::Point StripOffset(int k) const;        // strip origin relative to the page origin
    // The plot area of a strip: W wide, H high below the strip origin.
    int W() const { return Scaled(25000); }
    int H() const { return Scaled(3200); }

    // The page shown on screen, 1-based. The page commands move it within the pages; it is not
    // adjusted when the page count changes.
    int AktuelleSeite() const { return aktuelleSeite; }
    bool PreviousPage();                 // false on page 1: nothing changes
    bool NextPage();                     // false on the last page or beyond it
    void GoToPage(int page);             // kept within 1..SeitenAnzahl() (1 without pages)

    // Page origins. Screen: relative to the top-left corner of the scrollable area.
    // Paper: in the printable rectangle (top above bottom), with the left-margin correction
    // (1/100 mm); a margin that leaves less than 270 mm to the right edge is corrected.
    static platform::Point ScreenPageOrigin() { return {0, -500}; }
    static platform::Point PaperPageOrigin(int left, int top, int right, int bottom, int linkerRand);

private:
    const CMessFahrtDaten& lauf_;
    int zoomStufe = 4;
    double zoomFaktor = 1.2;
    int streifenLaenge = 0;
    int ersteStation = 0;
    int aktuelleSeite = 1;
    int seitenAnzahl = 0;
    int streifenAnzahl = 0;
    int streifenProSeite = 3;
    platform::Size scrollGroesse;
};
