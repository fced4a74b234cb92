// The metadata block of diagram pages on short sheets and with long limit lists: never over
// the last strip's station labels, no text below 6 pt, and every limit of the list printed,
// the list broken only between two limits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EchteMetrik.h"
#include "LayoutCheck.h"
#include "SeitenInvarianten.h"
#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/Prompts.h"
#include "base/Text.h"
#include "view/DiagrammDruck.h"
#include "page/FrameElements.h"
#include "view/PlotPageFrame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSechsPunkt = 245;
constexpr SeitenRechteck kGanz{};                           // A4 landscape
constexpr SeitenRechteck kEinZentimeter{1000, 20000, 28700, 1000};

// One example of each kind of metadata block.
const char* const kBeispiele[] = {"f1-kontrollausdruck-lindenfeld.txt", "f7-lindenallee.txt",
                                  "f1001-pm01bs01-nordheim.txt", "f5-tannbach.dat"};

std::string Lesen(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of an example whose processing state holds `anzahl` sections over its run, with
// limits of one and two digits, halves and sections not evaluated.
std::string MitAbschnitten(const std::string& beispiel, int anzahl)
{
    const fs::path ordner = fs::path(::testing::TempDir()) / "layout-kopfblock";
    fs::create_directories(ordner);
    const fs::path quelle = fs::path(NIVORA_EXAMPLES) / beispiel;
    const fs::path ziel = ordner / (std::to_string(anzahl) + "-" + beispiel);
    fs::copy_file(quelle, ziel, fs::copy_options::overwrite_existing);
    const fs::path pgc = quelle.parent_path() / (quelle.stem().string() + ".PGC");
    if (fs::exists(pgc))
        fs::copy_file(pgc, ordner / (ziel.stem().string() + ".PGC"), fs::copy_options::overwrite_existing);

    int von = 0, bis = 0;
    {
        AnwendungsKontext kontext;
        platform::SilentPrompts prompts;
        CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
        EXPECT_TRUE(doc.OnOpenDocument(quelle.string()));
        von = doc.bearbeitungsstand.ManuVon();
        bis = doc.bearbeitungsstand.ManuBis();
    }
    const int grenzwerte[] = {40, 45, 35, 60, 100, 5, 0};
    std::ostringstream abschnitte;
    abschnitte << "ABSCHNITTE=";
    for (int i = 0; i < anzahl; ++i) {
        const int st = von + static_cast<int>(static_cast<long long>(bis - von) * i / anzahl);
        const int gw = grenzwerte[i % 7];
        abschnitte << "[" << st << "|350|" << (gw > 0 ? std::to_string(gw) : "") << "|10|||" << (gw > 0 ? 1 : 0)
                   << "|AC 11|||]";
    }
    std::string zi4;
    const fs::path alt = quelle.string() + ".zi4";
    if (fs::exists(alt)) {
        std::istringstream in(Lesen(alt));
        for (std::string zeile; std::getline(in, zeile);)
            // Range texts left out: where they meet the many separators is the strips' matter.
            if (zeile.rfind("ABSCHNITTE=", 0) != 0 && zeile.rfind("BEREICHSTEXTE=", 0) != 0) zi4 += zeile + "\n";
    } else {
        zi4 = "MANUVONBIS=" + std::to_string(von) + ";" + std::to_string(bis) + "\n";
    }
    zi4 += abschnitte.str() + "\n";
    std::ofstream(ziel.string() + ".zi4", std::ios::binary) << zi4;
    return ziel.string();
}

struct Ergebnis {
    std::vector<std::string> fehler;
    int abschnitte = 0;
};

// Page 1 of the diagram on the sheet: the frame's texts against everything on the page and
// for their size, and the limit list for every limit.
Ergebnis Pruefe(layout::LayoutCheck& check, const std::string& datei, bool englisch, const SeitenRechteck& r,
                int streifen = 3)
{
    Ergebnis e;
    AnwendungsKontext kontext;
    if (englisch) kontext.uebersetzung.LoadContent(CUebersetzung::BuiltInText());
    platform::SilentPrompts prompts;
    CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
    if (!doc.OnOpenDocument(datei)) return {{"cannot open " + datei}, 0};
    const GrenzwertTextErgebnis gw = GrenzwertText(doc.bearbeitungsstand);
    e.abschnitte = gw.abschnittAnzahl;
    platform::RecordingSurface::Options o;
    o.metrics = &check.Metrics();
    auto sammle = [&](const std::vector<std::string>& f) { e.fehler.insert(e.fehler.end(), f.begin(), f.end()); };
    // The frame alone: its texts, for their size and to tell its findings from the strips'.
    std::vector<std::string> rahmenTexte;
    {
        platform::RecordingSurface s(o);
        s.BeginPage(1);
        CPlotPageFrame(s, doc, kontext, "05.06.2024").DrawFrame(1, 1, r);
        s.EndPage();
        sammle(layout::TooSmall(s, 1, kSechsPunkt));
        for (const platform::TextRecord& t : s.Texts()) rahmenTexte.push_back(layout::Describe(t));
    }
    {
        platform::RecordingSurface s(o);
        DiagrammDruckOptionen d;
        d.datum = "05.06.2024";
        d.druckbereich = r;
        d.bisSeite = 1;
        d.streifenProSeite = streifen;
        CDiagrammDruck(doc, kontext).Print(s, d);
        // What concerns the frame's texts: a text of the strips against another is their matter.
        for (const std::string& f : check.Check(s, 1, r)) {
            for (const std::string& t : rahmenTexte) {
                if (f.find(t) != std::string::npos) {
                    e.fehler.push_back(f);
                    break;
                }
            }
        }
        sammle(layout::ListProblems(s, 1, platform::FromCp1252(gw.text)));
    }
    return e;
}

std::string Alle(const std::vector<std::string>& fehler)
{
    std::string s;
    for (size_t i = 0; i < fehler.size() && i < 100; ++i) s += fehler[i] + "\n";
    return s;
}

}  // namespace

