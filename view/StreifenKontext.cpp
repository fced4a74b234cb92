/*
 * Ties strip drawing to the live document and turns stations, values and speeds into strip
 * coordinates. SetStrip must come first for each strip, because X, Y and CurveY read the axes it
 * stores. Document parts are references, so writes through the non-const ones reach the document.
 */
#include "view/StreifenKontext.h"

#include <algorithm>
#include <utility>

#include "document/NivoraDoc.h"
#include "document/Uebersetzung.h"

CStreifenKontext::CStreifenKontext(CNivoraDoc& doc, const CDiagrammLayout& diagrammLayout,
                                   const CUebersetzung& uebersetzung, std::string versionText)
    : messfahrt(doc.messfahrt),
      vergleichsfahrten(doc.vergleichsfahrten),
      bearbeitungsstand(doc.bearbeitungsstand),
      ueberschreitungen(doc.ueberschreitungen),
      klickStationen(doc.klickStationen),
      bereichstexte(doc.bereichstexte),
      bereicheOhneErkennung(doc.bereicheOhneErkennung),
      sterntexte(doc.sterntexte),
      freieTexte(doc.freieTexte),
      layout(diagrammLayout),
      uebersetzung_(uebersetzung),
      versionText_(std::move(versionText))
{
    SetStrip(0, 0);
}

std::string CStreifenKontext::Translated(const char* key) const
{
    return uebersetzung_.Lookup(key, false);
}

bool CStreifenKontext::SpeedShown() const
{
    return messfahrt.HasSpeed() && bearbeitungsstand.vorgaben.DisplaySpeed != 0;
}

// The axes copy W() and H() here, so a changed zoom or strip length needs another call. a may
// exceed e; Lo() and Hi() sort them.
void CStreifenKontext::SetStrip(long long a, long long e)
{
    streifenA_ = a;
    streifenE_ = e;
    xAchse_ = Achse{W(), static_cast<double>(a), static_cast<double>(e)};
    yAchse_ = Achse{H(), -5.0, 25.0};
    vAchse_ = Achse{H(), 12.0, 0.0};
}

platform::Font CStreifenKontext::Lesbar(Schrift s) const
{
    platform::Font f = FontOf(s);
    // A kleinsteSchrift of 0 leaves positive heights unchanged.
    f.height = std::max(f.height, kleinsteSchrift);
    return f;
}

int CStreifenKontext::CurveY(int wert, double geschw, bool clampNegative, bool speed) const
{
    if (speed) {
        double s = geschw;
        int unter = 0;
        if (s < vAchse_.max) {
            s = 0.0;
            // Added after scaling, which keeps a missing speed distinct from a real 0.
            unter = 50;
        }
        return Clip(static_cast<long long>(vAchse_.ToCoord(s)) + unter);
    }
    int w = wert;
    // With clampNegative, -20 is drawn at 0.0 mm, otherwise at -2.0 mm.
    if (clampNegative && w < 0) w = 0;
    return Y(w / 10.0);
}
