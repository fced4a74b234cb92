#pragma once
// Layout of the evenness diagram: how a run is cut into strips and pages, the zoom, where
// the strips lie on a page, the page origins on screen and on paper, and the drawing of one
// page. The desktop view and the printout only call it; the geometry lives here.
//
// Stations are dm. Station arithmetic that can leave the 32-bit range (spans, strip starts
// of late pages) is done in 64 bits.

#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "view/Achse.h"
#include "view/GetMouseDm.h"
#include "view/StreifenRenderer.h"
#include "view/TextboxVerwaltung.h"

class CNivoraDoc;
class CUebersetzung;
struct AnwendungsKontext;

class CDiagrammAnsicht {
public:
    // kontext gives the translation table and the version text of the product line; without
    // one the built-in German table and this build's version are used.
    explicit CDiagrammAnsicht(CNivoraDoc& doc, const AnwendungsKontext* kontext = nullptr);
    ~CDiagrammAnsicht();
    CDiagrammAnsicht(const CDiagrammAnsicht&) = delete;
    CDiagrammAnsicht& operator=(const CDiagrammAnsicht&) = delete;

    // Zoom. Levels -2..5; any other level has the factor 1.0.
    static double ZoomFaktorFuerStufe(int stufe);
    void SetZoomLevel(int level);        // also sets the scrollable extent
    void SetZoomForPrint();              // level 5, the scrollable extent stays
    int Scaled(int n) const;             // n x zoomFaktor, truncated toward zero
    platform::Size ScrollExtent() const { return scrollGroesse; }
    platform::Size PageStep() const { return {scrollGroesse.cx / 2, scrollGroesse.cy / 2}; }
    platform::Size LineStep() const { return {scrollGroesse.cx / 20, scrollGroesse.cy / 20}; }

    // Length scale 1:n. The six supported denominators; anything else is drawn as 400.
    static bool MassstabUnterstuetzt(int n);
    static int StreifenLaengeFuer(int n);    // n x 250 / 100 dm
    static int TickIntervall(int n);         // m between station ticks; 10 for unsupported n

    // Strips and pages of the document's main run. Called before every screen paint.
    void ComputePages();
    // 2 or 3 (anything else becomes 3); recomputes the page count from the stored strip count.
    void SetStreifenProSeite(int n);
    void ToggleStreifenProSeite();       // 3 becomes 2, anything else 3
    bool ZweiStreifenModus() const { return streifenProSeite == 2; }

    // One page with the surface's origin at the page origin. Registers the strips' plot areas.
    void DrawPage(platform::Surface& surface, int page);
    long long StripStart(int page, int k) const;     // start station of strip k (0..2) of a page
    bool StripDrawn(int page, int k) const;
    platform::Point StripOffset(int k) const;        // strip origin relative to the page origin

    // Page origins. Screen: relative to the top-left corner of the scrollable area.
    // Paper: in the printable rectangle (top above bottom), with the left-margin correction
    // (1/100 mm); a margin that leaves less than 270 mm to the right edge is corrected.
    static platform::Point ScreenPageOrigin() { return {0, -500}; }
    static platform::Point PaperPageOrigin(int left, int top, int right, int bottom, int linkerRand);
    // The same with the document's "linkerRand".
    platform::Point PaperPageOrigin(int left, int top, int right, int bottom) const;

    // The displayed title before a screen paint: "%s   Seite %d von %d" (Windows-1252).
    std::string TitleText() const;

    // The rough page of every exceedance, from the first strip drawn while page 1 is shown.
    void EstimateExceedancePages(long long stripStart);

    // The strip being drawn: its start a and end e, and the helpers the strip drawing shares.
    long long StripA() const { return streifenA; }
    long long StripE() const { return streifenE; }
    long long Lo() const { return streifenA < streifenE ? streifenA : streifenE; }
    long long Hi() const { return streifenA < streifenE ? streifenE : streifenA; }
    bool InStrip(long long s) const { return Lo() <= s && s < Hi(); }
    // Strip coordinates are kept within 1 km of the strip origin: points further away are
    // off every page, and the surface can still add its origin without overflow.
    static constexpr int kMaxKoordinate = 100000000;
    static int Clip(long long c)
    {
        return static_cast<int>(c < -kMaxKoordinate ? -kMaxKoordinate : (c > kMaxKoordinate ? kMaxKoordinate : c));
    }
    int X(long long station) const { return Clip(xAchse.ToCoord(static_cast<double>(station))); }
    int Y(double mm) const { return Clip(yAchse.ToCoord(mm)); }
    int W() const { return Scaled(25000); }
    int H() const { return Scaled(3200); }
    bool Ascending() const;              // direction of the main run
    void SetStrip(long long a, long long e);   // sets a, e and the three axes

    CNivoraDoc& Doc() { return doc_; }
    const CNivoraDoc& Doc() const { return doc_; }
    const CUebersetzung& Uebersetzung() const;
    // A translated label without colon, Windows-1252.
    std::string Translated(const char* key) const;
    const std::string& VersionText() const { return versionText_; }
    CStreifenRenderer& Renderer() { return renderer_; }
    const CStreifenRenderer& Renderer() const { return renderer_; }

    // Layout state.
    int zoomStufe = 4;
    double zoomFaktor = 1.2;
    int streifenLaenge = 0;        // dm
    int ersteStation = 0;          // dm
    int aktuelleSeite = 1;         // page shown on screen
    int seitenAnzahl = 0;
    int streifenAnzahl = 0;
    int streifenProSeite = 3;
    Achse xAchse, yAchse, vAchse;
    CGetMouseDm trefferFlaechen;
    platform::Size scrollGroesse;

    bool raster2m = false;         // the 2-m grid is shown
    bool druckAktiv = false;       // a printout or preview is being drawn
    int kleinsteSchrift = 0;       // smallest cell of a strip text (a reduced printout's 6 pt)
    // Sections whose limit and lane width found no room at their strip, collected while
    // printing; the printout lists them on pages of their own.
    struct UngenannterAbschnitt {
        int seite = 0;
        long long von = 0, bis = 0;   // dm, in run direction
        std::string text;             // "GW 4.0mm|FSB 350cm", Windows-1252
    };
    std::vector<UngenannterAbschnitt> ungenannt;
    // The page DrawPage is drawing (0 outside DrawPage: the page shown). The exceedance pages
    // are taken from it, so a printout records the page an exceedance is printed on.
    int gezeichneteSeite = 0;
    int DrawnPage() const { return gezeichneteSeite > 0 ? gezeichneteSeite : aktuelleSeite; }
    long long streifenA = 0;       // start station of the strip being drawn
    long long streifenE = 0;       // its end station
    CTextboxVerwaltung textboxen;

    // Set at start for the whole application; see EstimateExceedancePages.
    static inline bool seitenSchaetzungOffen = true;

private:
    CNivoraDoc& doc_;
    const CUebersetzung* uebersetzung_ = nullptr;
    std::unique_ptr<CUebersetzung> eigeneUebersetzung_;
    std::string versionText_;
    CStreifenRenderer renderer_;
};
