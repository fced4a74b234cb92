#pragma once
// Small documents for the diagram tests, built member by member.

#include <functional>
#include <string>
#include <vector>

#include "base/Util.h"
#include "document/NivoraDoc.h"
#include "document/Uebersetzung.h"
#include "page/FrameElements.h"
#include "platform/RecordingSurface.h"
#include "view/DiagrammLayout.h"
#include "view/StreifenKontext.h"
#include "view/StreifenRenderer.h"

namespace diagrammtest {

// Points from `von` to `bis` (inclusive) every `schritt` dm; wert(station) in 1/10 mm.
inline void FillRun(CMessFahrtDaten& run, int von, int bis, int schritt,
                    const std::function<int(int)>& wert = [](int) { return 10; }, double geschw = -1.0)
{
    run.auswahl.Clear();
    run.messungen.clear();
    const int dir = von <= bis ? 1 : -1;
    for (long long s = von; dir > 0 ? s <= bis : s >= bis; s += static_cast<long long>(dir) * schritt) {
        MESSUNG m;
        m.station = static_cast<int>(s);
        m.wert = wert(m.station);
        m.geschw = geschw;
        run.messungen.push_back(m);
    }
    // Every point selected, whatever the range; a test changes a point through messungen.
    run.auswahl.View(run.messungen);
    run.vonStation = von;
    run.bisStation = bis;
    run.gelesen = true;
    run.anzahlMitGeschw = geschw >= 0 ? static_cast<int>(run.auswahl.size()) : 0;
}

inline void SetStations(CMessFahrtDaten& run, const std::vector<int>& stations, int von, int bis)
{
    run.auswahl.Clear();
    run.messungen.clear();
    for (int s : stations) {
        MESSUNG m;
        m.station = s;
        m.wert = 10;
        run.messungen.push_back(m);
    }
    run.auswahl.View(run.messungen);
    run.vonStation = von;
    run.bisStation = bis;
    run.gelesen = true;
}

// One stored section group: start, width (cm), limit (1/10 mm), evaluated.
struct Sec {
    int von;
    int breite;
    int grenzwert;
    bool auswerten = true;
};

inline void SetSections(CNivoraDoc& doc, int manuVon, int manuBis, const std::vector<Sec>& secs)
{
    std::string text;
    for (const Sec& s : secs)
        text += Sprintf("[%d|%d|%d|10|0.0|0.0|%d||||]", s.von, s.breite, s.grenzwert, s.auswerten ? 1 : 0);
    doc.bearbeitungsstand.SetManuVonBis(manuVon, manuBis);
    doc.bearbeitungsstand.SetAbschnitte(text);
}

inline void AddExceedance(CNivoraDoc& doc, int station, int messwert, bool beruecksichtigen = true)
{
    doc.ueberschreitungen.Add(station, messwert, 3, beruecksichtigen, -1.0);
}

// One strip drawn alone: the layout of a document's run, the strip context and the renderer,
// without a view.
struct StreifenAllein {
    explicit StreifenAllein(CNivoraDoc& doc)
        : layout(doc.messfahrt), kontext(doc, layout, uebersetzung, ProgramVersionText()), renderer(kontext)
    {
        layout.SetZoomForPrint();
    }
    // Strips and pages at the document's length scale.
    void ComputePages() { layout.ComputePages(kontext.bearbeitungsstand.Massstab()); }
    void Draw(platform::Surface& s, long long a, bool firstOfPage = false)
    {
        renderer.DrawStrip(s, a, layout.H(), firstOfPage, layout.ZweiStreifenModus());
    }

    CDiagrammLayout layout;
    CUebersetzung uebersetzung;
    CStreifenKontext kontext;
    CStreifenRenderer renderer;
};

// Texts of a recording, in drawing order.
inline std::vector<std::string> TextsOf(const platform::RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& t : s.Texts()) out.push_back(t.text);
    return out;
}

}  // namespace diagrammtest
