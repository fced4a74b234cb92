/*
 * Turns a start typed for a run into a shifted range of the same length, optionally running the
 * other way or shown mirrored. A change event takes the tick boxes first, NewEnd then checks the
 * start and derives the end where these can have changed, and Display builds the texts last.
 * Display reads what NewEnd sets, so the order matters. OnOK condenses the state into ergebnis.
 */
#include "document/VorabanpassungenModell.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/Util.h"

// Equal ends count as descending. startEingabe_ begins at the original start, so a direction
// change before anything is typed has a start to check.
CVorabanpassungenModell::CVorabanpassungenModell(int startOrig_, int endeOrig_)
    : startOrig(startOrig_),
      endeOrig(endeOrig_),
      startNeu(startOrig_),
      endeNeu(endeOrig_),
      aufsteigend(startOrig_ < endeOrig_),
      startEingabe_(startOrig_)
{
    textStartOrig = Anzeige(startOrig);
    textEndeOrig = Anzeige(endeOrig);
    textStartNeu = Anzeige(startOrig);
    textEndeNeu = Anzeige(endeOrig);
    Enable();
    Display();
}

std::string CVorabanpassungenModell::Anzeige(int station) { return FormatFixed(station / 10.0, 1); }

int CVorabanpassungenModell::StartAusText(const std::string& text)
{
    return SaturateToInt(ParseDecimal(text) * 10.0);
}

void CVorabanpassungenModell::Take(const Haekchen& h)
{
    anpassen = h.anpassen;
    aufsteigend = h.aufsteigend;
    spiegeln = h.spiegeln;
}

void CVorabanpassungenModell::Enable() { eingabeAktiv = anpassen; }

namespace {

// The starts whose end, the length away in the direction, is still a station.
void StartGrenzen(int startOrig, int endeOrig, bool aufsteigend, long long& lo, long long& hi)
{
    // Widened before subtracting, since two int stations can lie further apart than an int holds.
    // Only one bound moves: for 1000 to 1500 ascending, hi becomes 2147483647 - 500 = 2147483147.
    const long long laenge = std::llabs(static_cast<long long>(startOrig) - endeOrig);
    lo = INT_MIN;
    hi = INT_MAX;
    if (aufsteigend) hi -= laenge;
    else lo += laenge;
}

}  // namespace

// startEingabe_ outlives a refusal, so a start too high for an ascending range can still be taken
// once the direction is switched.
void CVorabanpassungenModell::StartPruefen()
{
    long long lo = 0, hi = 0;
    StartGrenzen(startOrig, endeOrig, aufsteigend, lo, hi);
    // Not a number reads as 0 before this; what remains out of range (infinity too) is refused.
    ausserhalb = !(startEingabe_ >= static_cast<double>(lo) && startEingabe_ <= static_cast<double>(hi));
    // Converting a double outside the range of int is undefined, so the cast waits for the check.
    if (!ausserhalb) startNeu = static_cast<int>(startEingabe_);
}

std::string CVorabanpassungenModell::AusserhalbMeldung() const
{
    long long lo = 0, hi = 0;
    StartGrenzen(startOrig, endeOrig, aufsteigend, lo, hi);
    // The literal breaks after \xDF because the e that follows is a hex digit and would join the
    // escape.
    return Sprintf("Der Start liegt au\xDF" "erhalb dessen, was eine Station fassen kann.\n"
                   "Bei %s m L\xE4nge %s sind Starts von %s m bis %s m m\xF6glich.",
                   Anzeige(static_cast<int>(std::llabs(static_cast<long long>(startOrig) - endeOrig))).c_str(),
                   aufsteigend ? "aufsteigend" : "absteigend", FormatFixed(lo / 10.0, 1).c_str(),
                   FormatFixed(hi / 10.0, 1).c_str());
}

void CVorabanpassungenModell::NewEnd()
{
    // The length of the range is kept: a start whose end would not be a station is refused
    // rather than cut.
    StartPruefen();
    if (ausserhalb) {
        textEndeNeu.clear();
        return;
    }
    // Measured on the original range, so repeated edits cannot change the length. For 1000 to
    // 1500, a new start of 2000 gives 2500 ascending and 1500 descending.
    const long long laenge = std::llabs(static_cast<long long>(startOrig) - endeOrig);
    endeNeu = static_cast<int>(laenge * (aufsteigend ? 1 : -1) + startNeu);
    textEndeNeu = Anzeige(endeNeu);
}

