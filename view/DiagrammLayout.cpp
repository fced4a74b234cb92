/*
 * Cuts the run's selected stations into strips of equal length, groups them two or three to a
 * page, and turns page and strip numbers into start stations and drawing offsets. ComputePages
 * stores the strip length, first station and strip count that the strip queries work from, so it
 * has to run before them and again after a change of scale or selection. Regrouping the strips
 * needs only the stored count. The zoom is separate state: it scales offsets and extents but
 * leaves the stations and the page division alone.
 */
#include "view/DiagrammLayout.h"

#include "base/Saturate.h"
#include "measurement/MessFahrtDaten.h"

namespace {

long long Abs64(long long v) { return v < 0 ? -v : v; }

// Largest multiple of m not above v, and smallest not below it (also for negative v).
long long FloorTo(long long v, long long m)
{
    long long q = v / m;
    // Division truncates toward zero, so a negative remainder needs one step down: -150 with m =
    // 100 gives q = -1, then -2, hence -200.
    if (v % m != 0 && v < 0) --q;
    return q * m;
}
long long CeilTo(long long v, long long m)
{
    long long q = v / m;
    if (v % m != 0 && v > 0) ++q;
    return q * m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Zoom

double CDiagrammLayout::ZoomFaktorFuerStufe(int stufe)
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

void CDiagrammLayout::SetZoomLevel(int level)
{
    zoomStufe = level;
    zoomFaktor = ZoomFaktorFuerStufe(level);
    scrollGroesse = {SaturateToInt(35000 * zoomFaktor), SaturateToInt(18000 * zoomFaktor)};
}

void CDiagrammLayout::SetZoomForPrint()
{
    zoomStufe = 5;
    zoomFaktor = 1.0;
}

int CDiagrammLayout::Scaled(int n) const
{
    return SaturateToInt(n * zoomFaktor);
}

// ---------------------------------------------------------------------------------------------
// Length scale

bool CDiagrammLayout::MassstabUnterstuetzt(int n)
{
    return n == 100 || n == 200 || n == 400 || n == 1000 || n == 2000 || n == 5000;
}

int CDiagrammLayout::StreifenLaengeFuer(int n)
{
    return SaturateToInt(static_cast<long long>(n) * 250 / 100);
}

// Each supported interval divides its strip evenly into 5 or 10 parts: at 1:5000 a strip is 12500
// dm, or 1250 m, which makes ten ticks of 125 m.
int CDiagrammLayout::TickIntervall(int n)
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

void CDiagrammLayout::ComputePages(int massstab)
{
    // An unsupported scale would give strips whose length does not match the station axis
    // (or none at all for 0).
    streifenLaenge = StreifenLaengeFuer(MassstabUnterstuetzt(massstab) ? massstab : 400);

    seitenAnzahl = 0;
    const int n = lauf_.SelectionCount();
    if (n == 0) return;
    long long f = lauf_.auswahl.front().station;
    const long long l = lauf_.auswahl.back().station;
    // Rounds against the direction of travel so that the first selected station lies inside the
    // first strip: 12345 becomes 12300 ascending and 12400 descending.
    f = lauf_.IsAscending() ? FloorTo(f, 100) : CeilTo(f, 100);
    ersteStation = SaturateToInt(f);
    // The + 1 counts the strip holding the last station, even one exactly on a boundary: from
    // 12300 to 15300 with strips of 1000 gives 4.
    streifenAnzahl = SaturateToInt(Abs64(l - ersteStation) / streifenLaenge + 1);
    SetStreifenProSeite(streifenProSeite);
}

void CDiagrammLayout::SetStreifenProSeite(int n)
{
    streifenProSeite = (n < 2 || n > 3) ? 3 : n;
    // Rounds up to whole pages; the half keeps a full last page from adding another. With three
    // per page, 3 strips give 0.83, so 1 page, and 4 give 1.17, so 2.
    seitenAnzahl = static_cast<int>((streifenAnzahl - 0.5) / streifenProSeite) + 1;
}

void CDiagrammLayout::ToggleStreifenProSeite()
{
    SetStreifenProSeite(streifenProSeite == 3 ? 2 : 3);
}

bool CDiagrammLayout::Ascending() const
{
    return lauf_.IsAscending();
}

long long CDiagrammLayout::StripStart(int page, int k) const
{
    // A descending run counts stations down: from 12400 with strips of 1000, three per page, strip
    // 1 of page 2 starts at 12400 - 3000 - 1000 = 8400.
    const long long dir = Ascending() ? 1 : -1;
    const long long len = streifenLaenge;
    return (static_cast<long long>(page) - 1) * streifenProSeite * len * dir + ersteStation +
           k * len * dir;
}

long long CDiagrammLayout::StripEnd(long long start) const
{
    const long long len = streifenLaenge;
    return Ascending() ? start + len : start - len;
}

bool CDiagrammLayout::StripDrawn(int page, int k) const
{
    // Strips on the last page, where 0 means it is full: 8 strips at three per page leave 2, so
    // strips 0 and 1 are drawn there.
    const int r = streifenProSeite > 0 ? streifenAnzahl % streifenProSeite : 0;
    switch (k) {
    case 0: return true;
    case 1: return page < seitenAnzahl || r == 0 || r == 2;
    case 2: return streifenProSeite == 3 && (page < seitenAnzahl || r == 0);
    default: return false;
    }
}

platform::Point CDiagrammLayout::StripOffset(int k) const
{
    // Offsets go negative down the page. At factor 1.0 three strips start at -600, -5200 and
    // -9800, two at -3000 and -9800, so the lowest strip sits at the same height in both modes.
    const int y = ZweiStreifenModus() ? -Scaled(2400) - Scaled(600) - k * Scaled(6800)
                                      : -Scaled(600) - k * Scaled(4600);
    return {Scaled(1100), y};
}

// ---------------------------------------------------------------------------------------------
// The page shown

bool CDiagrammLayout::PreviousPage()
{
    if (aktuelleSeite < 2) return false;
    --aktuelleSeite;
    return true;
}

bool CDiagrammLayout::NextPage()
{
    if (aktuelleSeite >= seitenAnzahl) return false;
    ++aktuelleSeite;
    return true;
}

void CDiagrammLayout::GoToPage(int page)
{
    aktuelleSeite = page > seitenAnzahl ? seitenAnzahl : page;
    // Must follow the upper limit: with no pages that limit yields 0, which is raised to 1 here.
    if (aktuelleSeite < 1) aktuelleSeite = 1;
}

// ---------------------------------------------------------------------------------------------
// Page origins

platform::Point CDiagrammLayout::PaperPageOrigin(int left, int top, int right, int bottom, int linkerRand)
{
    long long x = static_cast<long long>(left) + linkerRand;
    // With right = 28700, left = 0 and a margin of 2500 only 26200 would remain, so x moves back
    // to 1700.
    if (static_cast<long long>(right) - x < 27000) x = static_cast<long long>(right) - 27000;
    return {SaturateToInt(x), SaturateToInt(static_cast<long long>(top) - 4000)};
}
