/*
 * Checks CBearbeitungsstand, the state kept in a ".zi4" file beside a measurement, together with
 * the readers for text records and the integrity code. Contents reach the object in two ways: Open
 * reads fixture files from disk, while FromContent hands a string to OpenContent, so that line
 * rules and damaged input can be written down in the test itself. The tests then compare
 * accessors, section lookups and the entries in werte with fixed values. Each test builds its own
 * objects and the fixtures are only read, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "state/Bearbeitungsstand.h"
#include "state/Kennung.h"
#include "base/Util.h"

namespace fs = std::filesystem;

namespace {

// The fixtures macro has to come from the build as a string. The slash at the end matters, because
// file names are appended directly.
const std::string kState = std::string(NIVORA_FIXTURES) + "/state/";

// Binary mode keeps CR and LF as they are on every platform, since the integrity code is compared
// over the raw content. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Application defaults that differ from the built-in ones in a few fields.
VORGABEN ChangedDefaults()
{
    // One field of each of four kinds is changed: colour, pen width, text and single number.
    // MissingFileStartsFromApplicationDefaults lists exactly these four as stored keys, so a
    // change here has to be repeated there.
    VORGABEN v;
    v.Farbe[0] = 0x123456;
    v.Dicke[3] = 25;
    v.NrAusWertung = "9";
    v.Waerung = 1;
    return v;
}

// Opens a state from memory with the built-in defaults. The result of OpenContent is not checked
// here; BadInputGivesDefaults does that.
CBearbeitungsstand FromContent(const std::string& content)
{
    CBearbeitungsstand s;
    s.OpenContent("C:\\Messungen\\A7.dat", &content, VORGABEN());
    return s;
}

// A directory for one test, named after the seed and the running test so that tests do not share
// files. It has to be created inside a test body, because current_test_info() is null outside one.
struct TempDir {
    fs::path dir;
    TempDir()
    {
        dir = fs::temp_directory_path() / ("nivora-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same seed may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        fs::remove_all(dir, ec);
    }
};

}  // namespace

TEST(Bearbeitungsstand, ReadsEntriesByTheLineRules)
{
    CBearbeitungsstand s;
    // The file's own settings count, never the application's.
    ASSERT_TRUE(s.Open(kState + "beispiel.dat", ChangedDefaults()));
    EXPECT_TRUE(s.vorhanden);
    EXPECT_EQ(s.pfad, kState + "beispiel.dat.zi4");

    struct Row { const char* key; bool present; std::string value; };
    const Row rows[] = {
        {"KEY", true, "a=b"},
        {" KEY", true, "1"},                       // the blank belongs to the key
        {"MASSSTAB_DER_LAENGE", true, "1000"},     // last line wins
        {"LEER", true, ""},
        {"FUEHREND", true, "  x"},                 // leading blanks stay, trailing blanks and tabs go
        {"FAHRBAHN_OB2", true, "AC 5 D L"},        // LF-only line
        {"KOPFDATEN", true, "Pr\xFC" "fer\xBF" "B 27\xBF"},
        {"UNBEKANNT_SCHLUESSEL", true, "bleibt"},  // last line without line end
        {"eine Zeile ohne Gleichheitszeichen", false, ""},
        {"KENNUNG", false, ""},
    };
    // Has and Get are checked together. The fallback "absent" keeps a stored empty value, as for
    // LEER, apart from a key that is not there.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.Has(r.key), r.present);
        EXPECT_EQ(s.Get(r.key, "absent"), r.present ? r.value : std::string("absent"));
    }
    // The rows above name eight of the eleven keys. The total also reveals a line without "=" that
    // was stored under some other spelling.
    EXPECT_EQ(s.werte.size(), 11u);
    // The fallback stands in for a missing key only: "a=b" is present but no number, and reads as
    // 0.
    EXPECT_EQ(s.GetInt("KEY", 5), 0);
    EXPECT_EQ(s.GetInt("NICHT_DA", 5), 5);

    EXPECT_EQ(s.massstab, 1000);
    EXPECT_EQ(s.fahrbahnIndex, 2);
    EXPECT_EQ(s.tpEbene2017, 0);   // exceedances stored, no edition key
    EXPECT_EQ(s.tpEbene2017Max, "0.5");

    VORGABEN erwartet;   // built-in, plus the two keys the file holds
    erwartet.Farbe[1] = 255;
    erwartet.NrDiagramme = "7a";
    EXPECT_TRUE(s.vorgaben == erwartet);
}

TEST(Bearbeitungsstand, MissingFileStartsFromApplicationDefaults)
{
    TempDir tmp;
    fs::create_directories(tmp.dir / "ordner.dat.zi4");   // a directory is no file
    for (const char* name : {"fehlt.dat", "ordner.dat"}) {
        SCOPED_TRACE(name);
        CBearbeitungsstand s;
        // An entry from before the opening, which must be gone afterwards although no file was
        // read.
        s.Set("ALT", "weg");
        const std::string path = (tmp.dir / name).string();
        EXPECT_FALSE(s.Open(path, ChangedDefaults()));
        EXPECT_FALSE(s.vorhanden);
        EXPECT_EQ(s.pfad, path + ".zi4");
        EXPECT_EQ(s.InitiiertMitProgrammversion(), "040551000");
        EXPECT_EQ(CBearbeitungsstand::VersionDigits(), "040551000");
        // Besides the program version, only the settings that differ from the built-in ones become
        // keys. The colour is stored in decimal, so 0x123456 appears as 1193046.
        const std::map<std::string, std::string> erwartet = {
            {"INITIIERT_MIT_PROGRAMMVERSION", "040551000"},
            {"Farben_Farbe0", Sprintf("%d", 0x123456)},
            {"Dicken_Dicke3", "25"},
            {"ANLAGENNUMMER_AUSWERTUNGSSEITEN", "9"},
            {"Sonstiges_Waerung", "1"},
        };
        EXPECT_EQ(s.werte, erwartet);
        EXPECT_TRUE(s.vorgaben == ChangedDefaults());
        EXPECT_EQ(s.massstab, 400);
        EXPECT_EQ(s.tpEbene2017, 1);
        EXPECT_EQ(s.fahrbahnIndex, 0);
        // Without a file there is no code to compare, so the check passes. An existing file
        // without a code fails it, as ohne_kennung.dat shows in IntegrityCode.
        EXPECT_TRUE(s.CheckKennung());
    }
}

TEST(Bearbeitungsstand, AccessorsReadAbsentAndStoredValues)
{
    const CBearbeitungsstand leer = FromContent("");
    // Two different kinds of empty: a missing key gives "-||-", while three empty parts stored by
    // SetStatges below give "||".
    EXPECT_EQ(leer.Statges(), "-||-");
    EXPECT_EQ(leer.ManuVon(), -1);
    EXPECT_EQ(leer.ManuBis(), -1);
    EXPECT_FALSE(leer.Spiegeln());
    EXPECT_EQ(leer.InitiiertMitProgrammversion(), "0");
    EXPECT_EQ(leer.DezimeterOffset(), 0);
    EXPECT_EQ(leer.Kalibrierwert(), 0);
    EXPECT_EQ(leer.VergleichOffset(1), 0.0);
    EXPECT_FALSE(leer.VergleichSpiegeln(1));
    EXPECT_EQ(leer.Headline(1), "");
    EXPECT_EQ(leer.Massstab(), 400);

    // Values as a hand-edited file may hold them: blanks around a number, letters behind it, no
    // number at all, and a decimal comma as well as a point. The literal is split after "\xBF"
    // because the digit 1 would otherwise be taken into the hex escape.
    const CBearbeitungsstand s = FromContent(
        "MANUVONBIS=120;-45\nBOOL_SPIEGELN=1 \nDEZIMETER_OFFSET=  -30abc\nKALIBRIERWERT=x\n"
        "VGL_PATH_2=D:\\B27\\vgl.dat\nVGL_OFF_2=12,5\nVGL_OFF_3=-0.25\nVGL_MIRROR_3=1\nVGL_MIRROR_4=01\n"
        "UBERSCHRIFT_ZEILE_2=Los 3\nUEBERSCHREITUNGSDATEN_4=[1200\xBFRiss\xBF" "1]\nSTATGES=61.5|2.0|3.3\n");
    EXPECT_EQ(s.ManuVon(), 120);
    EXPECT_EQ(s.ManuBis(), -45);
    EXPECT_TRUE(s.Spiegeln());
    EXPECT_EQ(s.DezimeterOffset(), -30);
    EXPECT_EQ(s.Kalibrierwert(), 0);
    EXPECT_EQ(s.VergleichPfad(2), "D:\\B27\\vgl.dat");
    EXPECT_EQ(s.VergleichPfad(1), "");
    EXPECT_DOUBLE_EQ(s.VergleichOffset(2), 12.5);
    EXPECT_DOUBLE_EQ(s.VergleichOffset(3), -0.25);
    EXPECT_TRUE(s.VergleichSpiegeln(3));
    // The mirror flag "01" does not count as set, unlike the evaluation flag of a section, where
    // "01" does (see SectionTableAndSectionListReadAGroupAlike).
    EXPECT_FALSE(s.VergleichSpiegeln(4));
    EXPECT_EQ(s.Headline(2), "Los 3");
    EXPECT_EQ(s.UeberschreitungsDaten(4), "[1200\xBFRiss\xBF" "1]");
    EXPECT_EQ(s.Statges(), "61.5|2.0|3.3");

    CBearbeitungsstand t = FromContent("");
    t.SetManuVonBis(-5, 7);
    t.SetSpiegeln(false);
    t.SetMassstab(2000);
    t.SetStatges("", "", "");
    t.SetHeadline(3, "Kopf");
    EXPECT_EQ(t.Get("MANUVONBIS", ""), "-5;7");
    EXPECT_EQ(t.Get("BOOL_SPIEGELN", ""), "0");
    // The setter has to change the member and the stored key together; the next line checks the
    // key.
    EXPECT_EQ(t.massstab, 2000);
    EXPECT_EQ(t.Get("MASSSTAB_DER_LAENGE", ""), "2000");
    EXPECT_EQ(t.Statges(), "||");
    EXPECT_EQ(t.Get("UBERSCHRIFT_ZEILE_3", ""), "Kopf");
}

TEST(Bearbeitungsstand, EditionOfTheStandard)
{
    struct Row { const char* content; int tp; };
    // The numbers outside 0 to 6 give edition 1, the same as an empty file. An empty value reads
    // as 0 and is kept as 0. Without an edition key, stored exceedances mean 0, but an exceedance
    // key with nothing in it does not.
    const Row rows[] = {
        {"TPEBENE2017=7", 1},  {"TPEBENE2017=-1", 1}, {"TPEBENE2017=99", 1}, {"TPEBENE2017=0", 0},
        {"TPEBENE2017=2", 2},  {"TPEBENE2017=6", 6},  {"TPEBENE2017=", 0},   {"", 1},
        {"UEBERSCHREITUNGSDATEN_1=[100;40;2;1;1;1;;-1.0;;]", 0},
        {"UEBERSCHREITUNGSDATEN_1=", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.content);
        EXPECT_EQ(FromContent(r.content).tpEbene2017, r.tp);
    }
}

TEST(Bearbeitungsstand, RoadSurfaceByExactName)
{
    struct Row { const char* content; int index; const char* name; };
    // Upper and lower case matter, and an unknown or missing name falls back to entry 0, "---".
    // Trailing blanks do no harm, because they are removed when the line is read.
    const Row rows[] = {
        {"FAHRBAHN_OB2=ac 5 d l", 0, "---"},  {"FAHRBAHN_OB2=AC 5 D L", 2, "AC 5 D L"},
        {"FAHRBAHN_OB2=AC 5 D L  ", 2, "AC 5 D L"}, {"FAHRBAHN_OB2=Beton", 59, "Beton"},
        {"FAHRBAHN_OB2=DSK", 60, "DSK"},      {"", 0, "---"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.content);
        const CBearbeitungsstand s = FromContent(r.content);
        EXPECT_EQ(s.fahrbahnIndex, r.index);
        EXPECT_EQ(s.RoadSurfaceName(), r.name);
    }
    // A name that occurred twice would shrink the set below 61, and a lookup by name could then no
    // longer tell the two entries apart.
    std::set<std::string> namen(Strassenoberflaechen, Strassenoberflaechen + kStrassenoberflaechenAnzahl);
    EXPECT_EQ(namen.size(), 61u);
    // Two fixed positions inside the table: a name inserted or removed before them would shift the
    // indexes, and one of these lines would fail.
    EXPECT_STREQ(Strassenoberflaechen[27], "AC 16 TD SP LW");
    EXPECT_STREQ(Strassenoberflaechen[44], "PA 5 D WDA");

    CBearbeitungsstand s;
    // Index 61 is one past the last entry. The member is public and can hold any int, so the name
    // lookup has to check both ends itself.
    s.fahrbahnIndex = 61;
    EXPECT_EQ(s.RoadSurfaceName(), "");
    s.fahrbahnIndex = -1;
    EXPECT_EQ(s.RoadSurfaceName(), "");
}

TEST(Bearbeitungsstand, TextColourOfGroups)
{
    CBearbeitungsstand s;
    for (int i = 0; i < 6; ++i) s.vorgaben.TextFarbe[i] = 100 + i;
    // Paired by position with farben. Groups 0 to 5 have their own colour; a number outside that
    // range gets the colour of group 0, here 100.
    const int gruppen[] = {0, 3, 5, 6, -1, INT_MAX};
    const int farben[] = {100, 103, 105, 100, 100, 100};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.TextColour(gruppen[i]), farben[i]) << gruppen[i];
}

TEST(Bearbeitungsstand, SettingsKeysHoldOnlyDifferences)
{
    VORGABEN v;
    // Each index gets its own value, so that entries swapped on writing or reading would show.
    // From here on no field keeps its built-in value, because WriteVorgaben leaves out fields that
    // equal the default.
    for (int i = 0; i < 9; ++i) v.Farbe[i] = 1000 + i, v.Dicke[i] = 20 + i;
    for (int i = 0; i < 6; ++i) v.TextFarbe[i] = 2000 + i;
    v.linkerRand = -150;
    v.VarKanzeigen = 0;
    v.Nummerierung = 1;
    v.MetadatenAufFolgeseiten = 1;
    v.DisplaySpeed = 0;
    v.SpiegelabfrageAbschalten = 1;
    v.CheckNegativ = 1;
    v.NrAusWertung = "3b";
    // The empty text differs from the built-in "2", so it must be stored as a key with an empty
    // value and not be left out.
    v.NrDiagramme = "";
    v.Waerung = 1;

    std::map<std::string, std::string> m = {{"ANDERES", "x"}};
    CBearbeitungsstand::WriteVorgaben(v, m);
    // 24 numbered fields, 8 single numbers and 2 texts make 34 keys; "ANDERES" is the 35th.
    EXPECT_EQ(m.size(), 35u);   // every settings key, and the foreign one
    EXPECT_EQ(m["Farben_Farbe8"], "1008");
    EXPECT_EQ(m["Farben_TextFarbe5"], "2005");
    EXPECT_EQ(m["Dicken_Dicke0"], "20");
    EXPECT_EQ(m["Druck_linkerRand"], "-150");
    EXPECT_EQ(m["NEGWERTENULL"], "1");
    EXPECT_EQ(m["Sonstiges_SpiegelabfrageAbschalten"], "1");
    EXPECT_EQ(m["ANLAGENNUMMER_DIAGRAMMSEITEN"], "");
    VORGABEN gelesen;
    CBearbeitungsstand::ReadVorgaben(m, gelesen);
    EXPECT_TRUE(gelesen == v);

    // Writing the defaults over a filled map has to remove the 34 keys again, or old values would
    // come back on the next reading. The foreign key stays.
    CBearbeitungsstand::WriteVorgaben(VORGABEN(), m);
    EXPECT_EQ(m, (std::map<std::string, std::string>{{"ANDERES", "x"}}));
    // gelesen still holds the changed values from above, so fields without a key must be set back
    // to the built-in value.
    CBearbeitungsstand::ReadVorgaben(m, gelesen);
    EXPECT_TRUE(gelesen == VORGABEN());
    EXPECT_FALSE(gelesen == v);
}

TEST(Bearbeitungsstand, EscapingOfStoredTexts)
{
    // "_", "<" and ">" become words between "#" signs, since the record format uses these
    // characters itself. A "#" in the text is dropped, which is why the line below gets "d" back
    // without it.
    EXPECT_EQ(EscapeText("a_b<c>#d"), "a#underscore#b#lo#c#gt#d");
    EXPECT_EQ(UnescapeText("a#underscore#b#lo#c#gt#d"), "a_b<c>d");
    EXPECT_EQ(UnescapeText(EscapeText("Br\xFC" "cke_Nord <1>")), "Br\xFC" "cke_Nord <1>");
    // Replacements go one kind after the other.
    EXPECT_EQ(UnescapeText("#gt#lo#"), "#gt<");
    // A word without its closing "#" is no replacement and stays as it is.
    EXPECT_EQ(UnescapeText("#underscore"), "#underscore");
}

TEST(Bearbeitungsstand, TextRecords)
{
    struct Pair { int station; std::string text; int gruppe; };
    struct Row { std::string value; std::vector<Pair> erwartet; };
    // A pair is a station, "_", a text with its group in "<>", and "_". The group is split off
    // before the text is unescaped: "Kurve#lo#A#gt#<3>" gives the text "Kurve<A>" and group 3. A
    // group that is no number, or is missing, counts as 0.
    const Row rows[] = {
        {"120_Anfang<1>_455_Ende<2>_", {{120, "Anfang", 1}, {455, "Ende", 2}}},
        {"_5_x<1>_", {}},
        {"", {}},
        {"7_Kurve#lo#A#gt#<3>_8_Kurve_", {{7, "Kurve<A>", 3}, {8, "Kurve", 0}}},
        {"123_Schacht<2>_", {{123, "Schacht", 2}}},
        {"-40_a#underscore#b<x>_9_", {{-40, "a_b", 0}, {9, "", 0}}},
        {"1_a<1>__2_b<2>_", {{1, "a", 1}}},   // stops at the first empty station
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        const std::vector<TextRecord> got = ReadTextPairs(r.value);
        // A fatal check, because the loop below indexes both lists by the size of the result.
        ASSERT_EQ(got.size(), r.erwartet.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].station, r.erwartet[i].station);
            EXPECT_EQ(got[i].text, r.erwartet[i].text);
            EXPECT_EQ(got[i].gruppe, r.erwartet[i].gruppe);
        }
    }

    const auto bereiche = ReadTextTriples("10_20_Br#underscore#cke<4>_30_40_x_");
    ASSERT_EQ(bereiche.size(), 2u);
    EXPECT_EQ(bereiche[0].von, 10);
    EXPECT_EQ(bereiche[0].bis, 20);
    EXPECT_EQ(bereiche[0].text, "Br_cke");
    EXPECT_EQ(bereiche[0].gruppe, 4);
    EXPECT_EQ(bereiche[1].text, "x");
    EXPECT_EQ(bereiche[1].gruppe, 0);

    // Excluded ranges carry no group number: a "<" is part of the remark.
    const auto ohne = ReadTextTriples("100_200_Baustelle_300_400_Text#lo#1#gt#<1>", false);
    ASSERT_EQ(ohne.size(), 2u);
    EXPECT_EQ(ohne[0].text, "Baustelle");
    EXPECT_EQ(ohne[1].von, 300);
    EXPECT_EQ(ohne[1].bis, 400);
    // The first "<1>" comes from the escaped signs and the second stands in the value as it is;
    // with the group reading switched off both belong to the text.
    EXPECT_EQ(ohne[1].text, "Text<1><1>");
    EXPECT_EQ(ohne[1].gruppe, 0);
}

TEST(Bearbeitungsstand, IntegrityCode)
{
    // Codes worked out by hand from the constants in Kennung.h.
    struct Row { std::string text; const char* code; };
    // The empty text shows the constants alone: 3517 * 100003 + 881 = 351711432. For "a\xFC" the
    // sum is 3517 + 97 - 4 = 3610 and the weighted part 881 - 4 = 877, giving 361011707. The 200
    // letters run past position 97 and give a code above the signed 32-bit range. With 1000 bytes
    // of -1 the weighted part falls to 881 - 46995 = -46114.
    const Row rows[] = {
        {"", "351711432"},
        {"\xFC", "351311420"},                    // bytes from 0x80 count negative
        {"a\xFC", "361011707"},                   // negative product, negative remainder
        {std::string(50, 'x') + "\xFC", "951331787"},
        {std::string(200, 'z'), "2791794125"},
        {std::string(1000, '\xFF'), "251661437"},
    };
    for (const Row& r : rows) EXPECT_EQ(kennung::Code(r.text), r.code) << r.text.size();
    // White space goes at the end of each part but stays in front: the blank before "5_a"
    // survives, while the tab and the line end disappear.
    EXPECT_EQ(kennung::Eingabe("Zeile 1 \t", "", "Zeile 3\r\n", " 5_a<1>_  "), "Zeile 1Zeile 3 5_a<1>_");

    struct Datei { const char* name; bool gueltig; };
    const Datei dateien[] = {
        {"mit_kennung.dat", true},
        {"kennung_veraendert.dat", false},   // a star text group changed after the code was made
        {"ohne_kennung.dat", false},         // empty texts, but an existing file needs a code
        {"beispiel.dat", false},
    };
    for (const Datei& d : dateien) {
        SCOPED_TRACE(d.name);
        CBearbeitungsstand s;
        ASSERT_TRUE(s.Open(kState + d.name, VORGABEN()));
        EXPECT_EQ(s.CheckKennung(), d.gueltig);
        // The code computed from the raw file content must agree with the one from the opened
        // state, for files that fail the check as well as for the one that passes.
        EXPECT_EQ(CBearbeitungsstand::KennungOfContent(ReadBytes(kState + d.name + ".zi4")), s.Kennung());
    }
    EXPECT_EQ(CBearbeitungsstand::KennungOfContent(ReadBytes(kState + "mit_kennung.dat.zi4")), "953032713");

    // The code follows texts changed in memory.
    CBearbeitungsstand s;
    ASSERT_TRUE(s.Open(kState + "mit_kennung.dat", VORGABEN()));
    s.SetHeadline(3, "neu");
    EXPECT_FALSE(s.CheckKennung());
    // Blanks count like an empty headline because Eingabe trims the text after each append, so the
    // stored code fits again.
    s.SetHeadline(3, "  ");
    EXPECT_TRUE(s.CheckKennung());
}

namespace {

// Sections starting at 0, 1000 and 2000 with widths 350, 375, 400; the second is not evaluated.
const char kDreiAbschnitte[] =
    "ABSCHNITTE=[100|350|40|10|0.5|12,5|1|AC 11 D S|61.5|2.0|3.3]"
    "[1000|375|40|10|0,5|12.5|0||||][2000|400|30|10|1.25|3|1||||]\n";

}  // namespace

TEST(Bearbeitungsstand, SectionTableFromStoredGroups)
{
    const CBearbeitungsstand s = FromContent(std::string(kDreiAbschnitte) + "MANUVONBIS=0;3000\n");
    ASSERT_EQ(s.SectionCount(), 3);
    const std::vector<ABSCHNITT>& a = s.Sections();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].von, 0);   // the range start, not the stored 100
    // A section has no stored end. It ends where the next one begins, and the last one ends with
    // the range, here at 3000.
    EXPECT_EQ(a[0].bis, 1000);
    EXPECT_EQ(a[1].bis, 2000);
    EXPECT_EQ(a[2].bis, 3000);
    EXPECT_EQ(a[0].hilfswert, 10);
    EXPECT_DOUBLE_EQ(a[0].faktorK, 0.5);
    EXPECT_DOUBLE_EQ(a[0].einheitspreis, 12.5);
    EXPECT_DOUBLE_EQ(a[1].faktorK, 0.0);   // factor k takes the point only
    EXPECT_DOUBLE_EQ(a[1].einheitspreis, 12.5);
    EXPECT_EQ(a[0].fahrbahnoberflaeche, "AC 11 D S");
    EXPECT_EQ(a[0].varK, "3.3");
    EXPECT_FALSE(a[1].auswerten);
    EXPECT_EQ(a[1].grenzwert, 0);   // not evaluated: no limit

    const CBearbeitungsstand ohneBereich = FromContent(kDreiAbschnitte);
    // Without MANUVONBIS the outer ends take -1, the value ManuVon and ManuBis give for a missing
    // key.
    EXPECT_EQ(ohneBereich.Sections().front().von, -1);
    EXPECT_EQ(ohneBereich.Sections().back().bis, -1);
}

TEST(Bearbeitungsstand, SectionLookupsAtBoundaries)
{
    // find is the index expected from FindSection, -1 for no hit; nummer and breite come from
    // NumberSection, which counts from 1.
    struct Row { int station; int find; int nummer; int breite; };
    struct Fall { const char* content; std::vector<Row> rows; };
    // A station on a boundary belongs to the section that ends there: in the rising range 1000 is
    // still in section 1 and 1001 in section 2, in the falling one 2000 and 1999. Outside the
    // range FindSection finds nothing, while NumberSection answers with the nearest outer section,
    // so 3001 gives number 3 in the first case and number 1 in the second.
    const Fall faelle[] = {
        {"MANUVONBIS=0;3000\nABSCHNITTE=[0|350|40|10|1|1|1||||][1000|375|40|10|1|1|0||||][2000|400|30|10|1|1|1||||]",
         {{-1, -1, 1, 350}, {0, 0, 1, 350}, {999, 0, 1, 350}, {1000, 0, 1, 350}, {1001, 1, 2, 375},
          {2000, 1, 2, 375}, {2001, 2, 3, 400}, {3000, 2, 3, 400}, {3001, -1, 3, 400}}},
        {"MANUVONBIS=3000;0\nABSCHNITTE=[3000|350|40|10|1|1|1||||][2000|375|40|10|1|1|1||||][1000|400|30|10|1|1|1||||]",
         {{3001, -1, 1, 350}, {2500, 0, 1, 350}, {2000, 0, 1, 350}, {1999, 1, 2, 375}, {1000, 1, 2, 375},
          {999, 2, 3, 400}, {0, 2, 3, 400}, {-1, -1, 3, 400}}},
    };
    for (const Fall& f : faelle) {
        const CBearbeitungsstand s = FromContent(f.content);
        for (const Row& r : f.rows) {
            SCOPED_TRACE(std::string(f.content).substr(0, 20) + " station " + std::to_string(r.station));
            const SectionHit hit = s.FindSection(r.station);
            EXPECT_EQ(hit.found, r.find >= 0);
            EXPECT_EQ(hit.index, r.find);
            // No row expects -7, so an output that was not written is noticed.
            int nummer = -7, breite = -7;
            s.NumberSection(r.station, nummer, breite);
            EXPECT_EQ(nummer, r.nummer);
            EXPECT_EQ(breite, r.breite);
        }
    }
    const CBearbeitungsstand s = FromContent(faelle[0].content);
    const SectionHit hit = s.FindSection(1500);
    EXPECT_EQ(hit.breite, 375);
    // The group stores a limit of 40, but its evaluation flag is 0, and the limit then reads as 0.
    EXPECT_EQ(hit.grenzwert, 0);
    EXPECT_FALSE(hit.auswerten);
    EXPECT_EQ(s.FindSection(2500).grenzwert, 30);

    const CBearbeitungsstand leer = FromContent("MANUVONBIS=0;3000");
    int nummer = -7, breite = -7;
    leer.NumberSection(10, nummer, breite);
    // With no sections both outputs are still written, as 0.
    EXPECT_EQ(nummer, 0);
    EXPECT_EQ(breite, 0);
    EXPECT_FALSE(leer.FindSection(10).found);
}

// The stored table and the section list read a group's fields through one reader, so a
// hand-edited evaluation flag means the same to the printout and to the section list.
TEST(Bearbeitungsstand, SectionTableAndSectionListReadAGroupAlike)
{
    // The flag is read as a number and anything but 0 counts: "2", "-1" and "01" evaluate, while
    // an empty field and "x" read as 0.
    const struct {
        const char* feld6;
        bool ausgewertet;
    } faelle[] = {{"1", true}, {"0", false}, {"", false}, {"2", true}, {"-1", true}, {"x", false}, {"01", true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string("auswerten \"") + f.feld6 + "\"");
        const std::string gruppe = std::string("0|350|40|10|0.5|12,5|") + f.feld6 + "|AC 11 D S|61.5|2.0|3.3";
        const CBearbeitungsstand s = FromContent("MANUVONBIS=0;3000\nABSCHNITTE=[" + gruppe + "]\n");
        ASSERT_EQ(s.SectionCount(), 1);
        const ABSCHNITT& a = s.Sections().front();
        // ParseAbschnitt takes the text between the brackets, so the same string serves both ways
        // of reading.
        const Abschnitt liste = ParseAbschnitt(gruppe);
        EXPECT_EQ(a.auswerten, f.ausgewertet);
        EXPECT_EQ(liste.auswerten, f.ausgewertet);
        EXPECT_EQ(a.grenzwert, f.ausgewertet ? 40 : 0);
        EXPECT_DOUBLE_EQ(a.faktorK, 0.5);
        EXPECT_DOUBLE_EQ(a.einheitspreis, 12.5);
        EXPECT_EQ(a.fahrbahnoberflaeche, liste.fahrbahnoberflaeche);
        EXPECT_EQ(a.varK, liste.varK);
    }
}

TEST(Bearbeitungsstand, SectionTableFollowsChangedTexts)
{
    CBearbeitungsstand s = FromContent("MANUVONBIS=0;3000\nABSCHNITTE=[0|350|40|10|1|1|1||||][1000|375|40|10|1|1|1||||]");
    // Looking up before the text changes matters: a table kept from this call would give wrong
    // answers in the checks below.
    ASSERT_EQ(s.FindSection(1500).index, 1);
    EXPECT_EQ(s.Sections().back().bis, 3000);

    s.SetAbschnitte("[0|350|40|10|1|1|1||||][1000|375|40|10|1|1|1||||][1200|500|40|10|1|1|1||||]");
    EXPECT_EQ(s.SectionCount(), 3);
    // The new third section begins at 1200, so station 1500 moves from index 1 to index 2.
    EXPECT_EQ(s.FindSection(1500).index, 2);
    EXPECT_EQ(s.FindSection(1500).breite, 500);

    s.SetManuVonBis(0, 1400);
    EXPECT_EQ(s.Sections().back().bis, 1400);
    // The range now ends at 1400, and 1500 lies outside although the sections are unchanged.
    EXPECT_FALSE(s.FindSection(1500).found);

    s.Set("FREIETEXTE", "1_a_");   // other keys leave the table as it is
    EXPECT_EQ(s.SectionCount(), 3);

    // The copy must keep its own three sections when the original is emptied in the next line.
    const CBearbeitungsstand kopie = s;
    s.SetAbschnitte("");
    EXPECT_EQ(s.SectionCount(), 0);
    EXPECT_EQ(kopie.SectionCount(), 3);
    EXPECT_EQ(kopie.FindSection(1300).index, 2);

    // A new opening replaces the table.
    const std::string neu = "MANUVONBIS=0;100\nABSCHNITTE=[0|350|40|10|1|1|1||||]";
    s.OpenContent("x", &neu, VORGABEN());
    EXPECT_EQ(s.SectionCount(), 1);
    EXPECT_EQ(s.Sections()[0].bis, 100);
}

TEST(Bearbeitungsstand, SectionMarks)
{
    struct Row { const char* content; int a; int b; const char* marks; };
    const char* zwei = "MANUVONBIS=0;3000\nABSCHNITTE=[0|350|40|10|1|1|1||||][1000|375|40|10|1|1|0||||]";
    const char* fallend = "MANUVONBIS=3000;0\nABSCHNITTE=[3000|350|40|10|1|1|1||||][1013|375|30|10|1|1|1||||]";
    // The g marks hold the part of a section inside the interval, lower end first whichever way it
    // is drawn, and the limit. A section that is not evaluated has limit 0 and no r mark. The w
    // mark stands at the boundary between two sections. Station 1000 touches both sections, so the
    // first one appears there with a length of zero.
    const Row rows[] = {
        {zwei, 515, 2500, "[g;515;1000;40][r;515;1000;15;1][g;1000;2500;0][w;1000]"},
        // Drawn against the range, the phase counts from the section's far end.
        {zwei, 2500, 515, "[g;515;1000;40][r;515;1000;0;1][g;1000;2500;0][w;1000]"},
        {zwei, 1000, 1200, "[g;1000;1000;40][r;1000;1000;0;0][g;1000;1200;0][w;1000]"},
        {zwei, 4000, 5000, ""},
        {zwei, 1000, 1000, "[g;1000;1000;40][r;1000;1000;0;0][g;1000;1000;0]"},   // no separator at hi
        {fallend, 2493, 515, "[g;1013;2493;40][r;1013;2493;7;0][g;515;1013;30][r;515;1013;0;1][w;1013]"},
        {"MANUVONBIS=0;3000", 0, 3000, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + " " + std::to_string(r.b));
        EXPECT_EQ(FromContent(r.content).SectionMarks(r.a, r.b), r.marks);
    }
}

TEST(Bearbeitungsstand, BadInputGivesDefaults)
{
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(4711);
    std::string zufall(200000, '\0');
    for (char& c : zufall) c = static_cast<char>(rng() & 0xFF);
    std::string ohneGleich;
    for (int i = 0; i < 1000; ++i) ohneGleich += "Zeile ohne Wert " + std::to_string(i) + "\r\n";
    std::string wiederholt;
    for (int i = 0; i < 100000; ++i) wiederholt += "MASSSTAB_DER_LAENGE=" + std::to_string(i) + "\n";
    std::string riesig = "KOPFDATEN=" + std::string(5000000, 'x') + "\r\n";
    std::string zehntausend = "MANUVONBIS=0;100000\nABSCHNITTE=";
    // Section i starts at i * 10, which the checks at the end of the test use.
    for (int i = 0; i < 10000; ++i) zehntausend += Sprintf("[%d|350|40|10|1|1|1||||]", i * 10);

    struct Row {
        const char* name;
        std::string content;
        int massstab;
        int tp;
        int sections;
    };
    // A value that is present but unreadable counts as 0, not as the default: "abc" gives scale 0,
    // a missing key 400. Numbers beyond 32 bits stop at the limits of int. An unclosed last group
    // is dropped while the one before it counts. In the last row reading stops at the NUL, leaving
    // 2; the length 28 is needed because a plain literal would end there, and the split keeps "\0"
    // apart from the zeros behind it.
    const Row rows[] = {
        {"empty", "", 400, 1, 0},
        {"random bytes", zufall, 400, 1, 0},
        {"lines without =", ohneGleich, 400, 1, 0},
        {"key repeated 100000 times", wiederholt, 99999, 1, 0},
        {"huge value", riesig, 400, 1, 0},
        {"unclosed group", "ABSCHNITTE=[0|350|40|10|1|1|1||||][1000|375|40", 400, 1, 1},
        {"only openers", "ABSCHNITTE=[[[[", 400, 1, 0},
        {"closers first", "ABSCHNITTE=]]][0|350]", 400, 1, 1},
        {"10000 groups", zehntausend, 400, 1, 10000},
        {"fields not numbers",
         "MASSSTAB_DER_LAENGE=abc\nMANUVONBIS=a;b\nABSCHNITTE=[abc|x|y|z|q|r|1|||||]\nTPEBENE2017=zwei", 0, 0, 1},
        {"stations beyond 32 bits",
         "MANUVONBIS=-99999999999;99999999999\nABSCHNITTE=[-99999999999|350|40|10|1|1|1][99999999999|1|1|1|1|1|1]\n"
         "MASSSTAB_DER_LAENGE=99999999999999999999",
         INT_MAX, 1, 2},
        {"edition 99", "TPEBENE2017=99", 400, 1, 0},
        {"NUL and CR inside", std::string("MASSSTAB_DER_LAENGE=2\0" "00\r\rX\n", 28), 2, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CBearbeitungsstand s;
        ASSERT_TRUE(s.OpenContent("m.dat", &r.content, ChangedDefaults()));
        EXPECT_EQ(s.massstab, r.massstab);
        EXPECT_EQ(s.tpEbene2017, r.tp);
        EXPECT_EQ(s.SectionCount(), r.sections);
        // The changed application defaults must not show up, because content was given and none of
        // these rows holds a settings key.
        EXPECT_TRUE(s.vorgaben == VORGABEN());
        // Every lookup and reader must cope with whatever was read.
        for (int station : {INT_MIN, -1, 0, 500, 99999, INT_MAX}) {
            s.FindSection(station);
            int nummer = 0, breite = 0;
            s.NumberSection(station, nummer, breite);
            // The number may reach the section count but not pass it; without sections it has to
            // be 0.
            EXPECT_LE(nummer, r.sections);
        }
        s.SectionMarks(INT_MIN, INT_MAX);
        s.SectionMarks(INT_MAX, 0);
        s.CheckKennung();
        // Each stored value goes through both record readers, whatever its key, so they also meet
        // texts that were not written as records.
        for (const auto& kv : s.werte) {
            ReadTextPairs(kv.second);
            ReadTextTriples(kv.second);
        }
    }

    // Saturated stations keep their order and need no wider arithmetic from the callers.
    const CBearbeitungsstand weit = FromContent(rows[10].content);
    // The content is taken by position: rows[10] is "stations beyond 32 bits", and a row inserted
    // before it would shift that. Both outer ends stop at the limits of int, and the first section
    // ends where the second begins, at INT_MAX.
    EXPECT_EQ(weit.Sections()[0].von, INT_MIN);
    EXPECT_EQ(weit.Sections()[0].bis, INT_MAX);
    EXPECT_EQ(weit.Sections()[1].bis, INT_MAX);
    EXPECT_EQ(weit.FindSection(0).index, 0);
    EXPECT_EQ(weit.SectionMarks(INT_MIN, INT_MAX).substr(0, 29), "[g;-2147483648;2147483647;40]");

    const CBearbeitungsstand gross = FromContent(zehntausend);
    // Section 5555 runs from 55550 to 55560, so 55555 lies inside it; NumberSection counts from 1
    // and gives 5556.
    EXPECT_EQ(gross.FindSection(55555).index, 5555);
    int nummer = 0, breite = 0;
    gross.NumberSection(55555, nummer, breite);
    EXPECT_EQ(nummer, 5556);
    EXPECT_EQ(gross.Get("KOPFDATEN", "").size(), 0u);
    // The whole value arrives, without a length limit and without the line end.
    EXPECT_EQ(FromContent(riesig).Get("KOPFDATEN", "").size(), 5000000u);
    // 100000 lines with the same key leave a single entry.
    EXPECT_EQ(FromContent(wiederholt).werte.size(), 1u);
}
