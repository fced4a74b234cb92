// The texts of the strips on printed diagram pages of documents made to crowd them: every
// mark's number at its own station, nothing over separator lines or leaders, nothing below
// 6 pt, no section's limit and lane width lost, on every scale, direction and printable area.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EchteMetrik.h"
#include "LayoutCheck.h"
#include "SeitenInvarianten.h"
#include "StripCheck.h"
#include "document/AnwendungsKontext.h"
#include "state/Kennung.h"
#include "document/NivoraDoc.h"
#include "platform/Prompts.h"
#include "view/DiagrammAnsicht.h"
#include "view/DiagrammDruck.h"

namespace fs = std::filesystem;

namespace {

struct Fall {
    std::string name;
    int massstab = 400;
    bool absteigend = false;
    int abschnittMeter = 0;     // sections every this many metres; 0: three long ones
    bool dicht = false;         // a dozen marks within a metre, some with remarks
    bool enden = true;          // marks with remarks at every strip end and both run ends
    bool bereiche = false;      // range texts across separators, one inside another
    bool geschw = false;        // speeds recorded and shown
    bool englisch = false;
    int randMm = 0;             // printable area: the sheet less this margin all round
    int streifen = 3;
    int meter = 300;
    int markenAbstand = 0;      // dm; marks this far apart over 30 m from 100 m on
};

void Schreibe(const fs::path& p, const std::string& inhalt)
{
    std::ofstream out(p, std::ios::binary);
    out << inhalt;
}

std::string Dezimal(int zehntel, char komma)
{
    std::string s = zehntel < 0 ? "-" : "";
    const int a = zehntel < 0 ? -zehntel : zehntel;
    return s + std::to_string(a / 10) + komma + std::to_string(a % 10);
}

// A run of f.meter metres every 0.5 m (with speeds in the table format that carries them) and
// its processing state.
std::string Erzeuge(const Fall& f)
{
    const fs::path ordner = fs::path(::testing::TempDir()) / "layout-streifen";
    fs::create_directories(ordner);
    const fs::path datei = ordner / (f.name + (f.geschw ? ".csv" : ".txt"));
    const int ende = f.meter * 10;
    const int punkte = ende / 5 + 1;
    std::ostringstream m;
    if (f.geschw) {
        m << "Ebenheitsmessung Lindenallee\r\nDatum: 18.04.2023 Zeit: 13:02:44\r\nPr\xFC" "fer:;J. Sommer\r\n"
          << "Strasse:;Lindenallee\r\nBaumassnahme:;Deckenerneuerung\r\nL\xE4nge:;" << f.meter << " m\r\n"
          << "Station;H\xF6he;Geschw. [km/h];Kommentar;Breite;Grenze\r\n";
    } else {
        m << "14.05.2024 09:32:10\r\nMessstelle: Lindenallee\r\nDienststelle: Bauamt\r\nPruefer: M. Berger\r\n"
          << "Position;Abweichung;Breite;Bemerkung\r\n";
    }
    for (int i = 0; i < punkte; ++i) {
        const int dm = f.absteigend ? ende - i * 5 : i * 5;
        const int wert = (i % 97 == 40) ? 62 : ((i * 37) % 50) - 12;
        const char* breite = dm < ende / 2 ? "3.50" : "3.25";
        if (f.geschw)
            m << Dezimal(dm, ',') << ";" << Dezimal(wert, ',') << ";" << Dezimal(300 + (i * 7) % 120, ',') << ";;"
              << (dm < ende / 2 ? "3,50" : "3,25") << ";4,0\r\n";
        else
            m << Dezimal(dm, '.') << ";" << Dezimal(wert, '.') << ";" << breite << ";0;\r\n";
    }
    Schreibe(datei, m.str());

    std::ostringstream z;
    z << "MASSSTAB_DER_LAENGE=" << f.massstab << "\nTPEBENE2017=1\n";
    if (f.geschw) z << "DisplaySpeed=1\n";
    if (!f.absteigend) {
        z << "MANUVONBIS=0;" << ende + 1 << "\n";
        std::string abschnitte;
        const int schritt = f.abschnittMeter > 0 ? f.abschnittMeter * 10 : ende / 3;
        for (int j = 0, von = 0; von < ende; ++j, von += schritt)
            // Widths change every fourth section, limits every third: neighbours differ, and
            // runs of sections share a label.
            abschnitte += "[" + std::to_string(von) + "|" + std::to_string(300 + j / 4) + "|" +
                          std::to_string(40 + (j / 3) % 3) +
                          "|10|||1|AC 11|||]";
        z << "ABSCHNITTE=" << abschnitte << "\n";
    }
    std::vector<std::pair<int, std::string>> marken;   // station, remark
    const auto st = [&](int dm) { return f.absteigend ? ende - dm : dm; };
    if (f.dicht)
        for (int k = 0; k < 12; ++k) marken.push_back({st(1200 + k), k % 4 == 1 ? "Riss" : (k == 6 ? "Spurrinne" : "")});
    if (f.enden) {
        const int laenge = CDiagrammLayout::StreifenLaengeFuer(f.massstab);
        for (int s = 0; s <= ende; s += laenge) marken.push_back({st(s), "Spurrinne"});
        marken.push_back({st(ende), "Flickstelle"});
    }
    for (int s = 470; s < ende; s += 910) marken.push_back({st(s), ""});
    if (f.markenAbstand > 0)
        for (int s = 1000; s <= 1300 && s < ende; s += f.markenAbstand) marken.push_back({st(s), s % 7 == 0 ? "Riss" : ""});
    std::string ue, bem;
    for (const auto& [station, remark] : marken) {
        ue += "[" + std::to_string(station) + ";55;2;0;0;1;;-1.0;;]";
        if (!remark.empty()) bem += "[" + std::to_string(station) + "\xBF" + remark + "\xBF" + "1]";
    }
    z << "UEBERSCHREITUNGSDATEN_1=" << ue << "\nUEBERSCHREITUNGSDATEN_2=0.0;1.0;0.60;;;EUR;;;;;;;;;;;;\n";
    z << "UEBERSCHREITUNGSDATEN_4=" << bem << "\n";
    const std::string stern = std::to_string(st(600)) + "_Schacht<2>_";
    z << "STERNTEXTE=" << stern << "\n";
    if (f.bereiche) {
        // A long range over a short one, both over separators.
        z << "BEREICHSTEXTE=" << st(700) << "_" << st(1900) << "_Baustellenbereich mit Umleitung<2>_" << st(1100)
          << "_" << st(1500) << "_Einm\xFCndung<1>_\n";
    }
    z << "KENNUNG=" << kennung::Code(kennung::Eingabe("", "", "", stern)) << "\n";
    Schreibe(datei.string() + ".zi4", z.str());
    return datei.string();
}

std::string Alle(const std::vector<std::string>& fehler)
{
    std::string s;
    for (size_t i = 0; i < fehler.size() && i < 60; ++i) s += fehler[i] + "\n";
    if (fehler.size() > 60) s += "... and " + std::to_string(fehler.size() - 60) + " more\n";
    return s;
}

// The findings of one printout of a generated document.
std::vector<std::string> Pruefe(const Fall& f, int* seiten = nullptr)
{
    (void)EchteMetrik();
    const std::string datei = Erzeuge(f);
    AnwendungsKontext kontext;
    if (f.englisch) kontext.uebersetzung.LoadContent(CUebersetzung::BuiltInText());
    platform::SilentPrompts prompts;
    CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
    if (!doc.OnOpenDocument(datei)) return {"cannot open " + datei};
    const int r = f.randMm * 100;
    const SeitenRechteck blatt{r, 21000 - r, 29700 - r, r};
    layout::LayoutCheck check;
    platform::RecordingSurface::Options o;
    o.metrics = &check.Metrics();
    platform::RecordingSurface s(o);
    DiagrammDruckOptionen d;
    d.streifenProSeite = f.streifen;
    d.datum = "05.06.2024";
    d.druckbereich = blatt;
    const int n = CDiagrammDruck(doc, kontext).Print(s, d).Gedruckt();
    if (seiten) *seiten = n;
    std::vector<std::string> fehler = layout::CheckStrips(
        check, s, doc, kontext, layout::PrintedStrips(doc, kontext, f.streifen, blatt, &check.Metrics()));
    // The page's own rules on every printable area: nothing over another text, nothing beyond
    // the printable area.
    for (const std::string& e : check.CheckAll(s, blatt)) fehler.push_back(e);
    for (int page : s.Pages())
        for (const std::string& e : layout::DrawnOffSheet(s, page, blatt)) fehler.push_back(e);
    // The printed length scale is the one on paper: the station labels' distance against the
    // metres between them.
    std::string massstab;
    std::vector<std::pair<double, double>> stationen;   // x on paper, km, of the first row
    int ersteReihe = 0;
    for (const platform::TextRecord& t : s.Texts()) {
        if (t.page != 1) continue;
        const auto ziffern = [](const std::string& z) {
            return !z.empty() && z.find_first_not_of("0123456789") == std::string::npos;
        };
        if (t.text.rfind("1:", 0) == 0 && ziffern(t.text.substr(2)) && t.text.size() > 4) massstab = t.text;
        if (t.text.size() == 6 && t.text[1] == ',' && ziffern(t.text.substr(0, 1) + t.text.substr(2)) &&
            (stationen.empty() || t.y == ersteReihe)) {
            ersteReihe = t.y;
            stationen.push_back({double(t.x), std::stod(t.text.substr(0, 1) + "." + t.text.substr(2))});
        }
    }
    if (!massstab.empty() && stationen.size() >= 2) {
        const double d = std::abs(stationen[1].first - stationen[0].first);
        const double m = std::abs(stationen[1].second - stationen[0].second) * 1000.0 * 100000.0 / d;
        const double gedruckt = std::stod(massstab.substr(2));
        if (std::abs(m - gedruckt) > gedruckt * 0.005)
            fehler.push_back("printed " + massstab + ", on paper 1:" + std::to_string(std::lround(m)));
    }
    return fehler;
}

}  // namespace

