// Every printed page, diagram and evaluation, of every example and of documents made to
// provoke collisions, checked over its draw log with the real font metrics.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EchteMetrik.h"
#include "LayoutCheck.h"
#include "document/AnwendungsKontext.h"
#include "state/Kennung.h"
#include "document/NivoraDoc.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "platform/Prompts.h"
#include "view/DiagrammDruck.h"
#include "base/Version.h"

namespace fs = std::filesystem;

namespace {

// Fonts need the application object.
void EnsureGuiApplication() { (void)EchteMetrik(); }

constexpr SeitenRechteck kQuer{};   // A4 landscape, the whole sheet
// A printer that cannot print the outer 5 mm.
constexpr SeitenRechteck kQuerMitRand{500, 20500, 29200, 500};
// A4 portrait in hundredths of a millimetre, 21000 by 29700, less 500 on each side.
constexpr SeitenRechteck kHochMitRand{500, 29200, 20500, 500};

// The page counts stay 0 if the file can't be opened. Since the file is printed once per strip
// mode, diagrammSeiten ends up with the count of the last mode, two strips per page.
struct Ausgabe {
    std::string name;
    int diagrammSeiten = 0;
    int auswertungsSeiten = 0;
    std::vector<std::string> fehler;
};

// Prints files into recordings and gathers the findings. One LayoutCheck supplies the font metrics
// for the recording and for the check alike, so texts are judged by the same widths they were laid
// out with.
class Seiten {
public:
    Seiten() { EnsureGuiApplication(); }

    // Opens a file and checks its diagram pages (both strip modes) and its evaluation pages.
    Ausgabe Pruefe(const std::string& datei, bool englisch = false, const SeitenRechteck& quer = kQuer,
                   const SeitenRechteck& hoch = kAuswertungsBlatt)
    {
        Ausgabe a;
        a.name = fs::path(datei).filename().string();
        // Context and document are created anew for each mode, so the first print can't influence
        // the second.
        for (int streifen : {3, 2}) {
            AnwendungsKontext kontext;
            if (englisch) kontext.uebersetzung.LoadContent(CUebersetzung::BuiltInText());
            // Declared before the document, which gets a pointer to it, and so destroyed after it.
            platform::SilentPrompts prompts;
            CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
            if (!doc.OnOpenDocument(datei)) {
                // A file that doesn't open becomes a finding, so tests that expect an empty list
                // fail instead of passing with nothing checked.
                a.fehler.push_back("cannot open " + datei);
                return a;
            }
            platform::RecordingSurface::Options o;
            o.metrics = &check_.Metrics();
            {
                platform::RecordingSurface s(o);
                DiagrammDruckOptionen d;
                d.streifenProSeite = streifen;
                d.datum = "05.06.2024";
                d.druckbereich = quer;
                a.diagrammSeiten = CDiagrammDruck(doc, kontext).Print(s, d).Gedruckt();
                Sammle(a, s, quer, "diagram, " + std::to_string(streifen) + " strips, ");
            }
            // The evaluation job is given no strip count, so one pass is enough.
            if (streifen == 3) {
                platform::RecordingSurface s(o);
                CDruckAuftrag e(doc, kontext, CDruckAuftrag::Art::Auswertung);
                e.druckbereich = hoch;
                const DruckErgebnis r = e.Print(s);
                // A last page before the first means that nothing was printed; pages 3 to 5 count
                // as 3.
                a.auswertungsSeiten = r.bisSeite >= r.vonSeite ? r.bisSeite - r.vonSeite + 1 : 0;
                Sammle(a, s, hoch, "evaluation, ");
            }
        }
        return a;
    }

