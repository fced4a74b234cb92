/*
 * Adds the members layout and auswertungsDruck to a JSON object that the caller has begun and will
 * end. Each is read only after a print job for it has been prepared: the diagram's figures come
 * from the view of its job, the evaluation's lines from the document.
 */
#include "tools/Summary.h"

#include "print/DruckAuftrag.h"
#include "tools/CliSession.h"
#include "tools/Json.h"
#include "view/DiagrammAnsicht.h"

namespace cli {

void WriteDerivedMembers(JsonWriter& json, CliSession& session)
{
    CNivoraDoc& doc = *session.doc;

    // This job needs a name, unlike the evaluation job below, because ansicht refers to the view
    // obtained from it and is used until the layout is written.
    CDruckAuftrag diagramm(doc, session.kontext, CDruckAuftrag::Art::Diagramm);
    diagramm.Prepare();
    const CDiagrammAnsicht& ansicht = *diagramm.Ansicht();
    json.Key("layout");
    json.BeginObject();
    json.Int("streifenLaenge", ansicht.Layout().StreifenLaenge());
    json.Int("ersteStation", ansicht.Layout().ErsteStation());
    json.Int("streifenAnzahl", ansicht.Layout().StreifenAnzahl());
    json.Int("seitenAnzahl", ansicht.Layout().SeitenAnzahl());
    json.Int("streifenProSeite", ansicht.Layout().StreifenProSeite());
    json.EndObject();

    // The printout as every print builds it.
    CDruckAuftrag(doc, session.kontext, CDruckAuftrag::Art::Auswertung).Prepare();
    json.Key("auswertungsDruck");
    json.BeginObject();
    json.Key("zeilen");
    json.BeginArray();
    // Written line by line: the list is held compactly, a page-end line only exists while read.
    const AuswertungsDruck& druck = doc.auswertungsDruck;
    for (int i = 0; i < druck.LineCount(); ++i) json.Cp1252(druck.Line(i));
    json.EndArray();
    json.Int("seitenAnzahl", doc.auswertungsDruck.PageCount());
    json.EndObject();
}

}  // namespace cli