TEST(HeaderBlockLayout, ClearOfTheStationLabelsOnASheetWithOneCentimetreMargins)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    for (const char* beispiel : kBeispiele) {
        for (bool englisch : {false, true}) {
            for (int streifen : {3, 2}) {
                SCOPED_TRACE(std::string(beispiel) + (englisch ? ", English, " : ", ") + std::to_string(streifen) +
                             " strips");
                const Ergebnis e = Pruefe(check, (fs::path(NIVORA_EXAMPLES) / beispiel).string(), englisch,
                                          kEinZentimeter, streifen);
                EXPECT_TRUE(e.fehler.empty()) << Alle(e.fehler);
            }
        }
    }
}

TEST(HeaderBlockLayout, EveryLimitOfFortyTwoSections)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    for (const char* beispiel : kBeispiele) {
        const std::string datei = MitAbschnitten(beispiel, 42);
        for (const SeitenRechteck& r : {kGanz, kEinZentimeter}) {
            for (bool englisch : {false, true}) {
                SCOPED_TRACE(std::string(beispiel) + (englisch ? ", English" : "") + ", top " + std::to_string(r.top));
                const Ergebnis e = Pruefe(check, datei, englisch, r);
                EXPECT_EQ(e.abschnitte, 42);
                EXPECT_TRUE(e.fehler.empty()) << Alle(e.fehler);
            }
        }
    }
}

// A limit with a decimal at the end of a line stays whole: the list breaks after its ";".
TEST(HeaderBlockLayout, ListBreaksBetweenLimitsOnly)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    // A few sections: 16 and 18 put a "4.5" and a "3.5" where a line of the cell ends.
    for (int anzahl : {5, 13, 16, 18, 20}) {
        const std::string datei = MitAbschnitten("f7-lindenallee.txt", anzahl);
        SCOPED_TRACE(anzahl);
        const Ergebnis e = Pruefe(check, datei, false, kGanz);
        EXPECT_EQ(e.abschnitte, anzahl);
        EXPECT_TRUE(e.fehler.empty()) << Alle(e.fehler);
    }
}
