// Damaged or hostile ".zi4" files: the document opens with the values a missing or unreadable
// entry stands for and never crashes.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "NivoraDocFixture.h"

using namespace doctest;
using platform::MessageKind;

namespace {

// Opens one good measurement again and again, each time with a different damaged state file beside
// it, and checks what the document makes of it. The helpers build the bytes and search the
// recorded messages; each table entry pairs a file content with its own check. The loop asserts
// what holds in every case: the open succeeds, the 51 points are there and the busy display goes
// on and off once. Content given through WithKennung carries the integrity code, and content
// without it leads to an error message.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (char& c : s) {
        // Unsigned arithmetic wraps at its width by definition, so a seed gives the same bytes on
        // every run and a failure can be repeated.
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
        // steps.
        c = static_cast<char>((x >> 16) & 0xFF);
    }
    return s;
}

// Joins n copies of s; zero gives an empty text. A negative n must not be passed, since the cast
// in reserve would turn it into an enormous size.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

bool HasError(const RecordingPrompts& p)
{
    for (const auto& m : p.Messages())
        if (m.kind == MessageKind::Error) return true;
    return false;
}

}  // namespace

TEST(NivoraDocBadInput, DamagedStateFilesOpenWithDefaults)
{
    TempFolder dir("zi4");
    const std::string messpfad = dir / "strecke.txt";
    const std::string messung = Format7(Strecke(0, 500, 10));   // 51 points, 0 ... 5001 dm
    WriteFile(messpfad, messung);
    fs::create_directories(dir.path() / "ordner");

    std::string zehntausend = "ABSCHNITTE=";
    // The sections start one station apart from 0 to 9999, while the run ends at 5001, so nearly
    // half of them begin beyond its end.
    for (int i = 0; i < 10000; ++i) zehntausend += "[" + std::to_string(i) + "|350|40|10|||1||||]";

    struct Case {
        const char* name;
        // A std::string carries its length, so the random content may hold zero bytes without
        // being cut short.
        std::string zi4;   // bytes of the ".zi4" file
        std::function<void(const CNivoraDoc&, const RecordingPrompts&)> check;
    } cases[] = {
        {"random-bytes", RandomBytes(65536, 7),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             // Even unreadable noise counts as an existing state, so the first-load question is
             // not asked.
             EXPECT_TRUE(d.bearbeitungsstand.vorhanden);
             EXPECT_TRUE(HasError(p));   // no integrity code
             EXPECT_EQ(p.Count("firstload"), 0);
         }},
        {"lines-without-equals", "ABSCHNITTE\r\nMASSSTAB_DER_LAENGE 200\r\n[0|350]\r\n\r\n",
         [](const CNivoraDoc& d, const RecordingPrompts&) {
             EXPECT_TRUE(d.bearbeitungsstand.werte.count("MANUVONBIS"));   // only what the flow stored
             EXPECT_FALSE(d.bearbeitungsstand.werte.count("MASSSTAB_DER_LAENGE"));
             // A line without an equals sign makes no entry, so the 200 in it is not taken and the
             // scale stays at 400.
             EXPECT_EQ(d.bearbeitungsstand.massstab, 400);
             EXPECT_EQ(d.bearbeitungsstand.Get("MANUVONBIS", ""), "0;5001");
             EXPECT_EQ(d.bearbeitungsstand.SectionCount(), 1);   // derived
         }},
        {"key-repeated", WithKennung(Repeat("MASSSTAB_DER_LAENGE=200\r\n", 100000) + "MASSSTAB_DER_LAENGE=1000\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             // When a key is repeated the last line wins: 1000 after a hundred thousand times 200.
             EXPECT_EQ(d.bearbeitungsstand.massstab, 1000);
             EXPECT_TRUE(p.Messages().empty());
         }},
        {"unclosed-groups",
         WithKennung("ABSCHNITTE=[0|350|40|10|||1||||][1000|350\r\n"
                     "UEBERSCHREITUNGSDATEN_1=[100;50;1;0;0;1;;-1.0;;][200;55;2\r\n"
                     "UEBERSCHREITUNGSDATEN_4=[100\xBFRiss\xBF" "1\r\nKOPFFUSSDATEN=[Kopf][a\xBF" "b\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts&) {
             const auto& s = d.bearbeitungsstand.Sections();
             // A group without its closing bracket is dropped. The section at 1000 goes, so the
             // first one reaches to the end of the run at 5001; the exceedance at 200 and the
             // remark are lost in the same way.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0].von, 0);
             EXPECT_EQ(s[0].bis, 5001);
             // Count and Exceedance are called on a non-const reference, so the const of the
             // check's parameter is cast away. This is well defined because the loop declares the
             // document itself without const.
             UeberschreitungsVerwaltung& uv = const_cast<CNivoraDoc&>(d).ueberschreitungen;
             ASSERT_EQ(uv.Count(), 1);
             EXPECT_EQ(uv.Exceedance(0).station, 100);
             EXPECT_TRUE(uv.bemerkungen.empty());
         }},
        {"ten-thousand-sections", WithKennung(zehntausend + "\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             EXPECT_TRUE(p.Messages().empty());
             const auto& s = d.bearbeitungsstand.Sections();
             // The bounds leave open what becomes of sections that start beyond the run. The ones
             // inside are fixed: each ends where the next one starts, as 4999 to 5000 shows.
             ASSERT_GE(s.size(), 5000u);
             ASSERT_LE(s.size(), 10000u);
             EXPECT_EQ(s[0].von, 0);
             EXPECT_EQ(s[0].bis, 1);
             EXPECT_EQ(s[4999].von, 4999);
             EXPECT_EQ(s[4999].bis, 5000);
         }},
        {"not-numbers",
         WithKennung("MANUVONBIS=abc;def\r\nDEZIMETER_OFFSET=x\r\nKALIBRIERWERT=y\r\nVGL_OFF_1=z\r\n"
                     "MASSSTAB_DER_LAENGE=gross\r\nFREIETEXTE=abc_x<q>_\r\n"
                     "UEBERSCHREITUNGSDATEN_1=[x;y;z;;;;;w;;]\r\nABSCHNITTE=[a|b|c|d|e|f|g||||]\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             EXPECT_TRUE(p.Messages().empty());
             // Unreadable numbers are 0: the range 0 ... 0 holds the first point only.
             EXPECT_EQ(d.bearbeitungsstand.ManuVon(), 0);
             EXPECT_EQ(d.bearbeitungsstand.ManuBis(), 0);
             EXPECT_EQ(d.messfahrt.SelectionCount(), 1);
             EXPECT_EQ(d.messfahrt.auswahl[0].wert, d.messfahrt.messungen[0].wert);
             // An entry that is there but unreadable gives 0, unlike a missing one, which gives
             // 400.
             EXPECT_EQ(d.bearbeitungsstand.massstab, 0);
             EXPECT_DOUBLE_EQ(d.vergleichsfahrten[0].vergleichsOffset, 0.0);
             // Bad numbers do not cost the entry itself: abc_x<q>_ keeps its text x, with station
             // and group at 0.
             ASSERT_EQ(d.freieTexte.size(), 1u);
             EXPECT_EQ(d.freieTexte[0]->station, 0);
             EXPECT_EQ(d.freieTexte[0]->text, "x");
             EXPECT_EQ(d.freieTexte[0]->gruppe, 0);
             UeberschreitungsVerwaltung& uv = const_cast<CNivoraDoc&>(d).ueberschreitungen;
             ASSERT_EQ(uv.Count(), 1);
             EXPECT_EQ(uv.Exceedance(0).station, 0);
             EXPECT_EQ(uv.Exceedance(0).p, 0);
             EXPECT_DOUBLE_EQ(uv.Exceedance(0).geschw, 0.0);
         }},
        {"beyond-32-bits",
         WithKennung("MANUVONBIS=99999999999;-99999999999\r\nDEZIMETER_OFFSET=99999999999\r\n"
                     "KALIBRIERWERT=-99999999999\r\nFREIETEXTE=99999999999_fern<99999999999>_\r\n"
                     "BEREICHSTEXTE=-99999999999_99999999999_weit<1>_\r\n"
                     "UEBERSCHREITUNGSDATEN_1=[-99999999999;99999999999;99999999999;0;0;1;;-1.0;;]\r\n"
                     "KILOMETRIERUNG_ANGEPASST=99999999999;1\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts&) {
             // Numbers too large for an int stop at its limits instead of wrapping round, so the
             // sign is kept.
             EXPECT_EQ(d.bearbeitungsstand.ManuVon(), INT_MAX);
             EXPECT_EQ(d.bearbeitungsstand.ManuBis(), INT_MIN);
             // The range is now reversed, from the largest int to the smallest, and still the
             // selection holds all 51 points.
             EXPECT_EQ(d.messfahrt.SelectionCount(), 51);
             EXPECT_EQ(d.messfahrt.kalibrierwert, INT_MIN);
             // Adding an offset of INT_MAX to a station above 0 would overflow a signed int, which
             // is undefined in C++, so the sum has to stop at the limit.
             for (const MESSUNG& m : d.messfahrt.auswahl) EXPECT_EQ(m.station, INT_MAX);   // shift saturates
             ASSERT_EQ(d.freieTexte.size(), 1u);
             EXPECT_EQ(d.freieTexte[0]->station, INT_MAX);
             EXPECT_EQ(d.freieTexte[0]->gruppe, INT_MAX);
             ASSERT_EQ(d.bereichstexte.size(), 1u);
             EXPECT_EQ(d.bereichstexte[0]->von, INT_MIN);
             EXPECT_EQ(d.bereichstexte[0]->bis, INT_MAX);
             UeberschreitungsVerwaltung& uv = const_cast<CNivoraDoc&>(d).ueberschreitungen;
             ASSERT_EQ(uv.Count(), 1);
             EXPECT_EQ(uv.Exceedance(0).station, INT_MIN);
             EXPECT_EQ(uv.Exceedance(0).messwert, INT_MAX);
             EXPECT_EQ(uv.Exceedance(0).p, INT_MAX);
             EXPECT_EQ(uv.Exceedance(0).pQuadrat, INT_MAX);
         }},
        {"edition-99", WithKennung("TPEBENE2017=99\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts&) { EXPECT_EQ(d.bearbeitungsstand.tpEbene2017, 1); }},
        {"comparison-is-a-folder", "VGL_PATH_1=" + (dir / "ordner") + "\r\nVGL_PATH_2=" + dir.path().string() + "\r\n",
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             // A folder given as a comparison run leaves that run unread and adds no message of
             // its own.
             for (const auto& v : d.vergleichsfahrten) {
                 EXPECT_FALSE(v.IsRead());
                 EXPECT_TRUE(v.messungen.empty());
             }
             EXPECT_EQ(p.Messages().size(), 1u);   // only the integrity error
         }},
        {"comparison-missing", WithKennung("VGL_PATH_1=" + (dir / "fehlt.txt") + "\r\nVGL_PATH_3=fehlt.txt\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             // A comparison file that is not there, by full path or bare name, leaves the run
             // empty without troubling the user.
             for (const auto& v : d.vergleichsfahrten) EXPECT_TRUE(v.messungen.empty());
             EXPECT_TRUE(p.Messages().empty());
         }},
        {"comparison-not-a-measurement", WithKennung("VGL_PATH_4=" + (dir / "strecke.txt.zi4") + "\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             // VGL_PATH_4 belongs to index 3. It names the state file itself, which exists and can
             // be read but holds no measurement.
             EXPECT_TRUE(d.vergleichsfahrten[3].messungen.empty());
             EXPECT_TRUE(d.vergleichsfahrten[3].auswahl.empty());
             EXPECT_TRUE(p.Messages().empty());
         }},
        {"comparison-is-the-measurement", WithKennung("VGL_PATH_1=" + (dir / "strecke.txt") + "\r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts& p) {
             EXPECT_TRUE(d.vergleichsfahrten[0].IsRead());
             // The same file may be both measurement and comparison; it is read for each and
             // yields the same stations.
             EXPECT_EQ(Stations(d.vergleichsfahrten[0].auswahl), Stations(d.messfahrt.auswahl));
             EXPECT_TRUE(p.Messages().empty());
         }},
        {"huge-value", WithKennung("KOPFDATEN=" + std::string(1 << 20, 'k') + "  \r\n"),
         [](const CNivoraDoc& d, const RecordingPrompts&) {
             // The value of 1,048,576 characters arrives whole, and the two spaces after it are
             // cut off.
             EXPECT_EQ(d.bearbeitungsstand.Kopfdaten(), std::string(1 << 20, 'k'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(messpfad + ".zi4", c.zi4);
        // Prompts and document are new for each case, so the message counts and the state belong
        // to this content alone.
        RecordingPrompts prompts;
        CNivoraDoc doc(VORGABEN(), &prompts);
        ASSERT_TRUE(doc.OnOpenDocument(messpfad));
        EXPECT_TRUE(doc.messfahrt.IsRead());
        EXPECT_EQ(doc.messfahrt.messungen.size(), 51u);
        EXPECT_EQ(prompts.Count("busy-on"), 1);
        EXPECT_EQ(prompts.Count("busy-off"), 1);
        c.check(doc, prompts);
    }

    // A ".zi4" that cannot be read as a file is no state at all: the first-load question comes.
    fs::remove(messpfad + ".zi4");
    // The folder takes the state file's exact name, so the path exists but gives no content;
    // unlike the random bytes above, this counts as no state.
    fs::create_directories(messpfad + ".zi4");
    RecordingPrompts prompts;
    CNivoraDoc doc(VORGABEN(), &prompts);
    ASSERT_TRUE(doc.OnOpenDocument(messpfad));
    EXPECT_FALSE(doc.bearbeitungsstand.vorhanden);
    EXPECT_EQ(prompts.Count("firstload"), 1);
    EXPECT_TRUE(prompts.Messages().empty());
    // Without a state the flow still stores the full range of the run, as it did for the file
    // without usable lines.
    EXPECT_EQ(doc.bearbeitungsstand.Get("MANUVONBIS", ""), "0;5001");
}
