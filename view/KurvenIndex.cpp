/*
 * Finds where a run first reaches a station by bisecting values that never turn back: the stations
 * themselves, or their running extreme if they do. Each query goes through IndexFor, which has
 * BuildIndex refill the run's entry when its data no longer match.
 */
#include "view/KurvenIndex.h"

#include <algorithm>

#include "measurement/MessFahrtDaten.h"

const CKurvenIndex::Eintrag& CKurvenIndex::IndexFor(const CMessFahrtDaten& run)
{
    const CAuswahl& p = run.auswahl;
    const std::size_t n = p.size();
    const bool asc = run.IsAscending();
    // With 5 points the samples are indices 0, 2 and 4; an empty run gives three zeros.
    const int erste = n ? p.Station(0) : 0, mitte = n ? p.Station(n / 2) : 0, letzte = n ? p.Station(n - 1) : 0;
    for (Eintrag& k : indizes_) {
        if (k.lauf != &run) continue;
        if (k.daten == p.Raw().data() && k.anzahl == n && k.aufsteigend == asc && k.erste == erste && k.mitte == mitte &&
            k.letzte == letzte)
            return k;
        // Resetting the entry in place keeps one entry per run.
        k = Eintrag{};
        k.lauf = &run;
        return BuildIndex(k, run);
    }
    // Growing the vector can move the entries, so a returned reference holds only until the next
    // IndexFor call.
    indizes_.push_back(Eintrag{});
    indizes_.back().lauf = &run;
    return BuildIndex(indizes_.back(), run);
}

const CKurvenIndex::Eintrag& CKurvenIndex::BuildIndex(Eintrag& k, const CMessFahrtDaten& run)
{
    const CAuswahl& p = run.auswahl;
    const std::size_t n = p.size();
    k.daten = p.Raw().data();
    k.anzahl = n;
    k.aufsteigend = run.IsAscending();
    k.erste = n ? p.Station(0) : 0;
    k.mitte = n ? p.Station(n / 2) : 0;
    k.letzte = n ? p.Station(n - 1) : 0;
    k.monoton = true;
    for (std::size_t i = 1; i < n && k.monoton; ++i)
        k.monoton = k.aufsteigend ? p.Station(i - 1) <= p.Station(i) : p.Station(i - 1) >= p.Station(i);
    k.extrem.clear();
    if (!k.monoton) {
        // The running extreme is monotone, and the first point that reaches a is the first
        // index where the running extreme reaches it.
        k.extrem.resize(n);
        int m = p.Station(0);
        for (std::size_t i = 0; i < n; ++i) {
            // Ascending stations 10, 30, 20, 40 become 10, 30, 30, 40, so a target of 25 is found
            // at index 1.
            m = k.aufsteigend ? std::max(m, p.Station(i)) : std::min(m, p.Station(i));
            k.extrem[i] = m;
        }
    }
    return k;
}

int CKurvenIndex::FirstPointAtOrBeyond(const CMessFahrtDaten& run, long long a, long long off)
{
    const Eintrag& k = IndexFor(run);
    const CAuswahl& p = run.auswahl;
    const long long ziel = a - off;
    std::size_t lo = 0, hi = p.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const long long s = k.monoton ? p.Station(mid) : k.extrem[mid];
        const bool erreicht = k.aufsteigend ? s >= ziel : s <= ziel;
        // mid may itself be the first hit, so hi stops on it.
        if (erreicht)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<int>(lo);
}
