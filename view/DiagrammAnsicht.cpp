#include "view/DiagrammAnsicht.h"

#include <cstdlib>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "document/Uebersetzung.h"
#include "base/Util.h"
#include "page/FrameElements.h"

namespace {

long long Abs64(long long v) { return v < 0 ? -v : v; }

// Largest multiple of m not above v, and smallest not below it (also for negative v).
long long FloorTo(long long v, long long m)
{
    long long q = v / m;
    if (v % m != 0 && v < 0) --q;
    return q * m;
}
long long CeilTo(long long v, long long m)
{
    long long q = v / m;
    if (v % m != 0 && v > 0) ++q;
    return q * m;
}

int ClampToInt(long long v)
{
    return SaturateToInt(v);
}

}  // namespace

CDiagrammAnsicht::CDiagrammAnsicht(CNivoraDoc& doc, const AnwendungsKontext* kontext)
    : doc_(doc), renderer_(*this)
{
    if (kontext) {
        uebersetzung_ = &kontext->uebersetzung;
        versionText_ = kontext->versionText;
    } else {
        eigeneUebersetzung_ = std::make_unique<CUebersetzung>();
        uebersetzung_ = eigeneUebersetzung_.get();
        versionText_ = ProgramVersionText();
    }
    SetStrip(0, 0);
}

CDiagrammAnsicht::~CDiagrammAnsicht() = default;

const CUebersetzung& CDiagrammAnsicht::Uebersetzung() const
{
    return *uebersetzung_;
}

std::string CDiagrammAnsicht::Translated(const char* key) const
{
    return uebersetzung_->Lookup(key, false);
}

// ---------------------------------------------------------------------------------------------
// Zoom

double CDiagrammAnsicht::ZoomFaktorFuerStufe(int stufe)
{
    switch (stufe) {
    case -2: return 5.0;
    case -1: return 4.0;
    case 0: return 3.0;
    case 1: return 2.0;
    case 2: return 1.7;
    case 3: return 1.4;
    case 4: return 1.2;
    default: return 1.0;
    }
}

void CDiagrammAnsicht::SetZoomLevel(int level)
{
    zoomStufe = level;
    zoomFaktor = ZoomFaktorFuerStufe(level);
    scrollGroesse = {SaturateToInt(35000 * zoomFaktor), SaturateToInt(18000 * zoomFaktor)};
}

void CDiagrammAnsicht::SetZoomForPrint()
{
    zoomStufe = 5;
    zoomFaktor = 1.0;
}

int CDiagrammAnsicht::Scaled(int n) const
{
    return SaturateToInt(n * zoomFaktor);
}

// ---------------------------------------------------------------------------------------------
// Length scale

bool CDiagrammAnsicht::MassstabUnterstuetzt(int n)
{
    return n == 100 || n == 200 || n == 400 || n == 1000 || n == 2000 || n == 5000;
}

int CDiagrammAnsicht::StreifenLaengeFuer(int n)
{
    return ClampToInt(static_cast<long long>(n) * 250 / 100);
}

int CDiagrammAnsicht::TickIntervall(int n)
{
    switch (n) {
    case 100: return 5;
    case 200: return 10;
    case 400: return 10;
    case 1000: return 50;
    case 2000: return 50;
    case 5000: return 125;
    default: return 10;
    }
}

// ---------------------------------------------------------------------------------------------
// Strips and pages

void CDiagrammAnsicht::ComputePages()
{
    // An unsupported scale would give strips whose length does not match the station axis
    // (or none at all for 0), so it is replaced before the strips are cut.
    if (!MassstabUnterstuetzt(doc_.bearbeitungsstand.Massstab())) doc_.bearbeitungsstand.SetMassstab(400);
    streifenLaenge = StreifenLaengeFuer(doc_.bearbeitungsstand.Massstab());

    seitenAnzahl = 0;
    const CMessFahrtDaten& run = doc_.messfahrt;
    const int n = run.SelectionCount();
    if (n == 0) return;
    long long f = run.auswahl.front().station;
    const long long l = run.auswahl.back().station;
    f = run.IsAscending() ? FloorTo(f, 100) : CeilTo(f, 100);
    ersteStation = ClampToInt(f);
    streifenAnzahl = ClampToInt(Abs64(l - ersteStation) / streifenLaenge + 1);
    SetStreifenProSeite(streifenProSeite);
}

