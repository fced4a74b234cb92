#pragma once
// The frame of a printed diagram page: supplier block, headline, the metadata block of the
// measurement's format, the enclosure label, and the strips inside it.
// Texts come from the document and the translation table; nothing is kept between pages.

#include <string>

namespace platform { class Surface; }
class CNivoraDoc;
class CDiagrammAnsicht;
struct AnwendungsKontext;

// A sheet's printable rectangle in logical units; top is above bottom.
struct SeitenRechteck {
    int left = 0;
    int top = 21000;
    int right = 29700;
    int bottom = 0;
};

// Kinds of the metadata block.
constexpr int kKopfblockPruefprotokoll = 1;   // format 1
constexpr int kKopfblockKopftext = 3;         // formats 3 and 7
constexpr int kKopfblockKopfdaten = 1001;     // formats 1001 to 1003
constexpr int kKopfblockKurz = 5;             // format 5

class CPlotPageFrame {
public:
    // datum: the date printed as "Bearbeitungsstand" ("DD.MM.YYYY"); empty reads the clock
    // for every page.
    CPlotPageFrame(platform::Surface& surface, const CNivoraDoc& doc, const AnwendungsKontext& kontext,
                   std::string datum = {});

    // One whole page: the frame, then the strips of `ansicht` at the paper page origin.
    // lastPage is the last page of the printout; it decides the enclosure numbering.
    void PrintDiagramPage(int page, int lastPage, const SeitenRechteck& r, CDiagrammAnsicht& ansicht);
    // The frame alone (everything but the strips).
    void DrawFrame(int page, int lastPage, const SeitenRechteck& r);

    void DrawHeadline(int left, int top, int right, int bottom);
    // Values and labels stay left of the next column and of `rechts` (the printable right edge).
    void DrawHeaderBlock(int x0, int y0, int kind, int rechts = SeitenRechteck{}.right);
    void DrawEnclosure(int page, int lastPage, int right, int bottom);

    // The metadata block kind for a run's format code; 0 for none.
    static int HeaderBlockKind(int dateiformat);
    std::string EnclosureText(int page, int lastPage) const;   // Windows-1252
    std::string DateText() const;                              // Windows-1252

private:
    // A text from x up to (not beyond) xEnde; with raumUnten below y, room to wrap into.
    void Label(int x, int xEnde, int y, const std::string& cp1252);
    void Value(int x, int xEnde, int y, int raumUnten, const std::string& cp1252);
    std::string Translated(const char* key, bool mitDoppelpunkt) const;

    platform::Surface& surface_;
    const CNivoraDoc& doc_;
    const AnwendungsKontext& kontext_;
    std::string datum_;
};

// Today's date as "DD.MM.YYYY" from the system clock (local time).
std::string TodayText();
