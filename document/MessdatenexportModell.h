#pragma once
// The measured-value export dialog 168 "Messdatenexport" as a plain model: its values, the
// check of the separator, the proposed file name and what the two export buttons do. The
// window binds 1114/1115 (decimal mark), 1120/1304/1305/1306 (separator), 1121 (the user's
// separator, enabled only for 1306), 1116 "in Datei speichern", 1117 "in Zwischenablage " and
// "Schließen" to it. It reads the document's main run only when a button is pressed.

#include <functional>
#include <string>

class CNivoraDoc;

namespace platform {
class Clipboard;
class Prompts;
class SettingsStore;
}  // namespace platform

class CMessdatenexportModell {
public:
    // Settings section and values.
    static constexpr const char* kAbschnitt = "Export";
    enum Dezimal { kDezimalKomma = 0, kDezimalPunkt = 1 };
    enum Trenner { kTrennerTab = 0, kTrennerSemikolon = 1, kTrennerKomma = 2, kTrennerEigenes = 3 };

    // What a button led to.
    enum class Ergebnis {
        Abgelehnt,     // the separator was refused (the message has been shown)
        Abgebrochen,   // the file dialog was cancelled
        Erledigt,      // written or put on the clipboard (the message has been shown)
        Fehler,        // the file could not be written, or the clipboard opened (the user was told)
    };

    // settings may be null (nothing is read or kept).
    CMessdatenexportModell(const CNivoraDoc& doc, platform::Prompts& prompts, platform::SettingsStore* settings);

    // Opening: the three settings with their defaults; a stored value out of range reads as
    // its default.
    void Laden();
    // Keeps the three values in the settings.
    void Speichern() const;
    // 1121 is enabled exactly while the user's own separator is chosen.
    bool EigenesZeichenAktiv() const { return radioSeperator == kTrennerEigenes; }

    // The separator of the values (TAB, ";", ",", or the user's text trimmed at both ends).
    std::string Trennzeichen() const;
    // Checks the separator against the decimal mark; shows the message and gives false when
    // it is refused.
    bool TrennerPruefen();
    // The export text of the main run with the dialog's values.
    std::string Text() const;

    // The name proposed for the file: the measurement file's name without its folder, a final
    // ".pbs" (any letter case) replaced by ".exp".
    static std::string VorgeschlagenerName(const std::string& messpfad);

    // "in Datei speichern". dateiWaehlen is given the proposed name and returns the chosen
    // path (UTF-8), empty when cancelled. A file that this measurement reads is refused.
    Ergebnis InDateiSpeichern(const std::function<std::string(const std::string& vorschlag)>& dateiWaehlen);
    // "in Zwischenablage ".
    Ergebnis InZwischenablage(platform::Clipboard& zwischenablage);

    int radioDezimalzeichen = kDezimalKomma;
    int radioSeperator = kTrennerTab;
    std::string SeperatorString = "#";

private:
    bool IstEingabe(const std::string& pfad) const;

    const CNivoraDoc& doc_;
    platform::Prompts& prompts_;
    platform::SettingsStore* settings_;
};
