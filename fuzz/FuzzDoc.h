/*
 * Turns one stream of fuzzed bytes into a filled document, with FillDocument as the entry point.
 * The main run is filled first, because its range steers Station for the sections, exceedances,
 * texts and comparison runs that follow. All helpers draw from the same provider, so inserting,
 * removing or reordering a draw changes what saved inputs mean. Once the bytes are used up,
 * integer draws return their lower bound and booleans false, so the loops that can grow long also
 * stop on remaining_bytes.
 */
#pragma once
// Builds a document member by member from fuzzed data, as the open flow would leave it: the
// main run, comparison runs, the stored sections, exceedances with remarks, excluded ranges and
// the diagram's text lists. Values stay in the ranges the readers can produce.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "document/NivoraDoc.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzdoc {

// A text of up to `max` bytes; now and then one of the markers the stored texts carry.
inline std::string Text(FuzzedDataProvider& p, size_t max)
{
    static const char* const kMarkers[] = {"{{CRLF}}", "{{BOK}}", "<<<", ">>>", "|", "\xBF", "[", "]", "_", "#"};
    std::string t = p.ConsumeRandomLengthString(max);
    // The marker is added after the limited part, so the result can be 8 bytes longer than max: a
    // max of 6 can give 14 with "{{CRLF}}".
    if (p.ConsumeBool()) t += kMarkers[p.ConsumeIntegralInRange<size_t>(0, std::size(kMarkers) - 1)];
    return t;
}

// A station: mostly near the run, sometimes anywhere in the 32-bit range.
inline int Station(FuzzedDataProvider& p, int von, int bis)
{
    // One draw in sixteen takes this way. An exhausted provider does too, since its draw is 0, and
    // the station is then INT32_MIN.
    if (p.ConsumeIntegralInRange<int>(0, 15) == 0) return p.ConsumeIntegral<int>();
    // von may be greater than bis, so the two are ordered first: 500 and 200 give a draw from 100
    // to 600. The wide type keeps the margin of 100 from overflowing at the ends of the int range,
    // and the clamp brings the result back into it.
    const long long lo = std::min(von, bis), hi = std::max(von, bis);
    return static_cast<int>(std::clamp<long long>(p.ConsumeIntegralInRange<long long>(lo - 100, hi + 100), INT32_MIN, INT32_MAX));
}

// Replaces the run's points by a walk from start in equal steps, up or down, with rare jumps. Most
// other members are left alone; FillDocument sets the header fields of the main run afterwards.
inline void FillRun(FuzzedDataProvider& p, CMessFahrtDaten& run, int start, bool ascending)
{
    const int n = p.ConsumeIntegralInRange<int>(0, 3000);
    const int step = p.ConsumeBool() ? p.ConsumeIntegralInRange<int>(1, 20) : p.ConsumeIntegralInRange<int>(1, 100000);
    const bool mitGeschw = p.ConsumeBool();
    run.messungen.clear();
    run.kommentare.clear();
    // The walk is kept wider than a station, because jumps can add up past 32 bits. Just the
    // stored station is clamped, so the walk can leave the int range and come back, with points
    // stuck at the limit in between.
    long long s = start;
    for (int i = 0; i < n && p.remaining_bytes() > 0; ++i) {
        MESSUNG m;
        m.station = static_cast<int>(std::clamp<long long>(s, INT32_MIN, INT32_MAX));
        m.wert = p.ConsumeIntegralInRange<int>(-400, 400);
        if (p.ConsumeIntegralInRange<int>(0, 63) == 0) m.wert = p.ConsumeIntegral<int>();
        m.grenzwert = p.ConsumeBool() ? -1 : p.ConsumeIntegralInRange<int>(0, 200);
        m.breite = p.ConsumeIntegralInRange<int>(0, 500);
        if (mitGeschw) m.geschw = p.ConsumeFloatingPointInRange<double>(-1.0, 200.0);
        run.messungen.push_back(m);
        // The remark belongs to a point's index, so the point has to be in the vector before
        // size() - 1 names it.
        if (p.ConsumeIntegralInRange<int>(0, 31) == 0) run.SetComment(run.messungen.size() - 1, Text(p, 40));
        s += ascending ? step : -step;
        if (p.ConsumeIntegralInRange<int>(0, 255) == 0) s += p.ConsumeIntegral<int>();   // a mistyped station
    }
    // This has to wait for the loop to end: the selection can be a view over the points, and
    // push_back may move them in memory.
    run.NormalizeRange();
    run.RebuildSelection();
    run.gelesen = !run.messungen.empty();
}

