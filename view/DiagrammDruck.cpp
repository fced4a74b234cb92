#include "view/DiagrammDruck.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/StatefulSurface.h"
#include "platform/Surface.h"
#include "view/DiagrammAnsicht.h"

namespace {

// Lays pages out without drawing them: texts are measured on the target, nothing reaches it.
class Messflaeche : public platform::StatefulSurface {
public:
    explicit Messflaeche(platform::Surface& ziel) : ziel_(ziel) {}
    void BeginPage(int) override {}
    void EndPage() override {}
    void Line(int, int, int, int) override {}
    void Rect(int, int, int, int) override {}
    void Polygon(const std::vector<platform::Point>&) override {}
    void Text(int, int, const std::string&) override {}
    void TextRect(int, int, int, int, const std::string&, platform::HAlign, platform::VAlign) override {}
    platform::Size TextExtent(const std::string& utf8) override
    {
        platform::SurfaceState keep(ziel_);
        ziel_.SetFont(Current().font);
        return ziel_.TextExtent(utf8);
    }

private:
    platform::Surface& ziel_;
};

}  // namespace

CDiagrammDruck::CDiagrammDruck(CNivoraDoc& doc, const AnwendungsKontext& kontext)
    : doc_(doc), kontext_(kontext)
{
}

DiagrammDruckErgebnis CDiagrammDruck::Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen)
{
    CDiagrammAnsicht ansicht(doc_, &kontext_);
    ansicht.Layout().SetStreifenProSeite(optionen.streifenProSeite);
    ansicht.SetRaster2m(optionen.raster2m);
    return Print(surface, optionen, ansicht);
}

DiagrammDruckErgebnis CDiagrammDruck::Print(platform::Surface& surface, const DiagrammDruckOptionen& optionen,
                                            CDiagrammAnsicht& ansicht)
{
    ansicht.ComputePages();
    ansicht.Layout().SetZoomForPrint();
    CStreifenKontext& k = ansicht.Kontext();

    DiagrammDruckErgebnis e;
    e.seitenAnzahl = ansicht.Layout().SeitenAnzahl();
    e.vonSeite = std::max(1, optionen.vonSeite);
    e.bisSeite = optionen.bisSeite <= 0 ? e.seitenAnzahl : std::min(optionen.bisSeite, e.seitenAnzahl);
    if (e.bisSeite < e.vonSeite) return e;

    // The enclosure labels count against the last page printed, as with a print dialog range.
    CPlotPageFrame frame(surface, doc_, kontext_, optionen.datum);
    const bool warAktiv = k.druckAktiv;
    k.druckAktiv = true;
    // Sections too short for their label at the scale may find no room at their strip: a
    // layout pass without drawing finds them, and pages after the diagram list them, so that
    // every section's limit and lane width stands in the printout.
    std::vector<std::string> liste;
    if (KurzeAbschnitte(ansicht)) {
        Messflaeche messen(surface);
        CPlotPageFrame probe(messen, doc_, kontext_, optionen.datum);
        k.ungenannt.clear();
        for (int p = e.vonSeite; p <= e.bisSeite; ++p) probe.PrintDiagramPage(p, e.bisSeite, optionen.druckbereich, ansicht);
        liste = CPlotPageFrame::SectionListEntries(k.ungenannt);
        k.ungenannt.clear();
    }
    e.listenSeiten = liste.empty() ? 0 : frame.SectionListPages(optionen.druckbereich, liste);
    const int letzte = e.bisSeite + e.listenSeiten;
    for (int p = e.vonSeite; p <= e.bisSeite; ++p) {
        surface.BeginPage(p);
        frame.PrintDiagramPage(p, letzte, optionen.druckbereich, ansicht);
        surface.EndPage();
    }
    for (int i = 0; i < e.listenSeiten; ++i) {
        surface.BeginPage(e.bisSeite + 1 + i);
        frame.PrintSectionListPage(i, e.bisSeite + 1 + i, letzte, optionen.druckbereich, liste);
        surface.EndPage();
    }
    k.ungenannt.clear();
    k.druckAktiv = warAktiv;
    return e;
}

bool CDiagrammDruck::KurzeAbschnitte(const CDiagrammAnsicht& ansicht) const
{
    // Shorter than 30 mm on paper: the two-line label of a section may not fit over it.
    const long long kurz = static_cast<long long>(ansicht.Layout().StreifenLaenge()) * 3000 / 25000;
    const std::vector<ABSCHNITT>& a = doc_.bearbeitungsstand.Sections();
    for (const ABSCHNITT& s : a)
        if (s.auswerten && std::llabs(static_cast<long long>(s.bis) - s.von) < kurz) return true;
    return false;
}
