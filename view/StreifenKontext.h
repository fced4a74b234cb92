#pragma once
// What the drawing of one strip reads: the document's runs, texts and settings, the zoom and
// strip length of the layout, how the page is being drawn, and the strip's place with its
// axes. And the little it writes back: the page of every exceedance mark it draws, a length
// scale it has to replace, the sections whose label found no room.
// The document's parts and the layout are referenced; they outlive the context.

#include <memory>
#include <string>
#include <vector>

#include "view/Achse.h"
#include "view/DiagrammLayout.h"
#include "view/StreifenStil.h"

class CBearbeitungsstand;
class CFifo;
class CMessFahrtDaten;
class CNivoraDoc;
class CUebersetzung;
class UeberschreitungsVerwaltung;
struct BEREICH_OHNE_ERKENNUNG_DATEN;
struct BEREICHSTEXTDATEN;
struct TEXTDATEN;

// A section whose limit and lane width found no room at its strip, collected while printing;
// the printout lists them on pages of their own.
struct UngenannterAbschnitt {
    int seite = 0;
    long long von = 0, bis = 0;   // dm, in run direction
    std::string text;             // "GW 4.0mm|FSB 350cm", Windows-1252
};

class CStreifenKontext {
public:
    CStreifenKontext(CNivoraDoc& doc, const CDiagrammLayout& layout, const CUebersetzung& uebersetzung,
                     std::string versionText);
    CStreifenKontext(const CStreifenKontext&) = delete;
    CStreifenKontext& operator=(const CStreifenKontext&) = delete;

    // What the strip shows.
    const CMessFahrtDaten& messfahrt;
    const CMessFahrtDaten (&vergleichsfahrten)[4];
    CBearbeitungsstand& bearbeitungsstand;             // sections, settings, length scale
    UeberschreitungsVerwaltung& ueberschreitungen;     // the marks record their page here
    const CFifo& klickStationen;
    const std::vector<std::unique_ptr<BEREICHSTEXTDATEN>>& bereichstexte;
    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereicheOhneErkennung;
    const std::vector<std::unique_ptr<TEXTDATEN>>& sterntexte;
    const std::vector<std::unique_ptr<TEXTDATEN>>& freieTexte;
    const CDiagrammLayout& layout;                     // zoom, strip length, strip places

    // How the page is drawn.
    bool druckAktiv = false;       // a printout or preview: no picked distance, a product line
    bool raster2m = false;         // the 2-m grid is shown
    int kleinsteSchrift = 0;       // smallest cell of a strip text (a reduced printout's 6 pt)
    int seite = 1;                 // the page being drawn; the marks record it
    std::vector<UngenannterAbschnitt> ungenannt;

    // The font as the strip draws it: never lower than the smallest cell (a reduced printout
    // keeps its texts at 6 pt on paper).
    platform::Font Lesbar(Schrift s) const;

    // A translated label without colon, Windows-1252.
    std::string Translated(const char* key) const;
    const std::string& VersionText() const { return versionText_; }
    // The speed is shown: the run has speeds and "DisplaySpeed" is on.
    bool SpeedShown() const;
    // x of the product line beside the first strip of a printed page: right of the speed title
    // when that is shown, so the two do not touch.
    int MakerLineX() const { return W() + (SpeedShown() ? 1400 : 1200); }

    // The strip being drawn: its start a and end e, and its three axes.
    void SetStrip(long long a, long long e);
    long long StripA() const { return streifenA_; }
    long long StripE() const { return streifenE_; }
    long long Lo() const { return streifenA_ < streifenE_ ? streifenA_ : streifenE_; }
    long long Hi() const { return streifenA_ < streifenE_ ? streifenE_ : streifenA_; }
    bool InStrip(long long s) const { return Lo() <= s && s < Hi(); }
    // Strip coordinates are kept within 1 km of the strip origin: points further away are
    // off every page, and the surface can still add its origin without overflow.
    static constexpr int kMaxKoordinate = 100000000;
    static int Clip(long long c)
    {
        return static_cast<int>(c < -kMaxKoordinate ? -kMaxKoordinate : (c > kMaxKoordinate ? kMaxKoordinate : c));
    }
    int X(long long station) const { return Clip(xAchse_.ToCoord(static_cast<double>(station))); }
    int Y(double mm) const { return Clip(yAchse_.ToCoord(mm)); }
    // How far below the strip's top a curve point lies: by its value (1/10 mm; negative ones
    // at 0 with clampNegative), or by its speed (a point without one 0.5 mm below the plot area).
    int CurveY(int wert, double geschw, bool clampNegative, bool speed) const;
    int W() const { return layout.W(); }
    int H() const { return layout.H(); }
    int Scaled(int n) const { return layout.Scaled(n); }

private:
    const CUebersetzung& uebersetzung_;
    std::string versionText_;
    long long streifenA_ = 0;
    long long streifenE_ = 0;
    Achse xAchse_, yAchse_, vAchse_;
};
