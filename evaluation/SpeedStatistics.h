#pragma once
// Driving-speed statistics over measurement points of a run's selection: mean speed,
// standard deviation and coefficient of variation, each as "%.1lf" text or empty.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "measurement/Messung.h"

// Admits a point by its station (dm); an empty filter admits every point.
using StationFilter = std::function<bool(int station)>;

// Measurement-point index range of one section; found false when no range could be formed.
struct IndexRange {
    bool found = false;
    int first = 0;   // first index
    int end = 0;     // end index, exclusive
};

struct SpeedStatistics {
    std::string mittlereGeschw;
    std::string standardabweichung;
    std::string varK;

    bool Empty() const { return mittlereGeschw.empty(); }
    // "%s|%s|%s" as the route statistics are stored.
    std::string Text() const;

    // Points first..end-1 (clamped to the list) whose geschw >= 0 and that the filter admits.
    // All three texts are empty when the speed sum is not above 0 or at most one point counts.
    static SpeedStatistics Compute(std::span<const MESSUNG> points, int first, int end,
                                   const StationFilter& filter = {});

    // Index range of a section from von to bis on consecutive point pairs: an end point
    // equal to station i or strictly between stations i and i+1 gives i, equal to station
    // i+1 gives i+1, the first such pair winning.
    static IndexRange SectionIndexRange(std::span<const MESSUNG> points, int von, int bis);
    // The same for many sections at once, in O((points + sections) log sections).
    struct VonBis {
        int von = 0;
        int bis = 0;
    };
    static std::vector<IndexRange> SectionIndexRanges(std::span<const MESSUNG> points,
                                                      const std::vector<VonBis>& sections);

    // Statistics of one section over its index range (no filter); empty when not found.
    static SpeedStatistics ForSection(std::span<const MESSUNG> points, const IndexRange& range);
};
