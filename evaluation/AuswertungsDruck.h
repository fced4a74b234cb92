#pragma once
// Builds the evaluation printout: the table rows of every section, page breaks, and one
// command line per page carrying the values of that page's header and footer.

#include <string>
#include <vector>

#include "evaluation/Ueberschreitung.h"

class CBearbeitungsstand;

class AuswertungsDruck {
public:
    AuswertungsDruck(const CBearbeitungsstand& stand,
                     const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche);

    // input: the evaluation lines, one per exceedance, in sorted order.
    void BuildPages(const std::vector<std::string>& input);
    int PageCount() const { return seitenAnzahl; }
    std::string Line(int index) const;
    int LineCount() const { return static_cast<int>(zeilen.size()); }

    std::vector<std::string> zeilen;
    int seitenAnzahl = 0;

private:
    const CBearbeitungsstand& stand_;
    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche_;
};