void CVorabanpassungenModell::Display()
{
    int a = startOrig, b = endeOrig;
    // Both ends are compared because a switched direction alone keeps the start: 1000 to 1500
    // turned descending ends at 500.
    bool geaendert = false, gespiegelt = false;
    // A refused start adjusts nothing: the column shows no values that would not be taken.
    if (anpassen && !ausserhalb && (a != startNeu || b != endeNeu)) {
        a = startNeu;
        b = endeNeu;
        geaendert = true;
    }
    if (spiegeln) {
        std::swap(a, b);
        gespiegelt = true;
    }
    if (geaendert || gespiegelt) {
        textStartAngepasst = Anzeige(a);
        textEndeAngepasst = Anzeige(b);
        hintergrund = Hintergrund::Hervorgehoben;
    } else {
        textStartAngepasst.clear();
        textEndeAngepasst.clear();
        hintergrund = Hintergrund::Schaltflaeche;
    }
    if (geaendert && gespiegelt)
        spaltentitel = "angepasst und gespiegelt";
    else if (geaendert)
        spaltentitel = "angepasst";
    else if (gespiegelt)
        spaltentitel = "gespiegelt";
    else
        spaltentitel.clear();
}

void CVorabanpassungenModell::OnAnpassenChanged(const Haekchen& h)
{
    Take(h);
    Enable();
    NewEnd();
    Display();
}

void CVorabanpassungenModell::OnAufsteigendChanged(const Haekchen& h)
{
    Take(h);
    NewEnd();
    Display();
}

void CVorabanpassungenModell::OnSpiegelnChanged(const Haekchen& h)
{
    Take(h);
    Display();
}

void CVorabanpassungenModell::OnStartChanged(const Haekchen& h, const std::string& text)
{
    Take(h);
    textStartNeu = text;
    // Cut toward zero before the check, so 12.57 m counts as 125. It stays a double so that a huge
    // or infinite entry still reaches StartPruefen as such.
    startEingabe_ = std::trunc(ParseDecimal(text) * 10.0);
    NewEnd();
    Display();
}

void CVorabanpassungenModell::OnStartKillFocus(const Haekchen& h, const std::string& text)
{
    OnStartChanged(h, text);
    // A refused start stays as typed, for the user to correct.
    if (!ausserhalb) textStartNeu = Anzeige(startNeu);
}

bool CVorabanpassungenModell::OnOK(const Haekchen& h)
{
    Take(h);
    // With anpassen off a refused start does not matter, and OK goes through with an empty result.
    if (anpassen && ausserhalb) {
        ergebnis.clear();
        return false;
    }
    // The end follows from the start, the direction and the unchanged length, so two values are
    // enough: 2000 ascending gives "2000;1".
    if (anpassen && (startOrig != startNeu || endeOrig != endeNeu))
        ergebnis = Sprintf("%d;%d", startNeu, aufsteigend ? 1 : 0);
    else
        ergebnis.clear();
    return true;
}

void CVorabanpassungenModell::SetAnpassen(bool on)
{
    Haekchen h = Boxes();
    h.anpassen = on;
    OnAnpassenChanged(h);
}

void CVorabanpassungenModell::SetAufsteigend(bool on)
{
    Haekchen h = Boxes();
    h.aufsteigend = on;
    OnAufsteigendChanged(h);
}

void CVorabanpassungenModell::SetSpiegeln(bool on)
{
    Haekchen h = Boxes();
    h.spiegeln = on;
    OnSpiegelnChanged(h);
}

void CVorabanpassungenModell::SetStartText(const std::string& text) { OnStartChanged(Boxes(), text); }
void CVorabanpassungenModell::LeaveStart() { OnStartKillFocus(Boxes(), textStartNeu); }
bool CVorabanpassungenModell::OK() { return OnOK(Boxes()); }
