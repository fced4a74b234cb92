// Evaluation pages on every printable area from the whole sheet down to 25-mm margins, on A4
// and Letter: the page fits the area, no text crosses a frame or table line, none is below
// 6 pt, nothing lies beyond the area, and every value of the printout's lines is printed whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EchteMetrik.h"
#include "LayoutCheck.h"
#include "SeitenInvarianten.h"
#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsDruck.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "state/Gruppen.h"
#include "evaluation/MapSeite.h"
#include "base/Util.h"
#include "platform/Prompts.h"
#include "base/Text.h"
#include "page/FrameElements.h"

namespace fs = std::filesystem;

namespace {

// 6 pt are about 2.12 mm; a cell height also includes the font's internal leading, hence the
// larger 2.45 mm.
constexpr int kSechsPunkt = 245;   // cell height of a 6-pt text, 0.01 mm

struct Blatt {
    const char* name;
    int breite, hoehe;   // portrait, 0.01 mm
};
constexpr Blatt kA4{"A4", 21000, 29700};
constexpr Blatt kLetter{"Letter", 21590, 27940};

// The origin is the lower left corner and y grows upwards, so top is the larger value. The fields
// are left, top, right, bottom: A4 with 20 mm gives 2000, 27700, 19000, 2000.
SeitenRechteck MitRand(const Blatt& b, int randMm)
{
    const int r = randMm * 100;
    return {r, b.hoehe - r, b.breite - r, r};
}

std::string Utf8(const std::string& cp1252) { return platform::FromCp1252(cp1252); }

// Decimetres to kilometres with four decimals and a decimal comma: 600 becomes "0,0600".
std::string Km(long long dm)
{
    std::string t = FormatFixed(static_cast<double>(dm) / 10000.0, 4);
    ReplaceText(t, ".", ",");
    return t;
}

// Yields 0 for an empty or non-numeric text, as atoll does.
long long Zahl(const std::string& t) { return std::atoll(Trim(t).c_str()); }

// What a page must show, read from the printout's lines and the document as a reader of the
// page would check it: the labels of the header rows and the signature block, the section's
// values, and every row's station, number, p, p² and speed.
std::vector<std::string> Erwartet(const CNivoraDoc& doc, int page)
{
    const AuswertungsDruck& druck = doc.auswertungsDruck;
    // PageLines fills both: the rows of the page are the lines from `first` up to but not
    // including `command`, and the line at `command` carries the section's values.
    int first = 0, command = 0;
    // A text that no page shows, so that an unknown page is reported as missing; an empty list
    // would expect nothing and pass.
    if (!druck.PageLines(page, first, command)) return {"(no page " + std::to_string(page) + ")"};
    const MapSeite m(druck.Line(command));
    const auto& stand = doc.bearbeitungsstand;
    const bool varK = stand.vorgaben.VarKanzeigen != 0;
    const bool nummern = stand.vorgaben.Nummerierung != 0;
    const bool ausgewertet = !m.Flag("KEINE_AUSWERTUNG");
    // The factor and the unit price belong to the deduction and are expected only if both are
    // above zero; the small threshold absorbs rounding in the texts.
    const bool abzug = Atof(m.Get("PREIS")) > 0.0001 && Atof(m.Get("FAKTORK")) > 0.0001;
    const bool unterschrift = m.Flag("UNTERSCHRIFT");

    // Labels that serve both the whole range and the section are listed twice. The literals are
    // Windows-1252, and some are split after a hex escape because a following letter such as f
    // would be read as another hex digit.
    std::vector<std::string> e = {"Beginn:", "Beginn:", "Ende:", "Ende:", Utf8("L\xE4nge [km]:"),
                                  Utf8("L\xE4nge [km]:"), "Fahrspurbreite [m]:", "Mittlere Geschw. v [km/h]:",
                                  "Faktor k:", Utf8("Einheitspreis [WE/m\xB2]:"),
                                  Utf8("Grenzwert f\xFCr die Pr\xFC" "fung der Ebenheit:")};
    if (varK) e.push_back("VarK [%]:");
    const long long von = stand.ManuVon(), bis = stand.ManuBis();
    const long long aVon = Zahl(m.Get("VON")), aBis = Zahl(m.Get("BIS"));
    for (long long st : {von, bis, aVon, aBis}) e.push_back("Station " + Km(st) + " km");
    // The absolute value, because a range may run towards smaller stations.
    e.push_back(Km(std::llabs(von - bis)));
    e.push_back(Km(std::llabs(aVon - aBis)));
    if (ausgewertet) {
        // The limit is held in tenths and the width below in hundredths: 40 is printed as "4,0"
        // and 325 as "3,25".
        std::string gw = FormatFixed(Atof(m.Get("GRENZWERT")) / 10.0, 1);
        ReplaceText(gw, ".", ",");
        e.push_back(gw);
        const long long breite = Zahl(m.Get("BREITE"));
        if (breite > 0) {
            std::string b = FormatFixed(breite / 100.0, 2);
            ReplaceText(b, ".", ",");
            e.push_back(b);
        }
        if (doc.messfahrt.HasSpeed() && !m.Get("MGESCHW").empty()) e.push_back(Utf8(m.Get("MGESCHW")));
        if (varK && !m.Get("VARK").empty()) e.push_back(Utf8(m.Get("VARK")));
        if (abzug) {
            // Factor and price keep the decimal point, unlike the values above: 1234.5 with EUR is
            // expected as "1234.50 EUR/m²".
            e.push_back(FormatFixed(Atof(m.Get("FAKTORK")), 2));
            e.push_back(Utf8(FormatFixed(Atof(m.Get("PREIS")), 2) + " " + doc.ueberschreitungen.CurrencyUnit() +
                             "/m\xB2"));
        }
        // A negative sum means that there is none to print.
        if (Zahl(m.Get("SUMMEPQ")) >= 0) e.push_back(m.Get("SUMMEPQ"));
        // The deduction is expected only on a page that also has the signature block.
        if (abzug && unterschrift && !m.Get("ABZUG").empty()) e.push_back(Utf8(m.Get("ABZUG")));
        if (!m.Flag("KEINE_UEBERSCHREITUNGSZEILEN")) {
            for (int i = first; i < command; ++i) {
                const std::string zeile = druck.Line(i);
                // A row's line holds two bracketed groups. The first has the station, p, p² and
                // speed, the second the running number.
                const std::vector<std::string> f = SplitFields(Bracketed(zeile, "<<<", ">>>", 0), '|');
                const std::vector<std::string> f2 = SplitFields(Bracketed(zeile, "<<<", ">>>", 1), '|');
                e.push_back(Km(Zahl(FieldAt(f, 0))));
                // An excluded range has no measured values: its row shows the start, the end after
                // a dash and three placeholders. The range 500 to 530 gives "0,0500" and " -
                // 0,0530".
                if (FieldAt(f, 7) == "{{BOK}}") {
                    e.push_back(" - " + Km(Zahl(FieldAt(f, 5))));
                    for (int k = 0; k < 3; ++k) e.push_back("----");
                    continue;
                }
                if (nummern) e.push_back(FieldAt(f2, 2));
                e.push_back(FieldAt(f, 1));
                e.push_back(FieldAt(f, 2));
                // An empty or negative speed means that none is known for this row, so none is
                // expected.
                if (Atof(FieldAt(f, 6)) >= 0 && !FieldAt(f, 6).empty()) e.push_back(FieldAt(f, 6));
            }
        }
    } else {
        // A section without evaluation shows dashes where its values would stand.
        for (int k = 0; k < 6; ++k) e.push_back("-");
    }
    if (unterschrift) {
        for (int k = 0; k < 3; ++k) e.push_back("Datum:");
        e.push_back(Utf8("Pr\xFC" "fung durchgef\xFChrt, Institution:"));
        e.push_back(Utf8("F\xFCr den Auftragnehmer:"));
        e.push_back(Utf8("F\xFCr den Auftraggeber:"));
    }
    return e;
}

// Binary, because the contents bring their own line ends and single-byte characters, which must
// reach the file unchanged.
void Schreibe(const fs::path& p, const std::string& inhalt)
{
    std::ofstream out(p, std::ios::binary);
    out << inhalt;
}

std::string Lang(const std::string& anfang, size_t zeichen)
{
    std::string s = anfang;
    while (s.size() < zeichen) s += " und Verkehrsfl\xE4" "chen Nord-West";
    // Cuts to the exact length. The text has one byte per character here, so the cut cannot split
    // an umlaut.
    s.resize(zeichen);
    return s;
}

// A run with speeds (a "Datum:" table) of 60 m, four sections (one not evaluated, one with a
// large unit price), exceedances with remarks and an excluded range; langeWerte fills every
// header field of the page to its room and beyond.
std::string ErzeugeMitGeschwindigkeit(const fs::path& ordner, bool langeWerte)
{
    fs::create_directories(ordner);
    // Two names, so that the short and the long variant can exist side by side in the same folder.
    const fs::path datei = ordner / (langeWerte ? "geschw-lang.csv" : "geschw.csv");
    std::ostringstream m;
    m << "Ebenheitsmessung Ahornring\r\nDatum: 18.04.2023 Zeit: 13:02:44\r\nPr\xFC" "fer:;J. Sommer\r\n";
    m << "Station;H\xF6he;Geschw. [km/h];Kommentar;Breite;Grenze\r\n";
    // 121 points half a metre apart, from 0 to 60 m: the station is i / 2 with ",0" or ",5"
    // appended.
    for (int i = 0; i <= 120; ++i) {
        // In tenths. Every thirteenth point, beginning with i = 5, is 5,8 and so above the limit
        // of 4,0; the others lie between -1,0 and 1,9.
        const int wert = (i % 13 == 5) ? 58 : (i * 7) % 30 - 10;
        // The sign is written separately, because integer division would lose it for small values:
        // -5 / 10 is 0, but the text has to be "-0,5".
        m << i / 2 << "," << (i % 2 ? 5 : 0) << ";" << (wert < 0 ? "-" : "") << std::abs(wert) / 10 << ","
          << std::abs(wert) % 10 << ";" << 28 + i % 9 << ",5;;3,25;4,0\r\n";
    }
    Schreibe(datei, m.str());

    std::ostringstream z;
    std::string felder;
    for (int f = 0; f < 27; ++f) {
        std::string w = langeWerte ? Lang("Feld " + std::to_string(f) + " Landkreis Ahornfeld", 120)
                                   : "Feld " + std::to_string(f);
        // These three fields hold a date in both variants; the long filler text does not replace
        // it.
        if (f == 17 || f == 19 || f == 21) w = "18.04.2023";
        if (f == 0 || f == 9) w = "!" + w;
        felder += w + "\xBF";
    }
    z << "KOPFFUSSDATEN=[Kopf und Fu\xDF][" << felder << "][]\n";
    // The evaluated range in decimetres, 0 to 600, which is the whole 60 m of the run.
    z << "MANUVONBIS=0;600\nMASSSTAB_DER_LAENGE=400\nTPEBENE2017=1\n";
    const std::string ob = langeWerte ? Lang("SMA 8 S mit Zusatz", 60) : "SMA 8 S";
    // Four sections of 15 m, starting at 0, 150, 300 and 450 dm. The third has no factor and no
    // price and its flag is 0; the second has the large price, to test the width of its field.
    z << "ABSCHNITTE=[0|325|40|10|1.0|2.50|1|" << ob << "|||][150|350|45|10|1.25|1234.50|1|" << ob
      << "|||][300|325|40|10|||0|Beton|||][450|300|60|10|0.8|3.10|1|" << ob << "|||]\n";
    std::string ue, bem;
    // Nine stations 65 dm apart, then four more that fall between them, so the list is not in
    // order of station. None lies inside the excluded range from 500 to 530.
    const int stationen[] = {25, 90, 155, 220, 285, 350, 415, 480, 545, 35, 40, 160, 170};
    int k = 0;
    for (int st : stationen) {
        // The counter varies the rows with different periods, so that the special cases mix: from
        // k = 2 every fourth row has the speed -1.0, meaning none, and from k = 0 every third gets
        // a remark.
        ue += "[" + std::to_string(st) + ";" + std::to_string(50 + k) + ";" + std::to_string(1 + k % 3) +
              ";0;0;" + (k % 5 == 4 ? "0" : "1") + ";;" + (k % 4 == 2 ? "-1.0" : "31.5") + ";;]";
        if (k % 3 == 0)
            bem += "[" + std::to_string(st) + "\xBF" +
                   (langeWerte ? Lang("Querriss im Fahrstreifen", 200) : std::string("Querriss")) + "\xBF" + "1]";
        ++k;
    }
    z << "UEBERSCHREITUNGSDATEN_1=" << ue << "\n";
    z << "UEBERSCHREITUNGSDATEN_2=0.0;1.0;0.60;;;EUR;;;;;;;;;;;;\n";
    z << "UEBERSCHREITUNGSDATEN_4=" << bem << "\n";
    z << "BEREICHOHNEERKENNUNGDATEN=500_530_" << (langeWerte ? Lang("Messung gest\xF6rt", 120) : "gestoert") << "\n";
    z << "Druck_Nummerierung=1\nDruck_VarKanzeigen=1\n";
    z << "ANLAGENNUMMER_AUSWERTUNGSSEITEN=" << (langeWerte ? "12.345" : "3") << "\n";
    // The settings are found by the full name of the measurement file with the suffix added, as in
    // geschw.csv.zi4.
    Schreibe(datei.string() + ".zi4", z.str());
    return datei.string();
}

struct Fall {
    std::string datei;
    bool englisch = false;
};

// Prints the evaluation of one file on the area `r` into a recording and returns everything the
// checks object to. `seiten` receives the number of printed pages, since an empty list alone could
// also mean that nothing was printed.
std::vector<std::string> PruefeAuswertung(layout::LayoutCheck& check, const Fall& fall, const SeitenRechteck& r,
                                          int& seiten)
{
    std::vector<std::string> fehler;
    AnwendungsKontext kontext;
    // The expected labels stay German for this case too: a loaded translation must not change the
    // evaluation pages.
    if (fall.englisch) kontext.uebersetzung.LoadContent(CUebersetzung::BuiltInText());
    platform::SilentPrompts prompts;
    CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
    // `seiten` keeps the caller's value here, which is 0, so the page count fails along with the
    // error list.
    if (!doc.OnOpenDocument(fall.datei)) return {"cannot open " + fall.datei};
    platform::RecordingSurface::Options o;
    // The surface measures text with the same metrics as the checks; with others, texts could
    // appear to cross lines or to fit when they do not.
    o.metrics = &check.Metrics();
    platform::RecordingSurface s(o);
    CDruckAuftrag auftrag(doc, kontext, CDruckAuftrag::Art::Auswertung);
    auftrag.druckbereich = r;
    const DruckErgebnis e = auftrag.Print(s);
    // First and last page both count, so 1 to 3 are three pages; a last page before the first
    // means that none was printed.
    seiten = e.bisSeite >= e.vonSeite ? e.bisSeite - e.vonSeite + 1 : 0;
    const std::string produkt = MakerLineText(ProgramVersionText());
    auto sammle = [&](const std::vector<std::string>& f) { fehler.insert(fehler.end(), f.begin(), f.end()); };
    for (int page : s.Pages()) {
        sammle(check.Check(s, page, r));
        sammle(layout::TextsOnLines(check, s, page));
        // The product line beside the frame keeps its own small size.
        sammle(layout::TooSmall(s, page, kSechsPunkt,
                                [&](const platform::TextRecord& t) { return t.text == produkt; }));
        sammle(layout::DrawnOffSheet(s, page, r));
        sammle(layout::Missing(check, s, page, Erwartet(doc, page)));
    }
    return fehler;
}

// Joins the messages for the test's output but stops at 200, since one shifted table can yield an
// error for nearly every text.
std::string Alle(const std::vector<std::string>& fehler)
{
    std::string s;
    for (size_t i = 0; i < fehler.size() && i < 200; ++i) s += fehler[i] + "\n";
    if (fehler.size() > 200) s += "... and " + std::to_string(fehler.size() - 200) + " more\n";
    return s;
}

}  // namespace

