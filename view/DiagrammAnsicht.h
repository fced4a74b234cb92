#pragma once
// The evenness diagram of one document: its layout (strips, pages, zoom, the page shown), the
// context its strips are drawn with, and the drawing of one page. The desktop view and the
// printout only call it; the geometry lives in CDiagrammLayout, the strip in
// CStreifenRenderer.

#include <memory>
#include <string>

#include "platform/Surface.h"
#include "view/DiagrammLayout.h"
#include "view/GetMouseDm.h"
#include "view/StreifenKontext.h"
#include "view/StreifenRenderer.h"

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

    CDiagrammLayout& Layout() { return layout_; }
    const CDiagrammLayout& Layout() const { return layout_; }

    // Strips and pages of the document's main run at its length scale; an unsupported scale is
    // replaced by 400 in the document first. Called before every screen paint.
    void ComputePages();

    // One page with the surface's origin at the page origin. Registers the strips' plot areas.
    void DrawPage(platform::Surface& surface, int page);
    // The plot areas of the strips last drawn, for mouse picking.
    const CGetMouseDm& TrefferFlaechen() const { return trefferFlaechen_; }

    // The paper page origin with the document's "linkerRand".
    platform::Point PaperPageOrigin(int left, int top, int right, int bottom) const;

    // The displayed title before a screen paint: "%s   Seite %d von %d" (Windows-1252).
    std::string TitleText() const;

    bool Raster2m() const { return kontext_.raster2m; }
    void SetRaster2m(bool an) { kontext_.raster2m = an; }

    // What the strips are drawn with: how the page is drawn (printout, 2-m grid, smallest cell,
    // the sections a printout lists) and the strip being drawn.
    CStreifenKontext& Kontext() { return kontext_; }
    const CStreifenKontext& Kontext() const { return kontext_; }
    CStreifenRenderer& Renderer() { return renderer_; }

    // Set at start for the whole application: the next strip drawn on page 1 estimates the
    // page of every exceedance; a strip of another page sets it again.
    static inline bool seitenSchaetzungOffen = true;

private:
    // The rough page of every exceedance, from the first strip drawn while page 1 is drawn.
    void EstimateExceedancePages(int page, long long stripStart);

    CNivoraDoc& doc_;
    std::unique_ptr<CUebersetzung> eigeneUebersetzung_;
    CDiagrammLayout layout_;
    CStreifenKontext kontext_;
    CStreifenRenderer renderer_;
    CGetMouseDm trefferFlaechen_;
};
