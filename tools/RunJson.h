#pragma once
// A measurement run as a JSON object, keyed by the run's member names.

#include <string_view>

class CMessFahrtDaten;
struct MESSUNG;

namespace cli {

class JsonWriter;

struct RunJsonOptions {
    bool summary = false;    // counts instead of zeilen, exportZeilen, messungen and auswahl
    bool zeilen = true;      // comparison runs are written without their lines
};

void WriteRun(JsonWriter& json, const CMessFahrtDaten& run, const RunJsonOptions& options = {});
// {station, wert, breite, geschw, grenzwert, hatKommentar, kommentar}
void WritePoint(JsonWriter& json, const MESSUNG& m, bool hatKommentar, std::string_view kommentar);

}  // namespace cli
