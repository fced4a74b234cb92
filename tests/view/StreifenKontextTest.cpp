// One strip drawn alone, from a layout and a strip context without a view: what it draws lands
// where the layout puts the stations, and what it writes back goes to the document.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "DiagrammTestDoc.h"

using diagrammtest::AddExceedance;
using diagrammtest::FillRun;
using diagrammtest::StreifenAllein;

namespace {

// y of a deviation of mm millimetres in a strip H high: -5 mm at the top edge, 25 mm at the
// bottom, truncated toward zero.
int YFuer(double mm, int H)
{
    return -static_cast<int>((mm + 5.0) * (H / 30.0));
}

int Wert(int station) { return (station / 50 % 7) * 20 - 30; }   // -3.0 .. 9.0 mm

TEST(StreifenAllein, CurveAndMarksStandAtTheStationsOfTheLayout)
{
    struct Fall {
        const char* name;
        int von, bis;      // the run
        int massstab;
        int seite, k;      // the strip drawn
    } faelle[] = {
        {"ascending 1:400, page 2 strip 2", 0, 10000, 400, 2, 1},
        {"descending 1:400, page 1 strip 3", 10000, 0, 400, 1, 2},
        {"ascending 1:200, page 3 strip 1", 0, 10000, 200, 3, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CNivoraDoc doc;
        FillRun(doc.messfahrt, f.von, f.bis, 50, Wert);
        doc.bearbeitungsstand.SetMassstab(f.massstab);
        doc.ueberschreitungen.SetRunAscending(f.von < f.bis);
        StreifenAllein strip(doc);
        strip.ComputePages();
        const CDiagrammLayout& layout = strip.layout;
        const long long a = layout.StripStart(f.seite, f.k), e = layout.StripEnd(a);
        const long long len = layout.StreifenLaenge();
        ASSERT_EQ(e - a, layout.Ascending() ? len : -len);
        const int W = layout.W(), H = layout.H();
        // A station's x: the strip start at the left edge, its end at W.
        const auto x = [&](long long s) {
            return static_cast<int>(static_cast<double>(s - a) * (W / static_cast<double>(e - a)));
        };

        // Two marks inside the strip, one a strip further on.
        const long long innen1 = a + (e - a) * 3 / 10, innen2 = a + (e - a) * 7 / 10, weiter = e + (e - a) / 2;
        AddExceedance(doc, static_cast<int>(innen1), 80);
        AddExceedance(doc, static_cast<int>(innen2), 120);
        AddExceedance(doc, static_cast<int>(weiter), 90);
        doc.ueberschreitungen.SortExceedances();
        strip.kontext.seite = f.seite;

        platform::RecordingSurface s;
        strip.Draw(s, a);
        EXPECT_EQ(s.SaveDepth(), 0);

        // Every point of the run from a to e is a vertex of the curve, at its station and value.
        const VORGABEN& vg = doc.bearbeitungsstand.vorgaben;
        std::set<std::pair<int, int>> erwartet, gezeichnet;
        for (const MESSUNG& m : doc.messfahrt.messungen)
            if (std::min(a, e) <= m.station && m.station <= std::max(a, e))
                erwartet.insert({x(m.station), YFuer(m.wert / 10.0, H)});
        for (const platform::LineRecord& l : s.Lines()) {
            if (l.pen.color != static_cast<platform::Colour>(vg.Farbe[3]) || l.pen.width != vg.Dicke[3]) continue;
            gezeichnet.insert({l.x1, l.y1});
            gezeichnet.insert({l.x2, l.y2});
        }
        EXPECT_EQ(erwartet.size(), static_cast<size_t>(len / 50 + 1));
        EXPECT_EQ(gezeichnet, erwartet);

        // Each mark in the strip has its leader at its station, from 1 mm below its value up;
        // the mark beyond the strip has none.
        std::set<int> leiter;
        for (const platform::LineRecord& l : s.Lines())
            if (l.pen.color == static_cast<platform::Colour>(vg.Farbe[2]) && l.x1 == l.x2) leiter.insert(l.x1);
        for (int i = 0; i < doc.ueberschreitungen.Count(); ++i) {
            const UEBERSCHREITUNG u = doc.ueberschreitungen.Exceedance(i);
            const bool drin = u.station != weiter;
            EXPECT_EQ(leiter.count(x(u.station)), drin ? 1u : 0u) << "mark at " << u.station;
            if (!drin) {
                EXPECT_EQ(u.seite, -999) << "a mark not drawn keeps its page";
                continue;
            }
            // The page of the context is recorded for the evaluation.
            EXPECT_EQ(u.seite, f.seite);
            bool vomWert = false;
            for (const platform::LineRecord& l : s.Lines())
                vomWert = vomWert || (l.x1 == x(u.station) && l.x2 == l.x1 &&
                                      std::max(l.y1, l.y2) == YFuer(u.messwert / 10.0 + 1.0, H));
            EXPECT_TRUE(vomWert) << "leader of the mark at " << u.station;
            bool nummer = false;
            for (const platform::TextRecord& t : s.Texts())
                nummer = nummer || t.text == std::to_string(u.lfdNr);
            EXPECT_TRUE(nummer) << "number of the mark at " << u.station;
        }
    }
}

TEST(StreifenAllein, HowThePageIsDrawnComesFromTheContext)
{
    CNivoraDoc doc;
    FillRun(doc.messfahrt, 0, 10000, 10);
    doc.klickStationen.Push("1234");
    StreifenAllein strip(doc);
    strip.ComputePages();
    const auto markiert = [&](bool druck) {
        strip.kontext.druckAktiv = druck;
        platform::RecordingSurface s;
        strip.Draw(s, 1200, true);
        int n = 0;
        for (const platform::RectRecord& r : s.Rects()) n += r.brush.color == kMarkierungFarbe;
        bool produktZeile = false;
        for (const platform::TextRecord& t : s.Texts())
            produktZeile = produktZeile || t.text.find(strip.kontext.VersionText()) != std::string::npos;
        return std::make_pair(n, produktZeile);
    };
    // On screen the picked station is marked and no product line stands beside the strip;
    // on paper the other way round.
    EXPECT_EQ(markiert(false), std::make_pair(1, false));
    EXPECT_EQ(markiert(true), std::make_pair(0, true));
}

}  // namespace
