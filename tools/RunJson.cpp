/*
 * Writes a measurement run as one JSON object, its single values first and its lists last. The
 * lists go out in full or as counts, as the options ask. Measured points and selected points share
 * one writer, which finds the remark of a point by the point's index in the run.
 */
#include "tools/RunJson.h"

#include "measurement/MessFahrtDaten.h"
#include "tools/Json.h"

namespace cli {

namespace {

// Each element is held only as a view for one step, so the iterators must yield views or
// references to stored text, not temporary strings.
template <typename Texts>
void WriteTexts(JsonWriter& json, const Texts& texts)
{
    json.BeginArray();
    for (std::string_view t : texts) json.Cp1252(t);
    json.EndArray();
}

// punkt(i): the index among the run's points of points[i], for its remark. The points come in
// the run's order, so one walk over the remarks serves them all.
template <typename Points, typename Punkt>
void WritePoints(JsonWriter& json, const Points& points, const CKommentare& kommentare, Punkt punkt)
{
    json.BeginArray();
    // next never moves back, so the remarks must ascend by point index just as the points do. With
    // remarks on points 2 and 5 and selected points 4, 5 and 6, point 4 skips the first remark and
    // gets none, point 5 matches, and point 6 moves next to the end.
    auto next = kommentare.begin();
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t p = punkt(i);
        while (next != kommentare.end() && next->punkt < p) ++next;
        // A match leaves next where it is, so of two remarks on one point the first would be
        // taken; the following higher index passes both.
        const CKommentar* k = next != kommentare.end() && next->punkt == p ? &next->kommentar : nullptr;
        // A remark whose Flag() is false still has its text written.
        WritePoint(json, points[i], k && k->Flag(), k ? k->view() : std::string_view());
    }
    json.EndArray();
}

}  // namespace

void WritePoint(JsonWriter& json, const MESSUNG& m, bool hatKommentar, std::string_view kommentar)
{
    json.BeginObject();
    json.Int("station", m.station);
    json.Int("wert", m.wert);
    json.Int("breite", m.breite);
    json.Double("geschw", m.geschw);
    json.Int("grenzwert", m.grenzwert);
    json.Bool("hatKommentar", hatKommentar);
    json.Cp1252("kommentar", kommentar);
    json.EndObject();
}

// The object begins here without a key, so the caller must have brought the writer to a place
// where a value may stand.
void WriteRun(JsonWriter& json, const CMessFahrtDaten& run, const RunJsonOptions& options)
{
    json.BeginObject();
    json.Int("dateiformat", run.dateiformat);
    json.Bool("gelesen", run.gelesen);
    json.Bool("unvollstaendig", run.unvollstaendig);
    json.Key("dateipfad");
    json.Utf8OrCp1252(run.dateipfad);   // a file-system path, not a Windows-1252 text
    json.Int("abgebrochenBeiZeile", run.abgebrochenBeiZeile);
    json.Int("vonStation", run.vonStation);
    json.Int("bisStation", run.bisStation);
    json.Int("grenzwert", run.grenzwert);
    json.Int("verschiebung", run.verschiebung);
    json.Int("kalibrierwert", run.kalibrierwert);
    json.Cp1252("kilometrierungAngepasst", run.kilometrierungAngepasst);
    json.Bool("reihenfolgeUmkehren", run.reihenfolgeUmkehren);
    json.Double("vergleichsOffset", run.vergleichsOffset);
    json.Int("anzahlMitGeschw", run.anzahlMitGeschw);
    json.Cp1252("messungNr", run.messungNr);
    json.Cp1252("datum", run.datum);
    json.Cp1252("dienststelle", run.dienststelle);
    json.Cp1252("abteilung", run.abteilung);
    json.Cp1252("pruefer", run.pruefer);
    json.Cp1252("strTyp", run.strTyp);
    json.Cp1252("strNr", run.strNr);
    json.Cp1252("kopfText", run.kopfText);
    json.Cp1252("strasse", run.strasse);
    json.Cp1252("startKm", run.startKm);
    if (options.summary) {
        // With zeilen off the count is left out as well, so a reader finds no key rather than a 0.
        if (options.zeilen) json.Int("zeilenAnzahl", static_cast<long long>(run.zeilen.size()));
        json.Int("exportZeilenAnzahl", static_cast<long long>(run.exportZeilen.size()));
        json.Int("messungenAnzahl", static_cast<long long>(run.messungen.size()));
        json.Int("auswahlAnzahl", static_cast<long long>(run.auswahl.size()));
    } else {
        if (options.zeilen) {
            json.Key("zeilen");
            WriteTexts(json, run.zeilen);
        }
        json.Key("exportZeilen");
        WriteTexts(json, run.exportZeilen);
        json.Key("messungen");
        // In the full list the position already is the index that the remarks use.
        WritePoints(json, run.messungen, run.kommentare, [](size_t i) { return i; });
        json.Key("auswahl");
        // A position in the selection is not a point index, so Punkt(i) translates it before the
        // remarks are searched.
        WritePoints(json, run.auswahl, run.kommentare, [&](size_t i) { return run.auswahl.Punkt(i); });
    }
    json.EndObject();
}

}  // namespace cli
