#pragma once
// The track sections of the evaluated range in list form: parsed from the stored
// "ABSCHNITTE" groups, normalised against the range, given their speed statistics, and
// written back as group text.

#include <string>
#include <vector>

#include "state/Abschnitt.h"
#include "evaluation/SpeedStatistics.h"
#include "measurement/Messung.h"

class AbschnittListe {
public:
    AbschnittListe() = default;
    AbschnittListe(int rangeStart, int rangeEnd) { SetRange(rangeStart, rangeEnd); }

    void SetRange(int rangeStart, int rangeEnd);
    // Sets the range, appends every group of text and normalises.
    void Parse(const std::string& text, int rangeStart, int rangeEnd);
    // Every section's group text in brackets, concatenated.
    std::string Text() const;

    // Ends every section where the next one starts and the last at the range end, and
    // keeps every section within the range: one starting before the range start is moved
    // up to it, one reaching beyond the range end ends there, and a section left without
    // length is dropped. Afterwards sections never overlap.
    void Normalize();

    // Normalises, then gives every section its index range and speed statistics.
    void ComputeStatistics(std::span<const MESSUNG> points);

    // The text that Parse, ComputeStatistics and Text give for a stored text, without holding
    // every section as a record: a ".zi4" of 400,000 sections would take 90 MB that way.
    static std::string StoredTextWithStatistics(const std::string& text, int rangeStart, int rangeEnd,
                                                std::span<const MESSUNG> points);

    // Route filter: a station is admitted unless it lies in a section that is not evaluated
    // (von <= station < bis or bis <= station < von).
    bool Admits(int station) const;
    // The same filter as a snapshot of the current sections, answering in O(log sections).
    StationFilter RouteFilter() const;
    // Statistics of all points, filtered by the route filter ("STATGES").
    SpeedStatistics RouteStatistics(std::span<const MESSUNG> points) const;

    int Count() const { return static_cast<int>(abschnitte.size()); }

    std::vector<Abschnitt> abschnitte;
    int von = 0;                // range start, dm
    int bis = 0;                // range end, dm
    bool aufsteigend = false;   // von < bis
};
