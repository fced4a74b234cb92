#pragma once
// Where a strip's part of a run's curve starts: the first selected point at or beyond a
// station, found by binary search. Kept across strips for every run drawn.

#include <cstddef>
#include <vector>

class CMessFahrtDaten;

class CKurvenIndex {
public:
    // Index of the first selected point of run whose station + off is at or beyond a in the
    // run's direction; SelectionCount() when there is none. Binary search, over the stations
    // themselves when they are monotone, otherwise over their running extreme (built once).
    int FirstPointAtOrBeyond(const CMessFahrtDaten& run, long long a, long long off);

private:
    // Running maximum (ascending) or minimum (descending) of a run's stations, kept while
    // the run's points stay the same.
    struct Eintrag {
        const CMessFahrtDaten* lauf = nullptr;
        const void* daten = nullptr;
        std::size_t anzahl = 0;
        int erste = 0, mitte = 0, letzte = 0;
        bool aufsteigend = true;
        bool monoton = true;
        std::vector<int> extrem;   // only for runs that are not monotone
    };
    const Eintrag& IndexFor(const CMessFahrtDaten& run);
    static const Eintrag& BuildIndex(Eintrag& k, const CMessFahrtDaten& run);

    std::vector<Eintrag> indizes_;
};
