/*
 * Writes an opened document into a JSON object that the caller has begun, going from the measuring
 * run over the comparison runs and the editing state to the exceedances, texts and names. The
 * static helpers each write one complete value, so the key must already be out when they are
 * called. Texts pass through the writer's Windows-1252 calls, while paths and the document's name
 * use the one that also takes UTF-8. The document is not const, because reading its exceedances
 * puts them in order.
 */
#include "tools/DocJson.h"

#include "document/NivoraDoc.h"
#include "base/Text.h"
#include "tools/Json.h"
#include "tools/RunJson.h"

namespace cli {

namespace {

void WriteVorgaben(JsonWriter& json, const VORGABEN& v)
{
    // Writes a fixed number of elements without knowing the array's size, so the counts given
    // below must not exceed the members' lengths.
    auto ints = [&](const char* name, const int* a, int n) {
        json.Key(name);
        json.BeginArray();
        for (int i = 0; i < n; ++i) json.Int(a[i]);
        json.EndArray();
    };
    json.BeginObject();
    ints("Farbe", v.Farbe, 9);
    ints("TextFarbe", v.TextFarbe, 6);
    ints("Dicke", v.Dicke, 9);
    json.Int("linkerRand", v.linkerRand);
    json.Int("VarKanzeigen", v.VarKanzeigen);
    json.Int("Nummerierung", v.Nummerierung);
    json.Int("MetadatenAufFolgeseiten", v.MetadatenAufFolgeseiten);
    json.Int("DisplaySpeed", v.DisplaySpeed);
    json.Int("SpiegelabfrageAbschalten", v.SpiegelabfrageAbschalten);
    json.Int("CheckNegativ", v.CheckNegativ);
    json.Cp1252("NrAusWertung", v.NrAusWertung);
    json.Cp1252("NrDiagramme", v.NrDiagramme);
    json.Int("Waerung", v.Waerung);
    json.EndObject();
}

// Nests two objects, the values read from the file and the defaults, inside its own; each inner
// one needs its key written just before it.
void WriteStand(JsonWriter& json, const CBearbeitungsstand& bs)
{
    json.BeginObject();
    json.Bool("vorhanden", bs.vorhanden);
    json.Key("pfad");
    json.Utf8OrCp1252(bs.pfad);
    json.Int("massstab", bs.massstab);
    json.Int("tpEbene2017", bs.tpEbene2017);
    json.Int("fahrbahnIndex", bs.fahrbahnIndex);
    json.Key("werte");
    // The keys in this object come from the data, so a reader can't count on a fixed set of names.
    json.BeginObject();
    // Keys are Windows-1252 texts of the file like the values.
    for (const auto& [k, v] : bs.werte) json.Cp1252(platform::FromCp1252(k), v);
    json.EndObject();
    json.Key("vorgaben");
    WriteVorgaben(json, bs.vorgaben);
    json.EndObject();
}

// Serves the lists whose entries sit at a single station. Each pointer is followed without a test,
// so the list must not hold null; an empty list gives an empty array.
void WriteTextList(JsonWriter& json, const std::vector<std::unique_ptr<TEXTDATEN>>& list)
{
    json.BeginArray();
    for (const auto& t : list) {
        json.BeginObject();
        json.Int("station", t->station);
        json.Int("stationOriginal", t->stationOriginal);
        json.Cp1252("text", t->text);
        json.Int("gruppe", t->gruppe);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

// Neither opens nor closes the outer object, which lets the caller add keys of its own. The
// summary option reaches only the runs; sections, exceedances and texts are written in full either
// way.
void WriteDocumentMembers(JsonWriter& json, CNivoraDoc& doc, const DocJsonOptions& options)
{
    RunJsonOptions runOptions;
    runOptions.summary = options.summary;
    json.Key("messfahrt");
    WriteRun(json, doc.messfahrt, runOptions);

    // Copied after summary was set, so the comparison runs follow the same choice, but their lines
    // are switched off in both cases.
    RunJsonOptions cmpOptions = runOptions;
    cmpOptions.zeilen = false;
    json.Key("vergleichsfahrten");
    json.BeginArray();
    for (const auto& run : doc.vergleichsfahrten) WriteRun(json, run, cmpOptions);
    json.EndArray();

    json.Key("bearbeitungsstand");
    WriteStand(json, doc.bearbeitungsstand);

    json.Key("abschnitte");
    json.BeginArray();
    for (const ABSCHNITT& a : doc.bearbeitungsstand.Sections()) {
        json.BeginObject();
        json.Int("von", a.von);
        json.Int("bis", a.bis);
        json.Int("breite", a.breite);
        json.Int("grenzwert", a.grenzwert);
        json.Int("hilfswert", a.hilfswert);
        json.Double("faktorK", a.faktorK);
        json.Double("einheitspreis", a.einheitspreis);
        json.Bool("auswerten", a.auswerten);
        json.Cp1252("fahrbahnoberflaeche", a.fahrbahnoberflaeche);
        json.Cp1252("mittlereGeschw", a.mittlereGeschw);
        json.Cp1252("standardabweichung", a.standardabweichung);
        json.Cp1252("varK", a.varK);
        json.EndObject();
    }
    json.EndArray();

    // Reading by index sorts and numbers the exceedances, as the diagram does before printing.
    UeberschreitungsVerwaltung& uv = doc.ueberschreitungen;
    json.Key("ueberschreitungen");
    json.BeginArray();
    for (int i = 0; i < uv.Count(); ++i) {
        // Read through the index rather than from the stored list, so the order and the running
        // numbers in the JSON are those of the sorted state.
        const UEBERSCHREITUNG u = uv.Exceedance(i);
        json.BeginObject();
        json.Int("seite", u.seite);
        json.Int("station", u.station);
        json.Int("messwert", u.messwert);
        json.Int("p", u.p);
        json.Int("lfdNr", u.lfdNr);
        json.Int("pQuadrat", u.pQuadrat);
        json.Bool("beruecksichtigen", u.beruecksichtigen);
        json.Double("geschw", u.geschw);
        json.EndObject();
    }
    json.EndArray();

    json.Key("bemerkungen");
    json.BeginObject();
    // Converts the key as well as the value, since both are texts of the document; the remarks
    // thus form an object, not an array.
    for (const auto& [k, v] : uv.bemerkungen) json.Cp1252(platform::FromCp1252(k), v);
    json.EndObject();
    json.Cp1252("auswertungsParameter", uv.auswertungsParameter);

    json.Key("sterntexte");
    WriteTextList(json, doc.sterntexte);
    json.Key("freieTexte");
    WriteTextList(json, doc.freieTexte);
    json.Key("bereichstexte");
    json.BeginArray();
    // These entries cover a range and have von and bis instead of a station, so WriteTextList
    // doesn't fit them.
    for (const auto& t : doc.bereichstexte) {
        json.BeginObject();
        json.Int("von", t->von);
        json.Int("bis", t->bis);
        json.Cp1252("text", t->text);
        json.Int("gruppe", t->gruppe);
        json.EndObject();
    }
    json.EndArray();
    json.Key("bereicheOhneErkennung");
    json.BeginArray();
    for (const auto& b : doc.bereicheOhneErkennung) {
        json.BeginObject();
        json.Int("von", b.von);
        json.Int("bis", b.bis);
        json.Cp1252("bemerkung", b.bemerkung);
        json.EndObject();
    }
    json.EndArray();

    // Utf8OrCp1252 takes only the value, unlike Cp1252, which takes the key too; the key therefore
    // has to be written first.
    json.Key("dokumentName");
    json.Utf8OrCp1252(doc.dokumentName);
    json.Key("dokumentPfad");
    json.Utf8OrCp1252(doc.dokumentPfad);
}

}  // namespace cli