TEST(StripLayout, GeneratedDocumentsHoldEveryPlacementRule)
{
    std::vector<Fall> faelle;
    const auto fall = [&](const std::string& name) -> Fall& {
        faelle.push_back(Fall{name});
        return faelle.back();
    };
    fall("default");
    fall("dense").dicht = true;
    { Fall& f = fall("dense-two-strips"); f.dicht = true; f.streifen = 2; }
    { Fall& f = fall("dense-descending"); f.dicht = true; f.absteigend = true; }
    { Fall& f = fall("sections-20m"); f.abschnittMeter = 20; }
    { Fall& f = fall("sections-7m"); f.abschnittMeter = 7; }
    { Fall& f = fall("sections-20m-two-strips"); f.abschnittMeter = 20; f.streifen = 2; }
    { Fall& f = fall("sections-20m-two-pages"); f.abschnittMeter = 20; f.meter = 600; f.dicht = true; }
    { Fall& f = fall("ranges"); f.bereiche = true; f.abschnittMeter = 20; }
    { Fall& f = fall("english-speed"); f.englisch = true; f.geschw = true; f.dicht = true; }
    for (int massstab : {100, 200, 1000, 2000, 5000}) {
        Fall& f = fall("scale-" + std::to_string(massstab));
        f.massstab = massstab;
        f.abschnittMeter = 20;
        f.dicht = true;
        // Fifteen sections over 300 m: at 1:2000 and 1:5000 they share one strip.
        f.meter = massstab <= 200 ? 120 : 300;
    }
    { Fall& f = fall("scale-5000-descending"); f.massstab = 5000; f.absteigend = true; f.meter = 1400; }
    for (int rand : {10, 20, 25}) {
        Fall& f = fall("margin-" + std::to_string(rand));
        f.randMm = rand;
        f.dicht = true;
        f.abschnittMeter = 20;
        f.streifen = rand == 20 ? 2 : 3;
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name + " 1:" + std::to_string(f.massstab) + " " + std::to_string(f.streifen) +
                     " strips, margin " + std::to_string(f.randMm) + " mm");
        int seiten = 0;
        const std::vector<std::string> fehler = Pruefe(f, &seiten);
        EXPECT_GT(seiten, 0);
        EXPECT_TRUE(fehler.empty()) << Alle(fehler);
    }
}

