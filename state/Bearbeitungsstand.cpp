/*
 * Holds the KEY=VALUE texts of a measurement's ".zi4" in a map and answers typed and section
 * queries from it. OpenContent resets the state, fills the map from the file or, without one, from
 * the application defaults, and derives the cached members such as scale and road surface. Later
 * changes go through Set, which raises a revision counter when the section list or the range
 * changes. The section lookups first compare that counter with the one their table was built for
 * and rebuild the table when they differ.
 */
#include "state/Bearbeitungsstand.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "state/Kennung.h"
#include "state/Gruppen.h"
#include "base/Util.h"
#include "platform/ReadOnlyFile.h"
#include "base/Version.h"

// The position in this table is fahrbahnIndex, but the file stores the name, which OpenContent
// turns into the index. Entry 0 also stands for an unknown name. A new entry needs the array size
// and kStrassenoberflaechenAnzahl raised with it.
const char* const Strassenoberflaechen[61] = {
    "---",          "AC 5 D DSH-V", "AC 5 D L",    "AC 5 D LOA",  "AC 5 D LW",      "AC 8 D DSH-V",
    "AC 8 D L",     "AC 8 D LW",    "AC 8 D N",    "AC 8 D S",    "AC 11 B N",      "AC 11 D L",
    "AC 11 D LW",   "AC 11 D N",    "AC 11 D S",   "AC 11 D SP",  "AC 11 TD LW",    "AC 11 ZuB",
    "AC 16 AuB",    "AC 16 B N",    "AC 16 B S",   "AC 16 B S SG", "AC 16 D S",     "AC 16 TD",
    "AC 16 T N",    "AC 16 T S",    "AC 16 TD LW", "AC 16 TD SP LW", "AC 22 B S",   "AC 22 B S SG",
    "AC 22 T LW",   "AC 22 T N",    "AC 22 T S",   "AC 22 TuB",   "AC 32 T LW",     "AC 32 T N",
    "AC 32 T S",    "MA 5 N",       "MA 5 S",      "MA 8 N",      "MA 8 S",         "MA 11 N",
    "MA 11 S",      "MA 16 S",      "PA 5 D WDA",  "PA 8 D",      "PA 8 D WDA",     "PA 11 D",
    "PA 16",        "PA 16 T WDA",  "PA 16 TD WDA", "PA 22 T WDA", "SMA 5 D LA",    "SMA 5 D S",
    "SMA 8 D LA",   "SMA 8 D S",    "SMA 11 D S",  "SMA 16 BS",   "SMA 22 BS",      "Beton",
    "DSK",
};

namespace {

// Lives as long as the program, because Abschnitte() returns a reference to it when the key is
// absent.
const std::string kLeer;

// ---- text records -----------------------------------------------------------

// A stored text with its group number: "text<n>"; without "<" the group is 0.
void SplitGroupNumber(const std::string& field, std::string& text, int& gruppe)
{
    // The split comes before the unescaping: EscapeText stores a "<" of the text as "#lo#", so a
    // raw "<" can only begin the group number. "a#lo#b<2>" gives the text "a<b" and group 2.
    const size_t lt = field.find('<');
    if (lt == std::string::npos) {
        text = UnescapeText(field);
        gruppe = 0;
        return;
    }
    text = UnescapeText(field.substr(0, lt));
    gruppe = Atoi(field.c_str() + lt + 1);
}

}  // namespace

// ---- escaping -----------------------------------------------------------------

std::string EscapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // "#" frames the markers, so it is dropped to keep typed text from looking like one:
        // "a#lo#b" is stored as "alob" and does not come back as "a<b".
        case '#': break;
        case '_': out += "#underscore#"; break;
        case '<': out += "#lo#"; break;
        case '>': out += "#gt#"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeText(const std::string& text)
{
    // Three passes in this order: a single left-to-right pass reads "#gt#lo#" differently.
    std::string out = text;
    if (out.find('#') == std::string::npos) return out;
    ReplaceText(out, "#underscore#", "_", true);
    // In "#gt#lo#" this pass takes the middle "#" for its own marker and leaves "#gt<", which the
    // last pass no longer matches; reading from the left would give ">lo#".
    ReplaceText(out, "#lo#", "<", true);
    ReplaceText(out, "#gt#", ">", true);
    return out;
}

