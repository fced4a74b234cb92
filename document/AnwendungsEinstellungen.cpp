/*
 * Reads the settings at program start, each with the current default as fallback, so that a value
 * missing from the store leaves the default standing.
 */
#include "document/AnwendungsEinstellungen.h"

#include "base/Util.h"
#include "platform/SettingsStore.h"

VORGABEN ReadVorgabenNeueFahrten(const platform::SettingsStore& s)
{
    VORGABEN v;
    v.SetDefaults();
    // The field table names group, key and member, so a setting listed there needs no code here.
    for (const VorgabenFeld& f : VorgabenFelder()) {
        if (f.art == VorgabenFeld::Art::Text)
            v.*(f.text) = s.GetText(f.gruppe, f.name, v.*(f.text));
        else
            f.Zahl(v) = s.GetInt(f.gruppe, f.name, f.Zahl(v));
    }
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