// The strip check finds what it is meant to find: hand-drawn marks of a generated document.
TEST(StripLayout, CheckFindsMisplacedMarkLabelsAndSmallTexts)
{
    (void)EchteMetrik();
    Fall f{"check"};
    f.enden = false;
    const std::string datei = Erzeuge(f);
    AnwendungsKontext kontext;
    platform::SilentPrompts prompts;
    CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
    ASSERT_TRUE(doc.OnOpenDocument(datei));
    const std::vector<layout::StripGeometry> strips = layout::PrintedStrips(doc, kontext, 3, SeitenRechteck{});
    ASSERT_FALSE(strips.empty());
    const layout::StripGeometry& g = strips.front();
    const UEBERSCHREITUNG u = doc.ueberschreitungen.Exceedance(0);
    ASSERT_EQ(u.lfdNr, 1);
    CDiagrammAnsicht v(doc, &kontext);
    v.Layout().SetZoomForPrint();
    v.Kontext().SetStrip(g.a, g.e);
    const int x = g.ox + v.Kontext().X(u.station);
    const int oben = g.oy - 1500, zeile = g.oy - 3217;
    const platform::Colour rot = static_cast<platform::Colour>(doc.bearbeitungsstand.vorgaben.Farbe[2]);

    struct Fall2 {
        const char* name;
        std::function<void(platform::Surface&)> zeichne;
        const char* gefunden;   // a finding about mark 1 containing this; null: none about it
    };
    const auto linie = [&](platform::Surface& s, int bis) {
        s.SetPen(platform::Pen{rot, 10, false});
        s.Line(x, oben, x, bis);
        s.SetTextColor(rot);
    };
    const std::vector<Fall2> faelle = {
        {"on its line", [&](platform::Surface& s) {
             linie(s, zeile);
             s.SetTextAlign(platform::HAlign::Center, platform::VAlign::Top);
             s.Text(x, zeile, "1");
         }, nullptr},
        {"beside, joined", [&](platform::Surface& s) {
             linie(s, zeile - 150);
             s.Line(x, zeile - 150, x + 270, zeile - 150);
             s.Text(x + 300, zeile, "1: Riss");
         }, nullptr},
        {"beside, not joined", [&](platform::Surface& s) {
             linie(s, zeile);
             s.Text(x + 300, zeile, "1: Riss");
         }, "not joined"},
        {"far from its line", [&](platform::Surface& s) {
             linie(s, zeile);
             s.Text(x + 2000, zeile, "1");
         }, "from its line"},
        {"in another strip", [&](platform::Surface& s) {
             linie(s, zeile);
             s.Text(x, zeile - 4600, "1");
         }, "has 0 labels"},
        {"under 6 pt", [&](platform::Surface& s) {
             linie(s, zeile);
             platform::Font klein = s.GetFont();
             klein.height = 200;
             s.SetFont(klein);
             s.SetTextAlign(platform::HAlign::Center, platform::VAlign::Top);
             s.Text(x, zeile, "1");
         }, "smaller than 6 pt"},
        {"a text over its leader", [&](platform::Surface& s) {
             linie(s, zeile);
             s.SetTextAlign(platform::HAlign::Center, platform::VAlign::Top);
             s.Text(x, zeile, "1");
             s.SetTextColor(0);
             s.Text(x, zeile + 600, "Schacht");
         }, "over the leader"},
    };
    for (const Fall2& c : faelle) {
        SCOPED_TRACE(c.name);
        layout::LayoutCheck check;
        platform::RecordingSurface::Options o;
        o.metrics = &check.Metrics();
        platform::RecordingSurface s(o);
        s.BeginPage(1);
        platform::Font f300;
        f300.face = "Arial";
        f300.height = 300;
        f300.weight = 300;
        f300.escapement = 1;
        s.SetFont(f300);
        s.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
        c.zeichne(s);
        s.EndPage();
        std::vector<std::string> ueber1;
        for (const std::string& e : layout::CheckStrips(check, s, doc, kontext, strips))
            if (e.find("mark 1 ") != std::string::npos || e.find("mark 1,") != std::string::npos ||
                e.find("6 pt") != std::string::npos || e.find("leader at x " + std::to_string(x)) != std::string::npos)
                ueber1.push_back(e);
        if (!c.gefunden) {
            EXPECT_TRUE(ueber1.empty()) << Alle(ueber1);
        } else {
            ASSERT_FALSE(ueber1.empty());
            bool da = false;
            for (const std::string& e : ueber1) da = da || e.find(c.gefunden) != std::string::npos;
            EXPECT_TRUE(da) << Alle(ueber1);
        }
    }
}

