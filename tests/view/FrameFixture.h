#pragma once
// Documents for the frame and printout tests, built in memory.

#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/RecordingSurface.h"

namespace frametest {

// A run header as the control-check printout fills it, two evaluated sections (4 and 4.5 mm),
// headline lines, enclosure number 3.
inline void FillHeader(CNivoraDoc& doc, int dateiformat)
{
    CMessFahrtDaten& run = doc.messfahrt;
    run.dateiformat = dateiformat;
    run.messungNr = "M-17";
    run.datum = "01.02.2020";
    run.dienststelle = "Amt Nord";
    run.abteilung = "Abt. 3";
    run.pruefer = "M\xFCller";
    run.strTyp = "B";
    run.strNr = "12";
    run.kopfText = "Datum: 01.02.2020\xBFPr\xFC" "fer: X\xBF";
    auto& st = doc.bearbeitungsstand;
    st.Set("MANUVONBIS", "0;3000");
    st.SetKopfdaten(run.kopfText);   // as the document copies it at opening
    st.SetAbschnitte("[0|350|40|10|||1||||][1000|350|45|10|||1||||]");
    st.SetHeadline(1, "B 12 Ortsumgehung");
    st.SetHeadline(2, "Fahrstreifen rechts");
    st.SetHeadline(3, "Abnahme");
    st.vorgaben.NrDiagramme = "3";
    doc.dokumentName = "probe.txt";
}

// An ascending run from station 0 with a point every `schritt` dm.
inline void FillRun(CNivoraDoc& doc, int punkte, int schritt = 10)
{
    CMessFahrtDaten& run = doc.messfahrt;
    run.messungen.clear();
    for (int i = 0; i < punkte; ++i) {
        MESSUNG m;
        m.station = i * schritt;
        m.wert = (i * 7) % 60 - 10;
        run.messungen.push_back(m);
    }
    run.auswahl.View(run.messungen);
    run.vonStation = 0;
    run.bisStation = (punkte - 1) * schritt + 1;
    run.gelesen = true;
}

// Texts of a page whose font face is `face`, in drawing order.
inline std::vector<const platform::TextRecord*> TextsInFace(const platform::RecordingSurface& s,
                                                            const std::string& face)
{
    std::vector<const platform::TextRecord*> out;
    for (const auto& t : s.Texts())
        if (t.font.face == face) out.push_back(&t);
    return out;
}

}  // namespace frametest
