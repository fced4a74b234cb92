#pragma once
// The processing state of one measurement: the ".zi4" file beside it, held in memory.
// It is read once when the measurement opens and never written back.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/Vorgaben.h"
#include "state/Abschnitt.h"

// The 61 road surface names, index 0 to 60.
extern const char* const Strassenoberflaechen[61];
constexpr int kStrassenoberflaechenAnzahl = 61;

// Escaping of stored texts ("_", "<", ">"; "#" is dropped).
std::string EscapeText(const std::string& text);
std::string UnescapeText(const std::string& text);

// Text records as stored in "STERNTEXTE"/"FREIETEXTE" (pairs) and "BEREICHSTEXTE" (triples).
struct TextRecord {
    int station = 0;
    std::string text;   // unescaped
    int gruppe = 0;
};
struct RangeTextRecord {
    int von = 0;
    int bis = 0;
    std::string text;   // unescaped
    int gruppe = 0;
};
std::vector<TextRecord> ReadTextPairs(const std::string& value);
std::vector<RangeTextRecord> ReadTextTriples(const std::string& value, bool withGroup = true);

// Result of a section lookup.
struct SectionHit {
    bool found = false;
    int index = -1;
    int breite = 0;
    int grenzwert = 0;
    double faktorK = 0.0;
    double einheitspreis = 0.0;
    bool auswerten = false;
};

class CBearbeitungsstand {
public:
    CBearbeitungsstand();

    // A ".zi4" that is no regular file, cannot be read or holds more than 16 MiB counts as
    // not found; zuGross tells the last of these apart, for a message.
    bool Open(const std::string& measurementPath, const VORGABEN& applicationDefaults);
    // The same from already read bytes of the ".zi4" file; content null: no file was found.
    bool OpenContent(const std::string& measurementPath, const std::string* content,
                     const VORGABEN& applicationDefaults);

    // The KEY=VALUE lines of ".zi4" bytes into a map (last line of a key wins).
    static void ParseContent(const std::string& bytes, std::map<std::string, std::string>& out);
    // The integrity code that the texts of ".zi4" bytes give.
    static std::string KennungOfContent(const std::string& zi4Bytes);

    std::string Get(const std::string& key, const std::string& def) const;
    int GetInt(const std::string& key, int def) const;
    void Set(const std::string& key, const std::string& text);
    void Set(const std::string& key, std::string&& text);
    bool Has(const std::string& key) const { return werte.count(key) != 0; }

    // Typed accessors with the absent values of the key table.
    std::string Headline(int n) const;             // n = 1..3
    void SetHeadline(int n, const std::string& t);
    std::string Kopfdaten() const;
    void SetKopfdaten(const std::string& t);
    std::string KopfFussDaten() const;   // "KOPFFUSSDATEN", a group list
    std::string Sterntexte() const;
    void SetSterntexte(const std::string& t);
    std::string FreieTexte() const;
    void SetFreieTexte(const std::string& t);
    std::string Bereichstexte() const;
    void SetBereichstexte(const std::string& t);
    std::string BereicheOhneErkennung() const;
    void SetBereicheOhneErkennung(const std::string& t);
    // The stored text itself, valid until the next Set or Open: it can be many megabytes.
    const std::string& Abschnitte() const;
    void SetAbschnitte(std::string t);
    std::string Statges() const;                   // absent: "-||-"
    void SetStatges(const std::string& mittel, const std::string& stdabw, const std::string& vark);
    std::string UeberschreitungsDaten(int n) const;   // n = 1, 2 or 4
    int ManuVon() const;
    int ManuBis() const;
    void SetManuVonBis(int von, int bis);
    bool Spiegeln() const;
    void SetSpiegeln(bool on);
    std::string KilometrierungAngepasst() const;
    void SetKilometrierungAngepasst(const std::string& t);
    int DezimeterOffset() const;
    int Kalibrierwert() const;
    std::string InitiiertMitProgrammversion() const;
    std::string VergleichPfad(int n) const;        // n = 1..4
    double VergleichOffset(int n) const;
    bool VergleichSpiegeln(int n) const;

    int Massstab() const { return massstab; }
    void SetMassstab(int n);
    int TextColour(int gruppe) const;
    std::string RoadSurfaceName() const;
    // Index of a name in `Strassenoberflaechen` (exact comparison), 0 when it is none.
    static int RoadSurfaceIndex(const std::string& name);

    bool CheckKennung() const;
    // The integrity code of the current header lines and star texts.
    std::string Kennung() const;

    // Sections. Every lookup works on `abschnitte` as built from the current "ABSCHNITTE" and
    // "MANUVONBIS" texts; the table is rebuilt only when one of them changed through Set or
    // Open, so a document doing thousands of lookups parses the text once (and no copy of
    // the text is kept to tell).
    int SectionCount() const;
    const std::vector<ABSCHNITT>& Sections() const;   // built on the call
    // The same table, held on: a later change of the sections builds a new one and leaves
    // this one as it was (the evaluation printout reads its sections after it was built).
    std::shared_ptr<const std::vector<ABSCHNITT>> SharedSections() const;
    SectionHit FindSection(int station) const;
    // 1-based section number and lane width by the stored groups.
    void NumberSection(int station, int& nummer, int& breite) const;
    std::string SectionMarks(int a, int b) const;

    static void ReadVorgaben(const std::map<std::string, std::string>& map, VORGABEN& out);
    static void WriteVorgaben(const VORGABEN& source, std::map<std::string, std::string>& map);

    // The version digits written for a new state ("040551000" for 4.5.51.0).
    static std::string VersionDigits();

    VORGABEN vorgaben;
    int tpEbene2017 = 1;
    std::string tpEbene2017Max = "0.5";
    int massstab = 400;
    int fahrbahnIndex = 0;
    bool vorhanden = false;
    bool zuGross = false;
    std::string pfad;
    // Every key and value. Read it freely; change it only through Set so that the section
    // table follows.
    std::map<std::string, std::string> werte;
    // Never null once a lookup ran; replaced, never changed, when the sections change.
    mutable std::shared_ptr<const std::vector<ABSCHNITT>> abschnitte;

private:
    void Reset();
    void EnsureSections() const;

    // Section cache: `abschnitte` is that of revision gebautRevision_.
    unsigned long long revision_ = 1;                 // counts Open and changes of the two texts
    mutable unsigned long long gebautRevision_ = 0;
    mutable bool aufsteigend_ = false;                // "MANUVONBIS" start below its end
};
