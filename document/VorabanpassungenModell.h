#pragma once
// The first-load question (new kilometrage and mirroring of a run without processing state)
// as a plain model: members, display values and event rules. The window only binds its
// controls to it: 1141/1142 original start and end, 1143/1144 adjusted start and end with
// their background, 1148 the title of that column, 1145 the new start, 1040 the new end,
// 1139 "Kilometrierung anpassen", 1138 "Aufsteigend", 1140 the mirror box.

#include <string>

class CVorabanpassungenModell {
public:
    // Background of 1143 and 1144.
    enum class Hintergrund { Schaltflaeche, Hervorgehoben };
    static constexpr int kHervorgehobenFarbe = 0xFFFFBF;   // 0x00BBGGRR, a light cyan

    // The tick boxes as the window shows them when an event arrives.
    struct Haekchen {
        bool anpassen = false;
        bool aufsteigend = false;
        bool spiegeln = false;
    };

    // The run's range as read (dm); prepares every display value.
    CVorabanpassungenModell(int startOrig, int endeOrig);

    // Events; each first takes the tick boxes into the members.
    void OnAnpassenChanged(const Haekchen& h);                          // 1139
    void OnAufsteigendChanged(const Haekchen& h);                       // 1138
    void OnSpiegelnChanged(const Haekchen& h);                          // 1140
    void OnStartChanged(const Haekchen& h, const std::string& text);    // 1145 text changed
    void OnStartKillFocus(const Haekchen& h, const std::string& text);  // 1145 lost the focus
    // False (and `ergebnis` empty) while the start is out of range: the window stays open.
    bool OnOK(const Haekchen& h);
    // Closed without OK: `ergebnis` stays empty, `spiegeln` keeps what was ticked.
    void OnCancel() {}

    // The same events for one box changed by itself, the others as they are.
    void SetAnpassen(bool on);
    void SetAufsteigend(bool on);
    void SetSpiegeln(bool on);
    void SetStartText(const std::string& text);
    void LeaveStart();
    bool OK();

    Haekchen Boxes() const { return {anpassen, aufsteigend, spiegeln}; }
    // 0xFFFFBF for Hervorgehoben, buttonFace otherwise.
    int HintergrundFarbe(int buttonFace) const
    {
        return hintergrund == Hintergrund::Hervorgehoben ? kHervorgehobenFarbe : buttonFace;
    }

    // Stations in metres with one decimal.
    static std::string Anzeige(int station);
    // A start typed in metres ("12,5" or "12.5") in dm; not a number gives 0.
    static int StartAusText(const std::string& text);

    int startOrig;
    int endeOrig;
    int startNeu;
    int endeNeu;
    bool aufsteigend;
    bool anpassen = false;
    bool spiegeln = false;
    std::string ergebnis;   // "START;DIR" after OK with a changed kilometrage, else empty
    // The start typed, or the end it gives, lies outside what a station can hold: startNeu and
    // endeNeu keep their last values, the new end shows nothing and OK is refused.
    bool ausserhalb = false;
    // The message of a start out of range, with the starts that fit (Windows-1252).
    std::string AusserhalbMeldung() const;

    // What the controls show.
    std::string textStartOrig;   // 1141
    std::string textEndeOrig;    // 1142
    std::string textStartAngepasst;   // 1143
    std::string textEndeAngepasst;    // 1144
    Hintergrund hintergrund = Hintergrund::Schaltflaeche;   // of 1143 and 1144
    std::string spaltentitel;    // 1148
    std::string textStartNeu;    // 1145
    std::string textEndeNeu;     // 1040
    bool eingabeAktiv = false;   // 1145, 1040, 1138, 1146 and 1147 enabled

private:
    // Takes the start typed (dm, not yet truncated to a station) when it and its end fit.
    void StartPruefen();
    void Take(const Haekchen& h);
    void Enable();
    void NewEnd();
    void Display();

    double startEingabe_;   // the start typed, in dm
};
