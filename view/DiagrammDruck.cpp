#include "view/DiagrammDruck.h"

#include <algorithm>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/Surface.h"
#include "view/DiagrammAnsicht.h"

CDiagrammDruck::CDiagrammDruck(CNivoraDoc& doc, const AnwendungsKontext& kontext)
    : doc_(doc), kontext_(kontext)
{
}

DiagrammDruckErgebnis CDiagrammDruck::Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen)
{
    CDiagrammAnsicht ansicht(doc_, &kontext_);
    ansicht.SetStreifenProSeite(optionen.streifenProSeite);
    ansicht.raster2m = optionen.raster2m;
    return Print(surface, optionen, ansicht);
}

DiagrammDruckErgebnis CDiagrammDruck::Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen,
                                            CDiagrammAnsicht& ansicht)
{
    ansicht.ComputePages();
    ansicht.SetZoomForPrint();

    DiagrammDruckErgebnis e;
    e.seitenAnzahl = ansicht.seitenAnzahl;
    e.vonSeite = std::max(1, optionen.vonSeite);
    e.bisSeite = optionen.bisSeite <= 0 ? e.seitenAnzahl : std::min(optionen.bisSeite, e.seitenAnzahl);
    if (e.bisSeite < e.vonSeite) return e;

    // The enclosure labels count against the last page printed, as with a print dialog range.
    CPlotPageFrame frame(surface, doc_, kontext_, optionen.datum);
    const bool warAktiv = ansicht.druckAktiv;
    ansicht.druckAktiv = true;
    for (int p = e.vonSeite; p <= e.bisSeite; ++p) {
        surface.BeginPage(p);
        frame.PrintDiagramPage(p, e.bisSeite, optionen.druckbereich, ansicht);
        surface.EndPage();
    }
    ansicht.druckAktiv = warAktiv;
    return e;
}
