#include "document/VorabanpassungenModell.h"

#include <cstdlib>

#include "measurement/Util.h"

CVorabanpassungenModell::CVorabanpassungenModell(int startOrig_, int endeOrig_)
    : startOrig(startOrig_),
      endeOrig(endeOrig_),
      startNeu(startOrig_),
      endeNeu(endeOrig_),
      aufsteigend(startOrig_ < endeOrig_)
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

void CVorabanpassungenModell::NewEnd()
{
    // The length of the range is kept; 64 bits because the stations may lie far apart.
    const long long laenge = std::llabs(static_cast<long long>(startOrig) - endeOrig);
    endeNeu = SaturateToInt(laenge * (aufsteigend ? 1 : -1) + startNeu);
    textEndeNeu = Anzeige(endeNeu);
}

void CVorabanpassungenModell::Display()
{
    int a = startOrig, b = endeOrig;
    bool geaendert = false, gespiegelt = false;
    if (anpassen && (a != startNeu || b != endeNeu)) {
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
    startNeu = StartAusText(text);
    NewEnd();
    Display();
}

void CVorabanpassungenModell::OnStartKillFocus(const Haekchen& h, const std::string& text)
{
    OnStartChanged(h, text);
    textStartNeu = Anzeige(startNeu);
}

void CVorabanpassungenModell::OnOK(const Haekchen& h)
{
    Take(h);
    if (anpassen && (startOrig != startNeu || endeOrig != endeNeu))
        ergebnis = Sprintf("%d;%d", startNeu, aufsteigend ? 1 : 0);
    else
        ergebnis.clear();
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
void CVorabanpassungenModell::OK() { OnOK(Boxes()); }
