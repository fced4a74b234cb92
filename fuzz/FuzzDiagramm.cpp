// The diagram printout on a document of fuzzed runs (main and comparison), sections, exceedances
// and texts, a few pages of it drawn into a recording surface.

#include <cstddef>
#include <cstdint>

#include "document/AnwendungsKontext.h"
#include "fuzz/FuzzDoc.h"
#include "platform/RecordingSurface.h"
#include "view/DiagrammDruck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    FuzzedDataProvider p(data, size);
    CNivoraDoc doc;
    AnwendungsKontext kontext;
    DiagrammDruckOptionen o;
    o.streifenProSeite = p.ConsumeIntegralInRange<int>(1, 4);
    o.raster2m = p.ConsumeBool();
    o.datum = "24.12.2026";
    // A printable rectangle inside the sheet.
    if (p.ConsumeBool()) {
        o.druckbereich.left = p.ConsumeIntegralInRange<int>(0, 5000);
        o.druckbereich.bottom = p.ConsumeIntegralInRange<int>(0, 5000);
        o.druckbereich.right = p.ConsumeIntegralInRange<int>(o.druckbereich.left + 1, 29700);
        o.druckbereich.top = p.ConsumeIntegralInRange<int>(o.druckbereich.bottom + 1, 21000);
    }
    o.vonSeite = p.ConsumeIntegralInRange<int>(1, 4);
    o.bisSeite = o.vonSeite + p.ConsumeIntegralInRange<int>(0, 2);
    const int massstab = p.ConsumeBool() ? 400 : p.ConsumeIntegralInRange<int>(-10, 10000);
    kontext.vorgabenNeueFahrten.linkerRand = p.ConsumeIntegralInRange<int>(0, 1);
    fuzzdoc::FillDocument(p, doc);
    doc.bearbeitungsstand.SetMassstab(massstab);

    platform::RecordingSurface::Options ro;
    ro.keepRecords = false;
    platform::RecordingSurface surface(ro);
    CDiagrammDruck(doc, kontext).Print(surface, o);
    return 0;
}
