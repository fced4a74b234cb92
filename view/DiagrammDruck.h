#pragma once
// The diagram printout: every page of a page range drawn as on paper — factor 1.0, paper
// page origin, frame and product line — each page between BeginPage and EndPage.
// Used by nivora-cli and by the desktop print and preview.

#include <string>

#include "view/PlotPageFrame.h"

namespace platform { class Surface; }
class CNivoraDoc;
class CDiagrammAnsicht;
struct AnwendungsKontext;

struct DiagrammDruckOptionen {
    int streifenProSeite = 3;    // 2 or 3; anything else prints three
    bool raster2m = false;
    std::string datum;           // "DD.MM.YYYY"; empty: today
    SeitenRechteck druckbereich; // default: the whole A4 landscape sheet
    int vonSeite = 1;            // page range, 1-based and inclusive
    int bisSeite = 0;            // 0: up to the last page
};

struct DiagrammDruckErgebnis {
    int seitenAnzahl = 0;   // pages of the whole diagram
    int vonSeite = 0;       // pages actually printed (none when vonSeite > bisSeite)
    int bisSeite = -1;
    int listenSeiten = 0;   // pages of the section list after the diagram pages
    int Gedruckt() const { return bisSeite >= vonSeite ? bisSeite - vonSeite + 1 + listenSeiten : 0; }
};

class CDiagrammDruck {
public:
    CDiagrammDruck(CNivoraDoc& doc, const AnwendungsKontext& kontext);

    // Lays the run out afresh with the strips and 2-m grid of the options and prints the
    // range, clamped to the diagram's pages; a range that holds no page prints nothing.
    DiagrammDruckErgebnis Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen);
    // The same with a view's own layout (its strips per page and 2-m grid; the options' are
    // not used). The view is left at zoom level 5, as after every printout.
    DiagrammDruckErgebnis Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen,
                                CDiagrammAnsicht& ansicht);

private:
    // A section shorter than its label may need on paper.
    bool KurzeAbschnitte(const CDiagrammAnsicht& ansicht) const;

    CNivoraDoc& doc_;
    const AnwendungsKontext& kontext_;
};
