// The evaluation printout: the builder and the page renderer on a document of fuzzed sections,
// exceedances, remarks and excluded ranges (first byte even), or the renderer on printout lines
// taken straight from the input (first byte odd), every page drawn into a recording surface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "fuzz/FuzzDoc.h"
#include "platform/RecordingSurface.h"

namespace {

// Page ends and the end line, so that raw input reaches the page renderer's key lists.
std::vector<std::string> RawLines(FuzzedDataProvider& p)
{
    static const char* const kEnds[] = {"FF ABSCH_UMBRUCH |", "FF ABSCH_ENDE |", "ENDE"};
    std::vector<std::string> lines;
    while (p.remaining_bytes() > 0 && lines.size() < 400) {
        std::string line = p.ConsumeRandomLengthString(600);
        if (p.ConsumeIntegralInRange<int>(0, 3) == 0)
            line = kEnds[p.ConsumeIntegralInRange<int>(0, 2)] + line;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    FuzzedDataProvider p(data, size);
    const bool raw = p.ConsumeBool();
    CNivoraDoc doc;
    platform::RecordingSurface surface;

    if (raw) {
        std::vector<std::string> raw = RawLines(p);
        int seiten = 0;
        for (const std::string& l : raw)
            if (l.rfind("FF ", 0) == 0) ++seiten;
        doc.auswertungsDruck.SetLines(std::move(raw), seiten);
        // Lines built elsewhere: the renderer must not trust them.
        for (int page = 1; page <= 3; ++page) DrawEvaluationPage(surface, doc, page, 3, kAuswertungsBlatt);
        std::vector<std::string> input = doc.auswertungsDruck.Lines();
        doc.auswertungsDruck.BuildPages(input);
        for (int page = 1; page <= doc.auswertungsDruck.PageCount() && page <= 4; ++page)
            DrawEvaluationPage(surface, doc, page, doc.auswertungsDruck.PageCount(), kAuswertungsBlatt);
        return 0;
    }

    fuzzdoc::FillDocument(p, doc);
    const AnwendungsKontext kontext;
    CDruckAuftrag o(doc, kontext, CDruckAuftrag::Art::Auswertung);
    // A printable rectangle inside the sheet.
    if (p.ConsumeBool()) {
        o.druckbereich.left = p.ConsumeIntegralInRange<int>(0, 5000);
        o.druckbereich.bottom = p.ConsumeIntegralInRange<int>(0, 5000);
        o.druckbereich.right = p.ConsumeIntegralInRange<int>(o.druckbereich.left + 1, 21000);
        o.druckbereich.top = p.ConsumeIntegralInRange<int>(o.druckbereich.bottom + 1, 29700);
    }
    o.vonSeite = p.ConsumeIntegralInRange<int>(1, 3);
    o.bisSeite = p.ConsumeBool() ? 0 : o.vonSeite + p.ConsumeIntegralInRange<int>(0, 3);
    o.Print(surface);
    return 0;
}
