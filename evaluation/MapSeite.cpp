/*
 * Turns a page-end line into a key-to-value map and answers lookups from it. Parse fills the map;
 * Get falls back to the default table only for keys that the map lacks.
 */
#include "evaluation/MapSeite.h"

#include "base/Util.h"

void MapSeite::Parse(const std::string& commandLine)
{
    werte.clear();
    const size_t bar = commandLine.find('|');
    if (bar == std::string::npos) return;
    size_t pos = bar + 1;
    while (pos < commandLine.size()) {
        size_t end = commandLine.find('\xBF', pos);
        if (end == std::string::npos) end = commandLine.size();
        if (end == pos) break;
        const std::string item = commandLine.substr(pos, end - pos);
        // A key that occurs twice keeps its last value.
        werte[FieldByChar(item, '=', 0)] = FieldByChar(item, '=', 1);
        pos = end + 1;
    }
}

std::string MapSeite::Default(const std::string& key)
{
    // A missing sum reads as "-1", which a caller can tell from a real sum of 0.
    static const std::map<std::string, std::string> defaults = {
        {"BREITE", "0"},
        {"PREIS", "0"},
        {"FAKTORK", "0"},
        {"GRENZWERT", "0"},
        {"SUMMEPQ", "-1"},
        {"SUMMEPQGES", "-1"},
        {"SUMMEPQ_UEBERTRAG", "-1"},
        {"UNTERSCHRIFT", "0"},
        {"KEINE_AUSWERTUNG", "0"},
        {"KEINE_UEBERSCHREITUNGSZEILEN", "0"},
        {"LFDNR_ABSCHNITT", "-1"},
        {"NUR_EIN_ABSCHNITT", "0"},
        {"LFDNR_SEITE_IM_ABSCHNITT", "-1"},
        {"NUR_EINE_SEITE_IM_ABSCHNITT", "0"},
        {"VON", "0"},
        {"BIS", "0"},
        {"VARK", "-"},
    };
    return LookupDefault(defaults, key, std::string());
}

std::string MapSeite::Get(const std::string& key) const
{
    // A key present with an empty value returns that empty text, not the default; use Has to tell
    // whether the line carried it.
    auto it = werte.find(key);
    return it == werte.end() ? Default(key) : it->second;
}