TEST(EvaluationLayout, EveryValueOnEveryPrintableAreaOfA4AndLetter)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    const fs::path ordner = fs::path(::testing::TempDir()) / "layout-auswertung";
    // The example without speeds, then the generated run with short values and a loaded
    // translation, then the same run with overlong values. Each goes through two sheets and four
    // margins, 24 combinations in all.
    const std::vector<Fall> faelle = {
        {(fs::path(NIVORA_EXAMPLES) / "f7-lindenallee.txt").string(), false},
        {ErzeugeMitGeschwindigkeit(ordner, false), true},
        {ErzeugeMitGeschwindigkeit(ordner, true), false},
    };
    for (const Fall& fall : faelle) {
        for (const Blatt& blatt : {kA4, kLetter}) {
            for (int rand : {0, 10, 20, 25}) {
                SCOPED_TRACE(fs::path(fall.datei).filename().string() + ", " + blatt.name + ", " +
                             std::to_string(rand) + " mm");
                int seiten = 0;
                const std::vector<std::string> fehler = PruefeAuswertung(check, fall, MitRand(blatt, rand), seiten);
                // Guards the next check, which would also hold for a printout without pages.
                EXPECT_GT(seiten, 0);
                EXPECT_TRUE(fehler.empty()) << Alle(fehler);
            }
        }
    }
}

