#pragma once
// Track sections derived from the points of a run when the processing state holds none:
// a new section wherever lane width or limit changes, with speed statistics per section
// and for the whole route.

#include <vector>

#include "evaluation/AbschnittListe.h"
#include "evaluation/SpeedStatistics.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/Messung.h"

struct AbschnitteAusMessfahrt {
    AbschnittListe liste;        // normalised, with statistics; liste.Text() is "ABSCHNITTE"
    SpeedStatistics gesamt;      // whole route, filtered by the list ("STATGES")

    // points: the run's selection; the range is the evaluated range (start, end) in dm;
    // runLimit replaces a point limit below 1.
    static AbschnitteAusMessfahrt Derive(std::span<const MESSUNG> points, int rangeStart, int rangeEnd,
                                         int runLimit);
    // The same for a run whose range has been set.
    static AbschnitteAusMessfahrt Derive(const CMessFahrtDaten& run)
    {
        return Derive(run.auswahl.Raw(), run.vonStation, run.bisStation, run.RunLimit());
    }
};
