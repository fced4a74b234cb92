#include "document/AnwendungsEinstellungen.h"

#include "measurement/Util.h"
#include "platform/SettingsStore.h"

VORGABEN ReadVorgabenNeueFahrten(const platform::SettingsStore& s)
{
    VORGABEN v;
    v.SetDefaults();
    for (int i = 0; i < 9; ++i) v.Farbe[i] = s.GetInt("Farben", Sprintf("Farbe%d", i), v.Farbe[i]);
    for (int i = 0; i < 6; ++i) v.TextFarbe[i] = s.GetInt("Farben", Sprintf("TextFarbe%d", i), v.TextFarbe[i]);
    for (int i = 0; i < 9; ++i) v.Dicke[i] = s.GetInt("Dicken", Sprintf("Dicke%d", i), v.Dicke[i]);
    v.linkerRand = s.GetInt("Druck", "linkerRand", v.linkerRand);
    v.VarKanzeigen = s.GetInt("Druck", "VarKanzeigen", v.VarKanzeigen);
    v.Nummerierung = s.GetInt("Druck", "Nummerierung", v.Nummerierung);
    v.MetadatenAufFolgeseiten = s.GetInt("Druck", "MetadatenAufFolgeseiten", v.MetadatenAufFolgeseiten);
    v.DisplaySpeed = s.GetInt("Druck", "DisplaySpeed", v.DisplaySpeed);
    v.SpiegelabfrageAbschalten = s.GetInt("Sonstiges", "SpiegelabfrageAbschalten", v.SpiegelabfrageAbschalten);
    v.CheckNegativ = s.GetInt("Sonstiges", "CheckNegativ", v.CheckNegativ);
    v.Waerung = s.GetInt("Sonstiges", "Waerung", v.Waerung);
    v.NrAusWertung = s.GetText("Sonstiges", "NrAusWertung", v.NrAusWertung);
    v.NrDiagramme = s.GetText("Sonstiges", "NrDiagramme", v.NrDiagramme);
    return v;
}

void LoadAnwendungsKontext(AnwendungsKontext& k, const platform::SettingsStore* store, const std::string& langPath)
{
    k.vorgabenNeueFahrten.SetDefaults();
    if (store) {
        k.vorgabenNeueFahrten = ReadVorgabenNeueFahrten(*store);
        k.diagrammeProSeite = store->GetInt("Sonstiges", "DiagrammeProSeite", k.diagrammeProSeite);
    }
    k.uebersetzung.LoadBuiltIn();
    if (!langPath.empty()) {
        k.uebersetzung.LoadFile(langPath);
        k.gelesen.Add(langPath);
    }
}