std::vector<TextRecord> ReadTextPairs(const std::string& value)
{
    std::vector<TextRecord> out;
    const std::vector<std::string> f = SplitFields(value, '_');
    // An empty station ends the list, so a trailing "_" adds no record, but an empty station in
    // the middle also drops what follows. "120_Riss<2>_340_Fuge" gives station 120 with "Riss" in
    // group 2 and station 340 with "Fuge" in group 0.
    for (size_t i = 0; i < f.size() && !f[i].empty(); i += 2) {
        TextRecord r;
        r.station = Atoi(f[i]);
        SplitGroupNumber(FieldAt(f, i + 1), r.text, r.gruppe);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<RangeTextRecord> ReadTextTriples(const std::string& value, bool withGroup)
{
    std::vector<RangeTextRecord> out;
    const std::vector<std::string> f = SplitFields(value, '_');
    // Ends at the first empty start as ReadTextPairs does, but advances three fields at a time:
    // start, end, text.
    for (size_t i = 0; i < f.size() && !f[i].empty(); i += 3) {
        RangeTextRecord r;
        r.von = Atoi(f[i]);
        r.bis = Atoi(FieldAt(f, i + 1));
        if (withGroup) {
            SplitGroupNumber(FieldAt(f, i + 2), r.text, r.gruppe);
        } else {
            // Without groups a raw "<" is no separator and stays in the text.
            r.text = UnescapeText(FieldAt(f, i + 2));
            r.gruppe = 0;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// ---- opening --------------------------------------------------------------------

CBearbeitungsstand::CBearbeitungsstand() = default;

// Brings every member that is derived from the file to its starting value; pfad is left alone
// because OpenContent has already set it.
void CBearbeitungsstand::Reset()
{
    vorhanden = true;
    zuGross = false;
    werte.clear();
    vorgaben.SetDefaults();
    fahrbahnIndex = 0;
    massstab = 400;
    tpEbene2017 = 1;
    tpEbene2017Max = "0.5";
    // The map was cleared without Set, so the counter is raised by hand; otherwise the lookups
    // would go on using the sections of the measurement opened before.
    ++revision_;
}

// Adds to the map it is given without clearing it, so entries already there survive unless the
// bytes name the same key.
void CBearbeitungsstand::ParseContent(const std::string& bytes, std::map<std::string, std::string>& out)
{
    const std::string_view all(bytes);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        // A last line without a line feed reaches to the end of the bytes; pos then lies past the
        // end and the loop stops.
        if (nl == std::string_view::npos) nl = all.size();
        const std::string_view line = all.substr(pos, nl - pos);
        pos = nl + 1;
        const size_t eq = line.find('=');
        // Lines without "=" are passed over. The first "=" separates, so a value may contain more
        // of them.
        if (eq == std::string_view::npos) continue;
        std::string_view value = line.substr(eq + 1);
        // Only the end of the value is trimmed, which also removes the "\r" of Windows line ends;
        // leading blanks belong to the value.
        size_t e = value.size();
        while (e > 0 && (value[e - 1] == ' ' || value[e - 1] == '\t' || value[e - 1] == '\r')) --e;
        value = value.substr(0, e);
        auto it = out.find(std::string(line.substr(0, eq)));
        if (it == out.end())
            out.emplace(std::string(line.substr(0, eq)), std::string(value));
        else
            it->second.assign(value);
    }
}

bool CBearbeitungsstand::Open(const std::string& measurementPath, const VORGABEN& applicationDefaults)
{
    std::string content;
    const platform::ReadFault fault = platform::ReadWholeFile(measurementPath + ".zi4", content);
    const bool found = fault == platform::ReadFault::None;
    const bool ok = OpenContent(measurementPath, found ? &content : nullptr, applicationDefaults);
    // Must follow OpenContent, whose Reset clears the flag.
    zuGross = fault == platform::ReadFault::TooLarge;
    return ok;
}

bool CBearbeitungsstand::OpenContent(const std::string& measurementPath, const std::string* content,
                                     const VORGABEN& applicationDefaults)
{
    pfad = measurementPath + ".zi4";
    Reset();
    if (!content) {
        vorhanden = false;
        Set("INITIIERT_MIT_PROGRAMMVERSION", VersionDigits());
        // Stores only the settings that differ from the built-in ones; reading them back on the
        // next line brings vorgaben to the same state that the map describes. The state is usable
        // although the result is false.
        WriteVorgaben(applicationDefaults, werte);
        ReadVorgaben(werte, vorgaben);
        return false;
    }
    ParseContent(*content, werte);
    // ParseContent fills the map without Set, so the new section texts have to be announced here.
    ++revision_;
    massstab = GetInt("MASSSTAB_DER_LAENGE", 400);
    fahrbahnIndex = RoadSurfaceIndex(Get("FAHRBAHN_OB2", kLeer));
    // Without the key the value depends on the other data: 1 when "UEBERSCHREITUNGSDATEN_1" is
    // absent or empty, 0 when it holds something.
    tpEbene2017 = GetInt("TPEBENE2017", Get("UEBERSCHREITUNGSDATEN_1", kLeer).empty() ? 1 : 0);
    // Values outside 0 to 6 are not moved to the nearest limit: both -3 and 9 become 1.
    if (tpEbene2017 < 0 || tpEbene2017 > 6) tpEbene2017 = 1;
    tpEbene2017Max = Get("TPEBENE2017MAX", "0.5");
    ReadVorgaben(werte, vorgaben);
    return true;
}

std::string CBearbeitungsstand::VersionDigits()
{
    return Sprintf("%02i%02i%02i%03i", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                   NIVORA_VERSION_TWEAK);
}

// ---- keys -------------------------------------------------------------------------

std::string CBearbeitungsstand::Get(const std::string& key, const std::string& def) const
{
    auto it = werte.find(key);
    // The default stands in for a missing key only; a key stored with an empty value returns the
    // empty text.
    return it == werte.end() ? def : it->second;
}

int CBearbeitungsstand::GetInt(const std::string& key, int def) const
{
    auto it = werte.find(key);
    return it == werte.end() ? def : Atoi(it->second);
}

void CBearbeitungsstand::Set(const std::string& key, const std::string& text)
{
    // Copies and hands over to the other overload, so that the check for changed sections exists
    // once. The copy also allows text to be a reference into the map itself.
    Set(key, std::string(text));
}

void CBearbeitungsstand::Set(const std::string& key, std::string&& text)
{
    // A new key starts with an empty value, so comparing texts alone would miss a first Set to "".
    // That matters for "MANUVONBIS", whose absence reads as "-1;-1". The comparison has to run
    // before the move below replaces the old text.
    auto [it, neu] = werte.try_emplace(key);
    // Only a changed section text or range makes the section table stale.
    if ((key == "ABSCHNITTE" || key == "MANUVONBIS") && (neu || it->second != text)) ++revision_;
    it->second = std::move(text);
}

std::string CBearbeitungsstand::Headline(int n) const
{
    if (n < 1 || n > 3) return std::string();
    return Get(Sprintf("UBERSCHRIFT_ZEILE_%d", n), kLeer);
}

void CBearbeitungsstand::SetHeadline(int n, const std::string& t)
{
    // Other numbers are ignored, as Headline returns an empty text for them, so no key beyond the
    // three lines is created.
    if (n < 1 || n > 3) return;
    Set(Sprintf("UBERSCHRIFT_ZEILE_%d", n), t);
}

std::string CBearbeitungsstand::Kopfdaten() const { return Get("KOPFDATEN", kLeer); }
void CBearbeitungsstand::SetKopfdaten(const std::string& t) { Set("KOPFDATEN", t); }
std::string CBearbeitungsstand::KopfFussDaten() const { return Get("KOPFFUSSDATEN", kLeer); }
std::string CBearbeitungsstand::Sterntexte() const { return Get("STERNTEXTE", kLeer); }
void CBearbeitungsstand::SetSterntexte(const std::string& t) { Set("STERNTEXTE", t); }
std::string CBearbeitungsstand::FreieTexte() const { return Get("FREIETEXTE", kLeer); }
void CBearbeitungsstand::SetFreieTexte(const std::string& t) { Set("FREIETEXTE", t); }
std::string CBearbeitungsstand::Bereichstexte() const { return Get("BEREICHSTEXTE", kLeer); }
void CBearbeitungsstand::SetBereichstexte(const std::string& t) { Set("BEREICHSTEXTE", t); }
std::string CBearbeitungsstand::BereicheOhneErkennung() const { return Get("BEREICHOHNEERKENNUNGDATEN", kLeer); }
void CBearbeitungsstand::SetBereicheOhneErkennung(const std::string& t) { Set("BEREICHOHNEERKENNUNGDATEN", t); }
const std::string& CBearbeitungsstand::Abschnitte() const
{
    // Looks the key up directly because Get would return a copy of the text.
    auto it = werte.find("ABSCHNITTE");
    return it == werte.end() ? kLeer : it->second;
}
void CBearbeitungsstand::SetAbschnitte(std::string t) { Set("ABSCHNITTE", std::move(t)); }
std::string CBearbeitungsstand::Statges() const { return Get("STATGES", "-||-"); }

void CBearbeitungsstand::SetStatges(const std::string& mittel, const std::string& stdabw, const std::string& vark)
{
    Set("STATGES", mittel + "|" + stdabw + "|" + vark);
}

std::string CBearbeitungsstand::UeberschreitungsDaten(int n) const
{
    return Get(Sprintf("UEBERSCHREITUNGSDATEN_%d", n), kLeer);
}

// The default pair has to equal kManuAbsent in EnsureSections, or the range reported here and the
// outer ends of the section table would disagree when the key is absent.
int CBearbeitungsstand::ManuVon() const { return Atoi(FieldByChar(Get("MANUVONBIS", "-1;-1"), ';', 0)); }
int CBearbeitungsstand::ManuBis() const { return Atoi(FieldByChar(Get("MANUVONBIS", "-1;-1"), ';', 1)); }
// Going through Set makes the section table stale, since its outer ends come from this pair.
void CBearbeitungsstand::SetManuVonBis(int von, int bis) { Set("MANUVONBIS", Sprintf("%d;%d", von, bis)); }
// Only the exact text "1" means on; "2" or "true" reads as off. VergleichSpiegeln follows the same
// rule.
bool CBearbeitungsstand::Spiegeln() const { return Get("BOOL_SPIEGELN", "0") == "1"; }
void CBearbeitungsstand::SetSpiegeln(bool on) { Set("BOOL_SPIEGELN", on ? "1" : "0"); }
std::string CBearbeitungsstand::KilometrierungAngepasst() const { return Get("KILOMETRIERUNG_ANGEPASST", kLeer); }
void CBearbeitungsstand::SetKilometrierungAngepasst(const std::string& t) { Set("KILOMETRIERUNG_ANGEPASST", t); }
int CBearbeitungsstand::DezimeterOffset() const { return GetInt("DEZIMETER_OFFSET", 0); }
int CBearbeitungsstand::Kalibrierwert() const { return GetInt("KALIBRIERWERT", 0); }
std::string CBearbeitungsstand::InitiiertMitProgrammversion() const { return Get("INITIIERT_MIT_PROGRAMMVERSION", "0"); }
std::string CBearbeitungsstand::VergleichPfad(int n) const { return Get(Sprintf("VGL_PATH_%d", n), kLeer); }
double CBearbeitungsstand::VergleichOffset(int n) const { return ParseDecimal(Get(Sprintf("VGL_OFF_%d", n), "0")); }
bool CBearbeitungsstand::VergleichSpiegeln(int n) const { return Get(Sprintf("VGL_MIRROR_%d", n), "0") == "1"; }

void CBearbeitungsstand::SetMassstab(int n)
{
    // Massstab() returns the member while the map holds the text, so both are changed together.
    massstab = n;
    Set("MASSSTAB_DER_LAENGE", Sprintf("%d", n));
}

int CBearbeitungsstand::TextColour(int gruppe) const
{
    // Group numbers come from stored texts and can be any number; those outside 0 to 5 take the
    // colour of group 0.
    return (gruppe >= 0 && gruppe <= 5) ? vorgaben.TextFarbe[gruppe] : vorgaben.TextFarbe[0];
}

std::string CBearbeitungsstand::RoadSurfaceName() const
{
    // fahrbahnIndex is a public member, so its range is checked here before it is used on the
    // table.
    if (fahrbahnIndex < 0 || fahrbahnIndex >= kStrassenoberflaechenAnzahl) return std::string();
    return Strassenoberflaechen[fahrbahnIndex];
}

int CBearbeitungsstand::RoadSurfaceIndex(const std::string& name)
{
    for (int i = 0; i < kStrassenoberflaechenAnzahl; ++i)
        if (name == Strassenoberflaechen[i]) return i;
    return 0;
}

// ---- integrity code -------------------------------------------------------------

std::string CBearbeitungsstand::Kennung() const
{
    // Covers the three header lines and the star texts only; a change to another key leaves the
    // code as it is. KennungOfContent has to pass the same texts in the same order.
    return kennung::Code(kennung::Eingabe(Headline(1), Headline(2), Headline(3), Sterntexte()));
}

bool CBearbeitungsstand::CheckKennung() const
{
    // Without a file there is no stored code to compare. With one, a missing "KENNUNG" counts as a
    // mismatch.
    if (!vorhanden) return true;
    auto it = werte.find("KENNUNG");
    return it != werte.end() && it->second == Kennung();
}

std::string CBearbeitungsstand::KennungOfContent(const std::string& zi4Bytes)
{
    // Works on a map of its own and touches no open state. Missing keys count as empty texts, as
    // in Headline and Sterntexte, so the result equals Kennung() right after opening the same
    // bytes.
    std::map<std::string, std::string> m;
    ParseContent(zi4Bytes, m);
    return kennung::Code(kennung::Eingabe(LookupDefault(m, "UBERSCHRIFT_ZEILE_1", kLeer),
                                          LookupDefault(m, "UBERSCHRIFT_ZEILE_2", kLeer),
                                          LookupDefault(m, "UBERSCHRIFT_ZEILE_3", kLeer),
                                          LookupDefault(m, "STERNTEXTE", kLeer)));
}

// ---- per-file settings ----------------------------------------------------------

void CBearbeitungsstand::ReadVorgaben(const std::map<std::string, std::string>& map, VORGABEN& out)
{
    // A key missing from the map means the built-in value, which is how WriteVorgaben leaves such
    // settings out.
    out.SetDefaults();
    for (const VorgabenFeld& f : VorgabenFelder()) {
        auto it = map.find(f.zi4Schluessel);
        if (it == map.end()) continue;
        if (f.art == VorgabenFeld::Art::Text)
            out.*(f.text) = it->second;
        else
            f.Zahl(out) = Atoi(it->second);
    }
}

void CBearbeitungsstand::WriteVorgaben(const VORGABEN& source, std::map<std::string, std::string>& map)
{
    // The yardstick for what gets stored. It has to agree with SetDefaults, which ReadVorgaben
    // uses to fill in the settings left out here.
    const VORGABEN builtIn;
    for (const VorgabenFeld& f : VorgabenFelder()) {
        if (f.art == VorgabenFeld::Art::Text) {
            const std::string& v = source.*(f.text);
            if (v == builtIn.*(f.text))
                map.erase(f.zi4Schluessel);
            else
                map[f.zi4Schluessel] = v;
        } else {
            const int v = f.Zahl(source);
            if (v == f.Zahl(builtIn))
                map.erase(f.zi4Schluessel);
            else
                map[f.zi4Schluessel] = Sprintf("%d", v);
        }
    }
}

// ---- sections -------------------------------------------------------------------

void CBearbeitungsstand::EnsureSections() const
{
    // The counters start at 1 and 0, so the first lookup builds. This const method writes mutable
    // members, so lookups on one object from several threads need a common lock.
    if (gebautRevision_ == revision_) return;
    gebautRevision_ = revision_;
    auto itA = werte.find("ABSCHNITTE");
    auto itM = werte.find("MANUVONBIS");
    const std::string& text = itA == werte.end() ? kLeer : itA->second;
    static const std::string kManuAbsent = "-1;-1";
    const std::string& manu = itM == werte.end() ? kManuAbsent : itM->second;

    const int manuVon = Atoi(FieldByChar(manu, ';', 0));
    const int manuBis = Atoi(FieldByChar(manu, ';', 1));
    // Equal ends, as in the absent pair "-1;-1", count as descending.
    aufsteigend_ = manuVon < manuBis;

    // Sized to the groups, so that a long list is not held with the room of its last doubling.
    std::size_t gruppen = 0;
    for (GruppenLeser zaehler(text, '|', 1, true); zaehler.Next();)
        if (!zaehler.Overlap()) ++gruppen;
    // The old table goes first (unless a printout still holds it), so that a rebuild never
    // holds two tables of its own.
    abschnitte.reset();
    auto tabelle = std::make_shared<std::vector<ABSCHNITT>>();
    tabelle->reserve(gruppen);
    // Each group's own part: a damaged list's nested groups do not copy each other's fields,
    // and a group that begins with "[" has none.
    GruppenLeser leser(text, '|', 11, true);
    while (leser.Next()) {
        if (leser.Overlap()) continue;
        ABSCHNITT a = LookupRecord(ParseAbschnitt(leser));
        tabelle->push_back(std::move(a));
    }
    if (!tabelle->empty()) {
        // The range replaces the first stored start and supplies the last end; every other end is
        // the start of the next section. With "0;900" and stored starts 10, 300 and 600 the
        // sections become 0 to 300, 300 to 600 and 600 to 900. A single section takes both ends of
        // the range.
        tabelle->front().von = manuVon;
        tabelle->back().bis = manuBis;
        for (size_t i = 0; i + 1 < tabelle->size(); ++i) (*tabelle)[i].bis = (*tabelle)[i + 1].von;
    }
    // Put in place only when complete; from here on the table is read-only, so holders of the
    // shared pointer never see it change.
    abschnitte = std::move(tabelle);
}

const std::vector<ABSCHNITT>& CBearbeitungsstand::Sections() const
{
    EnsureSections();
    // The reference lasts only until a lookup rebuilds the table; SharedSections is for callers
    // that need it longer.
    return *abschnitte;
}

std::shared_ptr<const std::vector<ABSCHNITT>> CBearbeitungsstand::SharedSections() const
{
    EnsureSections();
    return abschnitte;
}

int CBearbeitungsstand::SectionCount() const
{
    EnsureSections();
    return static_cast<int>(abschnitte->size());
}

SectionHit CBearbeitungsstand::FindSection(int station) const
{
    const std::vector<ABSCHNITT>& tabelle = Sections();
    SectionHit hit;
    for (size_t i = 0; i < tabelle.size(); ++i) {
        const ABSCHNITT& a = tabelle[i];
        // Smaller and larger end are sorted out first because a descending range has von above
        // bis. Both ends belong to the section and the first match wins, so with sections 0 to 300
        // and 300 to 600 station 300 gives index 0.
        if (std::min(a.von, a.bis) <= station && station <= std::max(a.von, a.bis)) {
            hit.found = true;
            hit.index = static_cast<int>(i);
            hit.breite = a.breite;
            hit.grenzwert = a.grenzwert;
            hit.faktorK = a.faktorK;
            hit.einheitspreis = a.einheitspreis;
            hit.auswerten = a.auswerten;
            return hit;
        }
    }
    return hit;
}

void CBearbeitungsstand::NumberSection(int station, int& nummer, int& breite) const
{
    // The stored starts and widths: only the first start is the range's in the table, and
    // the lookup never reads it.
    const std::vector<ABSCHNITT>& tabelle = Sections();
    // aufsteigend_ is set while the table is built, so it may be read only after the call to
    // Sections() above.
    const size_t n = tabelle.size();
    for (size_t i = 1; i < n; ++i) {
        // Stops at the first later start that the station has not passed. Ascending with starts 0,
        // 300 and 600, station 300 gives number 1, 450 gives 2 and 700 runs through to 3. Stations
        // outside the range thus get the first or last number.
        const bool stop = aufsteigend_ ? tabelle[i].von >= station : station >= tabelle[i].von;
        if (stop) {
            nummer = static_cast<int>(i);
            breite = tabelle[i - 1].breite;
            return;
        }
    }
    // An empty table gives number 0 and width 0.
    nummer = static_cast<int>(n);
    breite = n ? tabelle[n - 1].breite : 0;
}

std::string CBearbeitungsstand::SectionMarks(int a, int b) const
{
    const std::vector<ABSCHNITT>& tabelle = Sections();
    // Stations may be saturated to the 32-bit limits; differences are taken in 64 bits.
    const long long lo = std::min(a, b), hi = std::max(a, b);
    std::string out;
    for (const ABSCHNITT& s : tabelle) {
        const long long smin = std::min(s.von, s.bis), smax = std::max(s.von, s.bis);
        // A section that merely touches the window is kept and gives a mark whose start and end
        // are equal.
        if (smax < lo || smin > hi) continue;
        const long long st = std::max(smin, lo), en = std::min(smax, hi);
        out += Sprintf("[g;%lld;%lld;%d]", st, en, s.grenzwert);
        if (s.grenzwert > 0) {
            // Both values are measured from the section's own edge, not from the window. For a
            // section from 0 to 300 and a window from 130 to 400, phase is 130 % 20 = 10 and halb
            // is 10 / 10 = 1. With a above b the phase counts from the upper edge instead: 300 -
            // 300 = 0.
            const long long phase = (a < b ? std::llabs(smin - st) : std::llabs(smax - en)) % 20;
            const long long halb = (std::llabs(static_cast<long long>(s.von) - st) % 20) / 10;
            out += Sprintf("[r;%lld;%lld;%lld;%lld]", st, en, phase, halb);
        }
    }
    // The first start is the edge of the whole range and no boundary between sections. The upper
    // limit is exclusive, so of the adjoining windows 0 to 300 and 300 to 600 only the second
    // marks a boundary at 300.
    for (size_t i = 1; i < tabelle.size(); ++i) {
        const long long von = tabelle[i].von;
        if (lo <= von && von < hi) out += Sprintf("[w;%d]", tabelle[i].von);
    }
    return out;
}