// Long runs with sections every 20 m and 7 m: every section's limit and lane width stands on
// the page of its separator or, under that page and its stations, on the section list after
// the diagram, at every scale, with two and three strips.
TEST(StripLayout, LongRunsNameEverySection)
{
    for (int abschnitt : {20, 7})
        for (int massstab : {100, 200, 400, 1000, 2000, 5000})
            for (int streifen : {3, 2}) {
                Fall f{"long-" + std::to_string(abschnitt) + "-" + std::to_string(massstab) + "-" + std::to_string(streifen)};
                f.massstab = massstab;
                f.abschnittMeter = abschnitt;
                f.streifen = streifen;
                f.meter = 3000;
                f.enden = false;
                SCOPED_TRACE(f.name);
                int seiten = 0;
                const std::vector<std::string> fehler = Pruefe(f, &seiten);
                EXPECT_GT(seiten, 0);
                EXPECT_TRUE(fehler.empty()) << Alle(fehler);
            }
}

// A mark every 0.3 m over 30 m: group labels over their lines or joined to them, each within
// 5 mm, in their own strip, never beyond the run.
TEST(StripLayout, MarksEveryThirtyCentimetres)
{
    for (int massstab : {100, 400, 2000, 5000})
        for (int streifen : {3, 2}) {
            Fall f{"every-03-" + std::to_string(massstab) + "-" + std::to_string(streifen)};
            f.massstab = massstab;
            f.streifen = streifen;
            f.markenAbstand = 3;
            SCOPED_TRACE(f.name);
            int seiten = 0;
            const std::vector<std::string> fehler = Pruefe(f, &seiten);
            EXPECT_GT(seiten, 0);
            EXPECT_TRUE(fehler.empty()) << Alle(fehler);
        }
}
