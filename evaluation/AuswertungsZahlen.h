#pragma once
// The figures the evaluation pages print, per section and for the route, read from the
// printout's lines (AuswertungsDruck::BuildPages): rows, sums and deductions as printed, so a
// summary of a run never counts differently from its evaluation pages.

#include <string>
#include <vector>

class AuswertungsDruck;

struct ABSCHNITTSZAHLEN {
    long long von = 0;        // dm, as the section's "Teilabschnitt" row prints it
    long long bis = 0;
    long long laenge = 0;     // dm
    bool ausgewertet = true;
    int ueberschreitungen = 0;   // exceedance rows
    int beruecksichtigt = 0;     // of them the ones counted in the sum of p²
    int bereiche = 0;            // excluded-range rows
    long long summePQ = 0;       // printed only when the section is evaluated
    std::string abzug;           // "%.2f"; empty when the page prints no deduction
    int seiten = 0;
};

struct AUSWERTUNGSZAHLEN {
    std::vector<ABSCHNITTSZAHLEN> abschnitte;
    long long summePQGes = 0;   // the totals line of the last page
    std::string abzugGes;       // "%.2f"; empty when no section has a deduction
    int seiten = 0;
};

// druck: built (BuildPages) from the document's sorted evaluation lines.
AUSWERTUNGSZAHLEN ReadEvaluationFigures(const AuswertungsDruck& druck);
