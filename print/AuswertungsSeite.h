#pragma once
// One page of the evaluation printout: page frame, header block with the contract and
// section data, the table of the page's rows, the sum line, on the last page the totals of
// the route, and on the last page of a section the signature block.
// Table rows and sums come only from the printout's lines; the rest from the document.

#include <string>

#include "page/SeitenRechteck.h"

namespace platform { class Surface; }
class AuswertungsDruck;
class CBearbeitungsstand;
class CNivoraDoc;

// The whole A4 portrait sheet.
constexpr SeitenRechteck kAuswertungsBlatt{0, 29700, 21000, 0};

// What a page reads besides its printout lines.
struct AuswertungsSeitenQuelle {
    const AuswertungsDruck& druck;
    const CBearbeitungsstand& stand;
    std::string waehrung;     // currency unit (Windows-1252)
    bool hatGeschw = false;   // the run has speeds; otherwise header field 25 is the mean speed
};

// The factor the page is reduced by on a printable rectangle: 1 where the fixed layout fits it,
// otherwise the largest that fits the layout into both its width and its height.
double EvaluationPageScale(const SeitenRechteck& r);

// Draws page `page` (1-based) of the printout into the printable rectangle r. lastPage is the
// last page of the print job: it carries the totals. False, and nothing drawn, when the
// printout has no such page. The surface state is restored on return.
bool DrawEvaluationPage(platform::Surface& surface, const AuswertungsSeitenQuelle& quelle, int page,
                        int lastPage, const SeitenRechteck& r);
bool DrawEvaluationPage(platform::Surface& surface, const CNivoraDoc& doc, int page, int lastPage,
                        const SeitenRechteck& r);