// The page's own size keeps every position: a smaller area changes them all by one factor,
// the whole sheet none.
TEST(EvaluationLayout, ReducedAsAWholeOnlyWhereTheLayoutDoesNotFit)
{
    (void)EchteMetrik();
    layout::LayoutCheck check;
    const std::string datei = (fs::path(NIVORA_EXAMPLES) / "f7-lindenallee.txt").string();
    // Prints only the first page on the given area and hands back the recording. Document and
    // context end with the call; the metrics belong to `check`, which outlives the recordings.
    auto zeichne = [&](const SeitenRechteck& r) {
        AnwendungsKontext kontext;
        platform::SilentPrompts prompts;
        CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
        EXPECT_TRUE(doc.OnOpenDocument(datei));
        platform::RecordingSurface::Options o;
        o.metrics = &check.Metrics();
        auto s = std::make_unique<platform::RecordingSurface>(o);
        CDruckAuftrag auftrag(doc, kontext, CDruckAuftrag::Art::Auswertung);
        auftrag.druckbereich = r;
        auftrag.bisSeite = 1;
        auftrag.Print(*s);
        return s;
    };
    const auto ganz = zeichne(kAuswertungsBlatt);
    // The first recorded rectangle is the page frame. The pointer refers into `ganz`, which
    // therefore has to stay alive while it is used.
    const auto* frame = ganz->Rects().empty() ? nullptr : &ganz->Rects()[0];
    ASSERT_NE(frame, nullptr);
    // The frame as the layout places it on the whole sheet.
    EXPECT_EQ(frame->left, 2000);
    EXPECT_EQ(frame->right, 20000);
    EXPECT_EQ(frame->top, 26700);
    EXPECT_EQ(frame->bottom, 1200);

    // The layout needs an area of 20000 x 28600. The factor is the smaller of the width and height
    // ratios, and at most 1: A4 with 5 mm is exactly 20000 wide and still fits, while Letter with
    // 25 mm has ratios of 0.83 and 0.80, so the height decides.
    struct Bereich {
        SeitenRechteck r;
        double faktor;   // expected reduction
    };
    const Bereich bereiche[] = {
        // A printer's usual margins leave the layout as it is.
        {MitRand(kA4, 1), 1.0},
        {MitRand(kA4, 5), 1.0},
        // Too narrow, too low, both.
        {MitRand(kA4, 20), 17000.0 / 20000.0},
        {MitRand(kLetter, 0), 27940.0 / 28600.0},
        {MitRand(kLetter, 25), 22940.0 / 28600.0},
    };
    for (const Bereich& b : bereiche) {
        SCOPED_TRACE(std::to_string(b.r.left) + "," + std::to_string(b.r.top));
        const auto klein = zeichne(b.r);
        ASSERT_FALSE(klein->Rects().empty());
        const platform::RectRecord& k = klein->Rects()[0];
        // The page is laid out on the area enlarged by 1 / factor and reduced by the factor:
        // the frame keeps its height and its distances to the area's edges, all reduced.
        const double breite = b.r.right - b.r.left;
        // The 3000 are the frame's distances on the left (2000) and right (1000). For A4 with 20
        // mm: 17000 / 0.85 is 20000, less 3000 is 17000, times 0.85 gives a frame 14450 wide. The
        // tolerances allow for rounding to whole hundredths of a millimetre.
        EXPECT_NEAR(k.right - k.left, (breite / b.faktor - 3000) * b.faktor, 3);
        // 25500 is the height on the whole sheet, 26700 - 1200; at 0.85 it becomes 21675.
        EXPECT_NEAR(k.top - k.bottom, 25500 * b.faktor, 3);
        EXPECT_NEAR(k.left - b.r.left, 2000 * b.faktor, 2);
        EXPECT_NEAR(b.r.top - k.top, 3000 * b.faktor, 2);
        // The fonts shrink with it.
        const platform::TextRecord* titel = klein->FindText("Ebenheitspr\xC3\xBC" "fung mit dem Zodureduven");
        ASSERT_NE(titel, nullptr);
        // The title is 350 high at full size; at 0.85 about 297 or 298 are expected.
        EXPECT_NEAR(titel->font.height, 350 * b.faktor, 1);
    }
}
