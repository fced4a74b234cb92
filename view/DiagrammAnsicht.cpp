/*
 * Draws one page of the diagram strip by strip and records where each strip lies for mouse
 * picking. ComputePages must run first, as DrawPage takes strip starts and offsets from the
 * layout. The drawing context is shared with the renderer, which is how the page number reaches
 * it.
 */
#include "view/DiagrammAnsicht.h"

#include <cstdlib>

#include "base/Util.h"
#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "document/Uebersetzung.h"
#include "page/FrameElements.h"

// The members are built in the order the class declares them, and that order matters: kontext_
// takes references to layout_ and possibly to *eigeneUebersetzung_, and renderer_ takes kontext_.
CDiagrammAnsicht::CDiagrammAnsicht(CNivoraDoc& doc, const AnwendungsKontext* kontext)
    : doc_(doc),
      eigeneUebersetzung_(kontext ? nullptr : std::make_unique<CUebersetzung>()),
      layout_(doc.messfahrt),
      kontext_(doc, layout_, kontext ? kontext->uebersetzung : *eigeneUebersetzung_,
               kontext ? kontext->versionText : ProgramVersionText()),
      renderer_(kontext_)
{
}

// Defined here because the header only declares CUebersetzung, and unique_ptr needs the complete
// type to delete it.
CDiagrammAnsicht::~CDiagrammAnsicht() = default;

void CDiagrammAnsicht::ComputePages()
{
    CBearbeitungsstand& stand = doc_.bearbeitungsstand;
    if (!CDiagrammLayout::MassstabUnterstuetzt(stand.Massstab())) stand.SetMassstab(400);
    layout_.ComputePages(stand.Massstab());
}

void CDiagrammAnsicht::DrawPage(platform::Surface& surface, int page)
{
    const int hoehe = layout_.H();
    trefferFlaechen_.Clear();
    kontext_.seite = page;
    for (int k = 0; k < 3; ++k) {
        if (!layout_.StripDrawn(page, k)) continue;
        const long long a = layout_.StripStart(page, k);
        const platform::Point o = layout_.StripOffset(k);
        // Restores the surface at the end of each round, so the strip offsets do not add up.
        platform::SurfaceState keep(surface);
        surface.OffsetOrigin(o.x, o.y);
        EstimateExceedancePages(page, a);
        // The origin is read after the shift, so the area is that of this strip; it reaches
        // upwards from the origin by hoehe.
        const platform::Point s = surface.GetOrigin();
        trefferFlaechen_.AddStrip(s.x, s.y, s.x + layout_.W(), s.y - hoehe, a, layout_.StripEnd(a));
        renderer_.DrawStrip(surface, a, hoehe, k == 0, layout_.ZweiStreifenModus());
    }
}

platform::Point CDiagrammAnsicht::PaperPageOrigin(int left, int top, int right, int bottom) const
{
    return CDiagrammLayout::PaperPageOrigin(left, top, right, bottom, doc_.bearbeitungsstand.vorgaben.linkerRand);
}

std::string CDiagrammAnsicht::TitleText() const
{
    return Sprintf("%s   Seite %d von %d", doc_.dokumentName.c_str(), layout_.AktuelleSeite(), layout_.SeitenAnzahl());
}

void CDiagrammAnsicht::EstimateExceedancePages(int page, long long stripStart)
{
    if (page != 1) {
        seitenSchaetzungOffen = true;
        return;
    }
    if (!seitenSchaetzungOffen) return;
    UeberschreitungsVerwaltung& u = doc_.ueberschreitungen;
    for (int i = 0; i < u.Count(); ++i) {
        const double d = std::abs(static_cast<double>(u.Exceedance(i).station) - static_cast<double>(stripStart));
        // A station 7500 dm from the strip start gives 2.5, cut to 2, and so page 3.
        u.SetPage(i, SaturateToInt(d / 3000.0) + 1);
    }
    // Cleared so that the other strips of page 1 do not overwrite the estimate with their own
    // starts.
    seitenSchaetzungOffen = false;
}
