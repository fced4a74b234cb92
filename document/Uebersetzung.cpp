/*
 * Keeps a map from label keys to display texts, filled in layers. LoadBuiltIn empties the map and
 * stores the German column; LoadContent then lays the third column of a file over it, so keys the
 * file does not mention keep their German text. Calling LoadBuiltIn after a file was loaded
 * discards that file's texts. Lookup reads whatever the last load left.
 */
#include "document/Uebersetzung.h"

#include <string_view>

#include "base/Util.h"
#include "platform/ReadOnlyFile.h"

namespace {

// Windows-1252; an escape is closed by ending the literal where a hex digit follows.
const char kTabelle[] =
    "{KEY}{DE}{EN}\n"
    "{LANGUAGE_NAME}{German}{English}\n"
    "{PLOTPAGE_HEADLINE}{Diagramm der Ebenheitsmessung mit dem Zodureduven}{4-m Straight Edge Testresults}\n"
    "{PLOTPAGE_Y_AXIS}{Abweichung [mm]}{Difference [mm]}\n"
    "{PLOTPAGE_DATE}{Messung vom}{Date}\n"
    "{PLOTPAGE_CLIENT}{Dienststelle}{Client}\n"
    "{PLOTPAGE_DEPARTMENT}{Abteilung}{Department}\n"
    "{PLOTPAGE_TESTED_BY}{Pr\xFC" "fer}{Tested by}\n"
    "{PLOTPAGE_PROJECT}{Str.-Typ}{Project}\n"
    "{PLOTPAGE_PROJECT_NO}{Str.-Nr.}{Project Number}\n"
    "{PLOTPAGE_REQUIREMENT}{Grenzwert}{Requirement}\n"
    "{PLOTPAGE_REQUIREMENTS}{Grenzwerte}{Requirements}\n"
    "{PLOTPAGE_SCALE_LEVEL}{Ma\xDFstab H\xF6he}{Scale Level}\n"
    "{PLOTPAGE_SCALE_LENGTH}{Ma\xDFstab L\xE4nge}{Scale Length}\n"
    "{PLOTPAGE_DOCUMENTATION}{Bearbeitungsstand}{Documentation}\n"
    "{PLOTPAGE_FILES}{Dateien}{Files}\n"
    "{PLOTPAGE_PAGE_A_OF_B}{Seite %%A%% von %%B%%}{Page %%A%% of %%B%%}\n"
    "{PLOTPAGE_ENCLOSURE}{Anlage}{Enclosure}\n"
    "{PLOTPAGE_REQUIREMENT_SECTION_SEPARATOR}{GW}{req.}\n"
    "{PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR}{FSB}{width}\n";

// n counts from 0: in "{KEY}{DE}{EN}" group 0 is the key, 1 the German and 2 the English text.
std::string Group(const std::string& line, int n) { return Bracketed(line, "{", "}", n); }

}  // namespace

const char* CUebersetzung::BuiltInText() { return kTabelle; }

void CUebersetzung::LoadBuiltIn()
{
    tabelle.clear();
    const std::string_view all(kTabelle);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        if (nl == std::string_view::npos) nl = all.size();
        const std::string line(all.substr(pos, nl - pos));
        if (line.empty()) break;
        // The heading line goes through here like the others, so the map also holds an entry for
        // "KEY".
        tabelle[Group(line, 0)] = Group(line, 1);
        pos = nl + 1;
    }
}

bool CUebersetzung::LoadFile(const std::string& path)
{
    std::string bytes;
    // The file is read completely before the map is touched, which is why a failed read leaves the
    // texts as they were.
    if (platform::ReadWholeFile(path, bytes) != platform::ReadFault::None) return false;
    LoadContent(bytes);
    return true;
}

void CUebersetzung::LoadContent(const std::string& bytes)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        std::string line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string key = Group(line, 0);
        // Keys that the built-in table lacks are added, and for a repeated key the last line wins.
        // An empty third column replaces the German text with an empty one.
        if (!key.empty()) tabelle[key] = Group(line, 2);
    }
}

// With the built-in table, "PLOTPAGE_DATE" and mitDoppelpunkt give "Messung vom :". An unknown key
// gets the suffix as well, "ERROR :". The search uses find, so asking for an unknown key does not
// add it to the map.
std::string CUebersetzung::Lookup(const std::string& key, bool mitDoppelpunkt) const
{
    auto it = tabelle.find(key);
    std::string text = it == tabelle.end() ? std::string("ERROR") : it->second;
    if (mitDoppelpunkt && !text.empty()) text += " :";
    return text;
}