void CDiagrammAnsicht::SetStreifenProSeite(int n)
{
    streifenProSeite = (n < 2 || n > 3) ? 3 : n;
    seitenAnzahl = static_cast<int>((streifenAnzahl - 0.5) / streifenProSeite) + 1;
}

void CDiagrammAnsicht::ToggleStreifenProSeite()
{
    SetStreifenProSeite(streifenProSeite == 3 ? 2 : 3);
}

bool CDiagrammAnsicht::Ascending() const
{
    return doc_.messfahrt.IsAscending();
}

long long CDiagrammAnsicht::StripStart(int page, int k) const
{
    const long long dir = Ascending() ? 1 : -1;
    const long long len = streifenLaenge;
    return (static_cast<long long>(page) - 1) * streifenProSeite * len * dir + ersteStation +
           k * len * dir;
}

bool CDiagrammAnsicht::StripDrawn(int page, int k) const
{
    const int r = streifenProSeite > 0 ? streifenAnzahl % streifenProSeite : 0;
    switch (k) {
    case 0: return true;
    case 1: return page < seitenAnzahl || r == 0 || r == 2;
    case 2: return streifenProSeite == 3 && (page < seitenAnzahl || r == 0);
    default: return false;
    }
}

platform::Point CDiagrammAnsicht::StripOffset(int k) const
{
    const int y = ZweiStreifenModus() ? -Scaled(2400) - Scaled(600) - k * Scaled(6800)
                                      : -Scaled(600) - k * Scaled(4600);
    return {Scaled(1100), y};
}

void CDiagrammAnsicht::DrawPage(platform::Surface& surface, int page)
{
    const int hoehe = H();
    trefferFlaechen.Clear();
    gezeichneteSeite = page;
    for (int k = 0; k < 3; ++k) {
        if (!StripDrawn(page, k)) continue;
        const long long a = StripStart(page, k);
        const platform::Point o = StripOffset(k);
        platform::SurfaceState keep(surface);
        surface.OffsetOrigin(o.x, o.y);
        renderer_.DrawStrip(surface, a, hoehe, k == 0, ZweiStreifenModus());
    }
    gezeichneteSeite = 0;
}

void CDiagrammAnsicht::SetStrip(long long a, long long e)
{
    streifenA = a;
    streifenE = e;
    xAchse = Achse{W(), static_cast<double>(a), static_cast<double>(e)};
    yAchse = Achse{H(), -5.0, 25.0};
    vAchse = Achse{H(), 12.0, 0.0};
}

// ---------------------------------------------------------------------------------------------
// Page origins

platform::Point CDiagrammAnsicht::PaperPageOrigin(int left, int top, int right, int bottom, int linkerRand)
{
    long long x = static_cast<long long>(left) + linkerRand;
    if (static_cast<long long>(right) - x < 27000) x = static_cast<long long>(right) - 27000;
    return {ClampToInt(x), ClampToInt(static_cast<long long>(top) - 4000)};
}

platform::Point CDiagrammAnsicht::PaperPageOrigin(int left, int top, int right, int bottom) const
{
    return PaperPageOrigin(left, top, right, bottom, doc_.bearbeitungsstand.vorgaben.linkerRand);
}

std::string CDiagrammAnsicht::TitleText() const
{
    return Sprintf("%s   Seite %d von %d", doc_.dokumentName.c_str(), aktuelleSeite, seitenAnzahl);
}

// ---------------------------------------------------------------------------------------------
// Page estimate of the exceedances

void CDiagrammAnsicht::EstimateExceedancePages(long long stripStart)
{
    if (DrawnPage() != 1) {
        seitenSchaetzungOffen = true;
        return;
    }
    if (!seitenSchaetzungOffen) return;
    UeberschreitungsVerwaltung& u = doc_.ueberschreitungen;
    for (int i = 0; i < u.Count(); ++i) {
        const double d = std::abs(static_cast<double>(u.Exceedance(i).station) - static_cast<double>(stripStart));
        u.SetPage(i, SaturateToInt(d / 3000.0) + 1);
    }
    seitenSchaetzungOffen = false;
}
