#include "evaluation/AbschnitteAusMessfahrt.h"

#include <climits>

AbschnitteAusMessfahrt AbschnitteAusMessfahrt::Derive(std::span<const MESSUNG> points, int rangeStart,
                                                      int rangeEnd, int runLimit)
{
    AbschnitteAusMessfahrt result;
    AbschnittListe& liste = result.liste;
    liste.SetRange(rangeStart, rangeEnd);
    const int n = static_cast<int>(points.size());
    const bool descending = !liste.aufsteigend;

    // A section closes at the first point that differs from its first point in width or
    // limit, or at the last point; the closing point opens the next section and counts in
    // both sections' statistics. Nothing opens at the last point.
    // Whether any point has a speed, found on the way: without one, every speed statistic is
    // empty, and the two walks that would find that out are spared (a million points are
    // 40 MB to read each time).
    bool speeds = n > 0 && points[0].geschw >= 0;
    if (n > 0) {
        int first = 0;
        for (int i = n == 1 ? 0 : 1; i < n; ++i) {
            const MESSUNG& f = points[static_cast<size_t>(first)];
            const MESSUNG& p = points[static_cast<size_t>(i)];
            speeds |= p.geschw >= 0;
            if (i < n - 1 && p.breite == f.breite && p.grenzwert == f.grenzwert) continue;
            Abschnitt a;
            a.indexVon = first;
            a.indexBis = i + 1;
            a.von = descending && f.station < INT_MAX ? f.station + 1 : f.station;
            a.breite = f.breite;
            a.grenzwert = f.grenzwert < 1 ? runLimit : f.grenzwert;
            a.auswerten = a.grenzwert >= 1;
            liste.abschnitte.push_back(a);
            first = i;
        }
    }

    liste.Normalize();
    if (!speeds) return result;
    for (Abschnitt& a : liste.abschnitte) {
        const SpeedStatistics s = SpeedStatistics::Compute(points, a.indexVon, a.indexBis);
        a.mittlereGeschw = s.mittlereGeschw;
        a.standardabweichung = s.standardabweichung;
        a.varK = s.varK;
    }
    result.gesamt = liste.RouteStatistics(points);
    return result;
}