inline void FillDocument(FuzzedDataProvider& p, CNivoraDoc& doc)
{
    const bool ascending = p.ConsumeBool();
    FillRun(p, doc.messfahrt, p.ConsumeIntegralInRange<int>(-100000, 100000), ascending);
    // Read after FillRun, which has just normalised the range for the new points.
    const int von = doc.messfahrt.vonStation, bis = doc.messfahrt.bisStation;
    // The header block a page draws follows the file format and its header texts.
    static const int kFormate[] = {1, 3, 4, 5, 6, 7, 1001, 1002, 1003};
    CMessFahrtDaten& run = doc.messfahrt;
    run.dateiformat = kFormate[p.ConsumeIntegralInRange<size_t>(0, std::size(kFormate) - 1)];
    for (std::string* t : {&run.messungNr, &run.datum, &run.dienststelle, &run.abteilung, &run.pruefer, &run.strTyp,
                           &run.strNr, &run.strasse, &run.startKm})
        *t = Text(p, 30);
    run.kopfText = Text(p, 300);
    run.grenzwert = p.ConsumeIntegralInRange<int>(-10, 300);
    CBearbeitungsstand& bs = doc.bearbeitungsstand;

    for (int n = 1; n <= 3; ++n) bs.SetHeadline(n, Text(p, 60));
    if (p.ConsumeBool()) bs.Set("KOPFFUSSDATEN", "[" + Text(p, 40) + "][" + Text(p, 200) + "][]");

    // Sections: start, width, limit, auxiliary value, k, price, evaluated, surface, statistics.
    std::string abschnitte;
    const int sections = p.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < sections; ++i) {
        // The texts may hold "|", "[" or "]" themselves, so a reader can find more fields or
        // sections than were written: a price of "a|b" turns the eleven fields into twelve.
        abschnitte += "[" + std::to_string(Station(p, von, bis)) + "|" + std::to_string(p.ConsumeIntegralInRange<int>(-10, 1000)) +
                      "|" + (p.ConsumeBool() ? std::to_string(p.ConsumeIntegralInRange<int>(0, 200)) : Text(p, 6)) + "|" +
                      std::to_string(p.ConsumeIntegralInRange<int>(0, 100)) + "|" + Text(p, 6) + "|" + Text(p, 8) + "|" +
                      (p.ConsumeBool() ? "1" : "0") + "|" + Text(p, 12) + "|" + Text(p, 5) + "|" + Text(p, 5) + "|" +
                      Text(p, 5) + "]";
    }
    // Each bound is the run's own or a separate draw, so the stored range can be reversed or lie
    // outside the run.
    bs.SetManuVonBis(p.ConsumeBool() ? von : Station(p, von, bis), p.ConsumeBool() ? bis : Station(p, von, bis));
    bs.SetAbschnitte(abschnitte);
    bs.Set("TPEBENE2017", p.ConsumeBool() ? "1" : "0");

    // The direction is asked of the main run, so this has to follow its FillRun.
    doc.ueberschreitungen.SetRunAscending(doc.messfahrt.IsAscending());
    std::string remarks;
    const int exceedances = p.ConsumeIntegralInRange<int>(0, 200);
    for (int i = 0; i < exceedances && p.remaining_bytes() > 0; ++i) {
        const int station = Station(p, von, bis);
        doc.ueberschreitungen.Add(station, p.ConsumeIntegralInRange<int>(-500, 500), p.ConsumeIntegralInRange<int>(-5, 60),
                                  p.ConsumeBool(), p.ConsumeBool() ? -1.0 : p.ConsumeFloatingPointInRange<double>(0, 300));
        // About one exceedance in four gets a remark. It reuses the station just added, as a fresh
        // draw would rarely hit an existing exceedance.
        if (p.ConsumeIntegralInRange<int>(0, 3) == 0)
            remarks += "[" + std::to_string(station) + "\xBF" + Text(p, 300) + "\xBF" + (p.ConsumeBool() ? "1" : "0") + "]";
    }
    // The remarks name exceedances by station, so they are read once these have been added.
    doc.ueberschreitungen.ReadRemarks(remarks);
    if (p.ConsumeBool()) doc.ueberschreitungen.ReadParameters(Text(p, 60), p.ConsumeIntegralInRange<int>(0, 1));
    else doc.ueberschreitungen.ReadParameters("", p.ConsumeIntegralInRange<int>(0, 1));

    const int ranges = p.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < ranges; ++i) {
        BEREICH_OHNE_ERKENNUNG_DATEN b;
        // The two ends are drawn separately, so a range may run backwards or be a single station.
        b.von = Station(p, von, bis);
        b.bis = Station(p, von, bis);
        b.bemerkung = Text(p, 80);
        doc.bereicheOhneErkennung.push_back(b);
    }
    const int texts = p.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < texts; ++i) {
        auto t = std::make_unique<TEXTDATEN>();
        t->station = Station(p, von, bis);
        // Both stations start equal, as for a text that has not been moved.
        t->stationOriginal = t->station;
        t->text = Text(p, 40);
        t->gruppe = p.ConsumeIntegralInRange<int>(0, 5);
        (p.ConsumeBool() ? doc.sterntexte : doc.freieTexte).push_back(std::move(t));
    }
    const int rangeTexts = p.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < rangeTexts; ++i) {
        auto t = std::make_unique<BEREICHSTEXTDATEN>();
        t->von = Station(p, von, bis);
        t->bis = Station(p, von, bis);
        t->text = Text(p, 40);
        t->gruppe = p.ConsumeIntegralInRange<int>(0, 5);
        doc.bereichstexte.push_back(std::move(t));
    }
    const int comparisons = p.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < comparisons; ++i) {
        // This name hides the main run's reference from above, so the lines below change the
        // comparison run. With at most four of them, i stays within 0 to 3.
        CMessFahrtDaten& run = doc.vergleichsfahrten[i];
        // The start lies mostly near the main run so that the two overlap, but the direction is
        // drawn anew and may be the opposite one.
        FillRun(p, run, Station(p, von, bis), p.ConsumeBool());
        run.vergleichsOffset = p.ConsumeFloatingPointInRange<double>(-100.0, 100.0);
    }
}

}  // namespace fuzzdoc
