#pragma once
// The frame of a printed diagram page: supplier block, headline, the metadata block of the
// measurement's format, the enclosure label, and the strips inside it.
// Texts come from the document and the translation table; nothing is kept between pages.

#include <string>
#include <vector>

#include "page/SeitenRechteck.h"
#include "view/StreifenKontext.h"

namespace platform { class Surface; }
class CDiagrammAnsicht;
class CNivoraDoc;
struct AnwendungsKontext;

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
    // The limit list breaks only after a ";"; what its cell cannot hold goes on in rows of its
    // own below the block, from x0 to the enclosure label, both ends marked with "…".
    void DrawHeaderBlock(int x0, int y0, int kind, int rechts = SeitenRechteck{}.right);
    // Rows the block takes with the limit list's own rows below it (5 without them).
    int HeaderBlockRows(int x0, int kind, int rechts = SeitenRechteck{}.right);

    // Where the frame puts the metadata block on a page, and how far the upper part of the page
    // (supplier block, headline and strips) moves up to make room for it: on a sheet too short
    // for both the block and the last strip's station labels, the upper part moves into the
    // empty band at the top of the printable area (1.5 cm at most) and the block stands as
    // low as the sheet allows.
    struct Anordnung {
        int kind = 0;        // 0: no metadata block
        int x0 = 0, y0 = 0;
        int hoch = 0;        // the upper part's move upward, logical units
    };
    Anordnung Anordnen(int page, const SeitenRechteck& r);

    // How a diagram printout fits a printable area. Where the strips (270 mm and the product
    // line beside them) or the metadata block below them do not fit it, every page is laid out
    // on a larger rectangle of the area's shape (`seite`, lower left at 0, 0) and reduced
    // uniformly onto the area by 100 / prozent, like a print dialog's "fit to page"; the scales
    // in the metadata block then read as they are on paper. prozent is 100 where it fits.
    struct Einpassung {
        int prozent = 100;
        SeitenRechteck seite;
        bool ganzeListe = false;   // the limit list stands whole at this reduction
        double Faktor() const { return 100.0 / prozent; }
    };
    Einpassung FitText(const SeitenRechteck& r, const CDiagrammAnsicht& ansicht);
    // The page as laid out fits r without reduction.
    bool Fits(const SeitenRechteck& r, const CDiagrammAnsicht& ansicht);
    void DrawEnclosure(int page, int lastPage, int right, int bottom);

    // The section list after a diagram printout: the sections whose limit and lane width found
    // no room at their strip, one line each ("Seite 1: 0,0000–0,0200 km GW 4.0mm FSB 300cm",
    // UTF-8), neighbours with the same values as one; in columns on pages with supplier block,
    // headline and enclosure label.
    static std::vector<std::string> SectionListEntries(const std::vector<UngenannterAbschnitt>& a);
    int SectionListPages(const SeitenRechteck& r, const std::vector<std::string>& eintraege);
    // Page `index` (0-based) of the list, printed as page `page` of `lastPage`.
    void PrintSectionListPage(int index, int page, int lastPage, const SeitenRechteck& r,
                              const std::vector<std::string>& eintraege);

    // The metadata block kind for a run's format code; 0 for none.
    static int HeaderBlockKind(int dateiformat);
    std::string EnclosureText(int page, int lastPage) const;   // Windows-1252
    std::string DateText() const;                              // Windows-1252

private:
    struct Zelle {
        int dx;
        int zeile;
        bool label;
        std::string text;   // Windows-1252
        bool grenzwerte = false;   // the limit list
    };
    struct Block {
        std::vector<Zelle> zellen;
        std::vector<std::string> listeImFeld;     // UTF-8 lines of the limit list in its cell
        std::vector<std::string> listeDarunter;   // its lines in the rows below the block
        int zeilen = 0;                            // rows in all
        bool gekuerzt = false;                     // the limit list goes on elsewhere
    };
    Block Aufbauen(int x0, int kind, int rechts);
    // Whether a column has a text in a row, and where a text of a column must end (relative
    // to x0): before the next column of its row or the enclosure label.
    static bool Belegt(const std::vector<Zelle>& zellen, int dx, int zeile);
    static int Ende(const std::vector<Zelle>& zellen, int dx, int zeile, int x0, int rechts);
    // A text from x up to (not beyond) xEnde; with raumUnten below y, room to wrap into.
    void Label(int x, int xEnde, int y, const std::string& cp1252);
    void Value(int x, int xEnde, int y, int raumUnten, const std::string& cp1252);
    std::string Translated(const char* key, bool mitDoppelpunkt) const;

    struct ListenSatz {
        int zeilen = 0, spalten = 0, spalte = 0;   // rows and columns per page, column width
    };
    ListenSatz ListenLayout(const SeitenRechteck& r, const std::vector<std::string>& eintraege);
    void PrintDiagramPageAt(int page, int lastPage, const SeitenRechteck& r, CDiagrammAnsicht& ansicht);

    platform::Surface& surface_;
    int prozent_ = 100;   // the reduction the page is drawn with (100: none)
    int zeilenMax_ = 1 << 20;
    bool kappen_ = true;        // the limit list ends where the block would meet the strips   // rows the metadata block may take on the page being laid out
    const CNivoraDoc& doc_;
    const AnwendungsKontext& kontext_;
    std::string datum_;
};

// Today's date as "DD.MM.YYYY" from the system clock (local time).
std::string TodayText();