    layout::LayoutCheck& Check() { return check_; }

private:
    // Prefixes each finding with its file and kind of print, as in "name, diagram, 3 strips, page
    // 1: overlap: ...".
    void Sammle(Ausgabe& a, const platform::RecordingSurface& s, const SeitenRechteck& r, const std::string& was)
    {
        for (const std::string& f : check_.CheckAll(s, r)) a.fehler.push_back(a.name + ", " + was + f);
    }
    layout::LayoutCheck check_;
};

// Stops after 4000 findings and adds how many were left out, to keep the output of a badly failing
// test bounded.
std::string Alle(const std::vector<std::string>& fehler)
{
    std::string s;
    for (size_t i = 0; i < fehler.size() && i < 4000; ++i) s += fehler[i] + "\n";
    if (fehler.size() > 4000) s += "... and " + std::to_string(fehler.size() - 4000) + " more\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Generated documents

struct Erzeugt {
    // The denominator of the length scale, 400 for 1:400.
    int massstab = 400;
    // The stations run from the end of the run down to 0, and marks and texts are counted from
    // that end.
    bool absteigend = false;
    // Fills headers, fields and remarks to great length; otherwise they get short words.
    bool langeWerte = true;
    int meter = 300;   // length of the run
};

// Returns exactly `zeichen` bytes: the filler is appended until there are enough, then the rest is
// cut off, if need be in the middle of a word. A longer `anfang` is cut as well.
std::string Lang(const std::string& anfang, int zeichen)
{
    std::string s = anfang;
    // The literal is split because a hex escape takes in every hex digit that follows, and the "c"
    // of "che" is one. The umlaut is a single byte, so bytes and characters count the same.
    const std::string fuell = " Abschnitt Nord-West mit Zufahrt und Verkehrsfl\xE4" "che";
    while (static_cast<int>(s.size()) < zeichen) s += fuell;
    s.resize(zeichen);
    return s;
}

// Binary mode keeps the line ends as the caller wrote them, "\r\n" in the measurement and "\n" in
// the processing state.
void Schreibe(const fs::path& p, const std::string& inhalt)
{
    std::ofstream out(p, std::ios::binary);
    out << inhalt;
}

// A format-7 run with long header lines and a processing state full of long texts, close
// exceedances, marks at every strip end and a remark of 5,000 characters.
std::string ErzeugeDokument(const fs::path& ordner, const std::string& name, const Erzeugt& e)
{
    fs::create_directories(ordner);
    const fs::path datei = ordner / name;
    std::ostringstream m;
    m << "14.05.2024 09:32:10\r\n";
    if (e.langeWerte) {
        m << "Messstelle: " << Lang("Lindenallee (K 4711) zwischen Ahornweg und Birkenplatz", 120) << "\r\n";
        m << "Dienststelle: " << Lang("Strassenbauamt Lindenfeld, Fachbereich Strassenbau und Verkehr", 110) << "\r\n";
        m << "Pruefer: " << Lang("M. Berger", 60) << "\r\n";
    } else {
        m << "Messstelle: Lindenallee\r\nDienststelle: Bauamt\r\nPruefer: M. Berger\r\n";
    }
    m << "Position;Abweichung;Breite;Bemerkung\r\n";
    // The extra one includes both ends: 300 m give 3000 / 5 + 1 = 601 points.
    const int punkte = e.meter * 10 / 5 + 1;   // every 0.5 m
    for (int i = 0; i < punkte; ++i) {
        // Stations are whole decimetres, which avoids rounding: ascending 0, 5, 10 and so on,
        // descending 3000, 2995 down to 0 for 300 m.
        const int dm = e.absteigend ? e.meter * 10 - i * 5 : i * 5;
        // A calm curve with a few jumps past the limit.
        const int wert = (i % 97 == 40) ? 62 : ((i * 37) % 50) - 12;
        // The width changes halfway along the run, at 1500 dm of 3000.
        const char* breite = dm < e.meter * 5 ? "3.50" : "3.25";
        // The decimal is written from integer parts, so station 2995 becomes "299.5" and a value
        // of 62 becomes "6.2".
        m << dm / 10 << "." << dm % 10 << ";" << wert / 10 << "." << (wert < 0 ? -wert : wert) % 10 << ";" << breite
          << ";0;\r\n";
    }
    Schreibe(datei, m.str());

    std::ostringstream z;
    const std::string z1 = e.langeWerte ? Lang("Ausbau K 4711 Lindenallee", 140) : "Ausbau";
    const std::string z2 = e.langeWerte ? Lang("Abnahmemessung Deckschicht", 140) : "Abnahme";
    const std::string z3 = e.langeWerte ? Lang("Los 2, rechter Fahrstreifen", 140) : "Los 2";
    z << "UBERSCHRIFT_ZEILE_1=" << z1 << "\n";
    z << "UBERSCHRIFT_ZEILE_2=" << z2 << "\n";
    z << "UBERSCHRIFT_ZEILE_3=" << z3 << "\n";
    std::string felder;
    // Each field, the last one included, is closed by the separator byte.
    for (int f = 0; f < 27; ++f) {
        std::string wert = e.langeWerte ? Lang("Feld " + std::to_string(f) + " Landkreis Lindenfeld", 90)
                                        : "Feld " + std::to_string(f);
        if (f == 0 || f == 9) wert = "!" + wert;
        felder += wert + "\xBF";
    }
    z << "KOPFFUSSDATEN=[Kopf und Fu\xDF][" << felder << "][]\n";
    z << "MASSSTAB_DER_LAENGE=" << e.massstab << "\n";
    z << "TPEBENE2017=1\n";
    // From here on the length is in decimetres, like the stations: 3000 for 300 m.
    const int ende = e.meter * 10;
    // Descending documents are written without a range and without sections, so they also cover
    // opening a state that lacks both.
    if (!e.absteigend) {
        z << "MANUVONBIS=0;" << ende + 1 << "\n";
        const std::string ob = e.langeWerte ? Lang("AC 16 TD SP LW", 40) : "AC 11";
        // Three sections starting at 0, a third and two thirds of the run, 0, 1000 and 2000 for
        // 300 m. The last one has no limit, so the list also contains a section without one.
        z << "ABSCHNITTE=[0|350|40|10|1.0|2,50|1|" << ob << "|||][" << ende / 3 << "|375|40|10|||1|" << ob
          << "|||][" << ende * 2 / 3 << "|325||10|||0|Beton|||]\n";
    }
    // 20 exceedances within 2 m, one at every strip end, one at each end of the run.
    std::string ue, bem;
    std::vector<int> stationen;
    // The cluster begins 1200 dm from the start of the run, which is station 1800 when a run of
    // 3000 descends.
    const int mitte = e.absteigend ? ende - 1200 : 1200;
    for (int k = 0; k < 20; ++k) stationen.push_back(mitte + k);
    // The length in decimetres that 250 mm of paper show: at 1:400 that is 100 m, so 1000; at
    // 1:100 it is 250.
    const int streifen = e.massstab * 250 / 100;
    for (int s = 0; s <= ende; s += streifen) stationen.push_back(e.absteigend ? ende - s : s);
    // A run that is a whole multiple of the strip length already has its end in the list. With
    // 3000 and 1000 the end is listed twice, and two marks then share one station.
    stationen.push_back(e.absteigend ? 0 : ende);
    for (size_t k = 0; k < stationen.size(); ++k) {
        const int st = stationen[k];
        // The variants cycle with different periods, 3, 4 and 2, so that neighbouring marks differ
        // and many combinations occur.
        ue += "[" + std::to_string(st) + ";55;" + std::to_string(1 + static_cast<int>(k % 3)) + ";0;0;" +
              (k % 4 == 3 ? "0" : "1") + ";;" + (k % 2 ? "4.5" : "-1.0") + ";;]";
        std::string text;
        // This must be tested first, because 3 is also a multiple of 3 and would otherwise get the
        // short crack remark. Likewise 6 matches both later branches and gets the one with line
        // breaks. Marks such as 2 match no branch and stay without a remark.
        if (k == 3) text = Lang("Spurrinne im Fahrstreifen", 5000);
        else if (k % 5 == 1) text = "Flickstelle{{CRLF}}Nachmessung empfohlen{{CRLF}}" + Lang("Foto", 140);
        else if (k % 3 == 0) text = e.langeWerte ? Lang("Riss quer", 160) : "Riss";
        if (!text.empty()) bem += "[" + std::to_string(st) + "\xBF" + text + "\xBF" + (k % 2 ? "0" : "1") + "]";
    }
    z << "UEBERSCHREITUNGSDATEN_1=" << ue << "\n";
    z << "UEBERSCHREITUNGSDATEN_2=0.0;1.0;0.60;;;EUR;;;;;;;;;;;;\n";
    z << "UEBERSCHREITUNGSDATEN_4=" << bem << "\n";
    // Kept in a variable because the KENNUNG line below is computed from it too.
    const std::string stern = std::to_string(e.absteigend ? ende - 600 : 600) + "_" +
                              (e.langeWerte ? Lang("Schacht", 80) : std::string("Schacht")) + "<2>_";
    z << "STERNTEXTE=" << stern << "\n";
    z << "FREIETEXTE=" << (e.absteigend ? ende - 50 : 50) << "_Messbeginn<1>_\n";
    // The smaller station comes first in both directions: 1200 to 1600 ascending, 1400 to 1800 for
    // a descending run of 3000. Either way the range touches the cluster of marks, so their texts
    // compete for space.
    z << "BEREICHSTEXTE=" << (e.absteigend ? ende - 1600 : 1200) << "_" << (e.absteigend ? ende - 1200 : 1600)
      << "_" << (e.langeWerte ? Lang("Baustellenbereich", 70) : std::string("Baustelle")) << "<2>_\n";
    // The same stations in both directions; on a run of 3000 they overlap the range text above.
    z << "BEREICHOHNEERKENNUNGDATEN=1500_1650_" << (e.langeWerte ? Lang("Messung gest\xF6rt", 300) : "gestoert")
      << "\n";
    z << "Druck_Nummerierung=1\nDruck_VarKanzeigen=1\n";
    z << "ANLAGENNUMMER_AUSWERTUNGSSEITEN=" << (e.langeWerte ? "12.345" : "3") << "\n";
    z << "ANLAGENNUMMER_DIAGRAMMSEITEN=" << (e.langeWerte ? "12.345" : "4") << "\n";
    // Computed from the very strings written above. Whoever changes a header line or the
    // STERNTEXTE value has to pass the changed string here as well.
    z << "KENNUNG=" << kennung::Code(kennung::Eingabe(z1, z2, z3, stern)) << "\n";
    // The processing state lies beside the measurement under its full name plus ".zi4"; only the
    // path of the measurement is returned.
    Schreibe(datei.string() + ".zi4", z.str());
    return datei.string();
}

// An example with some of its texts replaced by long ones.
std::string Verlaengert(const fs::path& ordner, const std::string& beispiel,
                        const std::vector<std::pair<std::string, std::string>>& ersetzen)
{
    std::ifstream in(fs::path(NIVORA_EXAMPLES) / beispiel, std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [alt, neu] : ersetzen) {
        // Only the first occurrence is replaced, and a text that isn't found leaves the content as
        // it is. The search strings must therefore match the example exactly, byte for byte.
        const size_t p = inhalt.find(alt);
        if (p != std::string::npos) inhalt.replace(p, alt.size(), neu);
    }
    fs::create_directories(ordner);
    const fs::path ziel = ordner / ("lang-" + beispiel);
    Schreibe(ziel, inhalt);
    const fs::path pgc = fs::path(NIVORA_EXAMPLES) / (fs::path(beispiel).stem().string() + ".PGC");
    // The companion is renamed to follow the copy, so that both still have the same stem:
    // "lang-x.txt" goes with "lang-x.PGC".
    if (fs::exists(pgc)) fs::copy_file(pgc, ordner / ("lang-" + fs::path(beispiel).stem().string() + ".PGC"),
                                       fs::copy_options::overwrite_existing);
    return ziel.string();
}

fs::path Ordner(const std::string& name)
{
    return fs::path(::testing::TempDir()) / ("layout-" + name);
}

}  // namespace

TEST(PageLayout, EveryExamplePage)
{
    Seiten seiten;
    int geprueft = 0;
    for (const auto& eintrag : fs::directory_iterator(NIVORA_EXAMPLES)) {
        const std::string ext = eintrag.path().extension().string();
        // Companion files and notes are not measurements. Any other extension in the folder is
        // opened, so a new example is covered without changing this test.
        if (ext == ".zi4" || ext == ".md" || ext == ".PGC" || ext == ".exp") continue;
        SCOPED_TRACE(eintrag.path().filename().string());
        const Ausgabe a = seiten.Pruefe(eintrag.path().string());
        EXPECT_GT(a.diagrammSeiten, 0);
        EXPECT_TRUE(a.fehler.empty()) << Alle(a.fehler);
        ++geprueft;
    }
    // Without a minimum, an empty example folder would let the test pass with nothing checked.
    EXPECT_GE(geprueft, 9);
}

TEST(PageLayout, ExamplesWithEnglishLabelsAndPrinterMargins)
{
    Seiten seiten;
    for (const char* name : {"f7-lindenallee.txt", "f1-kontrollausdruck-lindenfeld.txt", "f5-tannbach.dat",
                             "f1001-pm01bs01-nordheim.txt"}) {
        SCOPED_TRACE(name);
        const std::string datei = (fs::path(NIVORA_EXAMPLES) / name).string();
        // English labels on the whole sheet come first, then the built-in labels inside the
        // printer margins; the two are not combined.
        Ausgabe a = seiten.Pruefe(datei, true);
        EXPECT_TRUE(a.fehler.empty()) << Alle(a.fehler);
        a = seiten.Pruefe(datei, false, kQuerMitRand, kHochMitRand);
        EXPECT_TRUE(a.fehler.empty()) << Alle(a.fehler);
    }
}

TEST(PageLayout, ExamplesWithLongHeaderValues)
{
    Seiten seiten;
    const fs::path ordner = Ordner("lang");
    struct Fall {
        const char* beispiel;
        std::vector<std::pair<std::string, std::string>> ersetzen;
    };
    // Each pair holds a text as it stands in the example and its long replacement.
    const std::vector<Fall> faelle = {
        {"f1-kontrollausdruck-lindenfeld.txt",
         {{"Strassenbauamt Lindenfeld", Lang("Strassenbauamt Lindenfeld und Verkehr", 70)},
          {"Bauaufsicht", Lang("Bauaufsicht", 60)},
          {"Zizir", Lang("Zizir", 50)}}},
        {"f1001-pm01bs01-nordheim.txt",
         {{"Strassenbauamt Nordheim", Lang("Strassenbauamt Nordheim", 90)},
          {"Pruefstelle 2", Lang("Pruefstelle 2", 80)},
          {"K. Lindner", Lang("K. Lindner", 60)}}},
        {"f1003-datum-eichenring.csv",
         {{"J. Sommer", Lang("J. Sommer", 70)}, {"Deckenerneuerung 2023", Lang("Deckenerneuerung 2023", 90)}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.beispiel);
        for (bool englisch : {false, true}) {
            // The copy is written again for each language, over the previous one.
            const Ausgabe a = seiten.Pruefe(Verlaengert(ordner, f.beispiel, f.ersetzen), englisch);
            EXPECT_GT(a.diagrammSeiten, 0);
            EXPECT_TRUE(a.fehler.empty()) << Alle(a.fehler);
        }
    }
}

TEST(PageLayout, GeneratedDocumentsAtEveryScaleAndDirection)
{
    Seiten seiten;
    for (int massstab : {100, 200, 400, 1000, 2000, 5000}) {
        for (bool absteigend : {false, true}) {
            Erzeugt e;
            e.massstab = massstab;
            e.absteigend = absteigend;
            // Large scales need many strips: at 1:100 a strip holds 25 m, so 120 m fill five where
            // 300 m would fill twelve.
            e.meter = massstab <= 200 ? 120 : 300;
            const std::string name = "m" + std::to_string(massstab) + (absteigend ? "ab" : "auf") + ".txt";
            SCOPED_TRACE(name);
            const std::string datei = ErzeugeDokument(Ordner("erzeugt"), name, e);
            // Only the 1:400 documents are printed with English labels.
            const Ausgabe a = seiten.Pruefe(datei, massstab == 400);
            EXPECT_GT(a.diagrammSeiten, 0);
            EXPECT_GT(a.auswertungsSeiten, 0);
            EXPECT_TRUE(a.fehler.empty()) << Alle(a.fehler);
        }
    }
}

// The check itself finds what it is meant to find.
TEST(PageLayout, CheckFindsCutCoveredOverlappingAndOffSheetTexts)
{
    EnsureGuiApplication();
    layout::LayoutCheck check;
    platform::RecordingSurface::Options o;
    o.metrics = &check.Metrics();
    // The drawing functions are plain function pointers, so the lambdas can't capture anything and
    // have to measure through the surface they are given.
    struct Fall {
        const char* name;
        void (*zeichne)(platform::Surface&);
        const char* gefunden;   // part of the finding; null: a clean page
    };
    const std::vector<Fall> faelle = {
        {"clean", [](platform::Surface& s) {
             s.Text(1000, 10000, "Grenzwert:");
             s.Text(4000, 10000, "4,0");
         }, nullptr},
        {"overlap", [](platform::Surface& s) {
             s.Text(1000, 10000, "Strassenbauamt Lindenfeld");
             s.Text(3000, 10000, "Grenzwert");
         }, "overlap"},
        {"too close", [](platform::Surface& s) {
             const int w = s.TextExtent("1").cx;
             // The gap of 45 is too wide for an overlap but narrower than a word space, so only
             // the spacing rule may respond.
             s.Text(1000, 10000, "1");
             s.Text(1000 + w + 45, 10000, "3: Spurrinne");
         }, "word space"},
        {"off the sheet", [](platform::Surface& s) { s.Text(29000, 10000, "Anlage 4.1"); }, "off the printable"},
        {"cut", [](platform::Surface& s) {
             // The rectangle is 1000 wide, too narrow for the text. The visible box stays on the
             // sheet, so the cut is the only finding.
             s.TextRect(1000, 10000, 2000, 9600, "Lindenallee, Station 0+000 bis 0+320", platform::HAlign::Left,
                        platform::VAlign::Top);
         }, "cut at its rectangle"},
        {"covered", [](platform::Surface& s) {
             s.Text(1000, 10000, "Station [km]");
             s.SetBrush(platform::Brush{0xFFFFFF});
             // Drawn after the text and over its beginning; covering part of a text is enough for
             // a finding.
             s.Rect(900, 10100, 1500, 9500);
         }, "covered"},
        {"vertical texts touching", [](platform::Surface& s) {
             platform::Font f;
             // Escapement is in tenths of a degree, so 900 is upright. The word space rule skips
             // such texts, while the overlap rule still applies to them.
             f.escapement = 900;
             s.SetFont(f);
             s.Text(5000, 10000, "Geschwindigkeit [km/h]");
             s.Text(5100, 10000, "Nivora " NIVORA_VERSION_TEXT);
         }, "overlap"},
        {"baseline escapement", [](platform::Surface& s) {
             platform::Font f;
             f.escapement = 1;
             s.SetFont(f);
             s.Text(1000, 10000, "Tel.");
             // The measured "Tel. " includes its trailing space, which leaves just a word space
             // before "Fax". An escapement of 1, a tenth of a degree, must not produce a finding.
             s.Text(1000 + s.TextExtent("Tel. ").cx, 10000, "Fax");
         }, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        platform::RecordingSurface s(o);
        s.BeginPage(1);
        // The cases give their positions as the upper left corner of the text, so the alignment is
        // set before each one draws.
        s.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
        f.zeichne(s);
        s.EndPage();
        const std::vector<std::string> fehler = check.CheckAll(s, kQuer);
        if (!f.gefunden) {
            EXPECT_TRUE(fehler.empty()) << Alle(fehler);
        } else {
            // Exactly one finding shows that the other rules stay quiet for the same drawing. It
            // is an ASSERT because the next line reads the first element.
            ASSERT_EQ(fehler.size(), 1u) << Alle(fehler);
            EXPECT_NE(fehler[0].find(f.gefunden), std::string::npos) << fehler[0];
        }
    }
}
