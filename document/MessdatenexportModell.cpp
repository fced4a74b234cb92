/*
 * Exports the measured values of the document's main run as text, to a file or to the clipboard.
 * Both ways check the separator first, build the text from the current choices, report the result
 * in a message and then store the choices. Laden and Speichern move those choices between the
 * members and the settings, and do nothing without a settings store.
 */
#include "document/MessdatenexportModell.h"


#include "document/NivoraDoc.h"
#include "base/Util.h"
#include "platform/Clipboard.h"
#include "base/FilePath.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "base/Text.h"
#include "platform/WriteReplacing.h"
#include "resources/ExportTexte.h"


CMessdatenexportModell::CMessdatenexportModell(const CNivoraDoc& doc, platform::Prompts& prompts,
                                               platform::SettingsStore* settings)
    : doc_(doc), prompts_(prompts), settings_(settings)
{
}

void CMessdatenexportModell::Laden()
{
    if (!settings_) return;
    const int dezimal = settings_->GetInt(kAbschnitt, "radioDezimalzeichen", kDezimalKomma);
    // Any stored value other than the one for the point counts as comma.
    radioDezimalzeichen = dezimal == kDezimalPunkt ? kDezimalPunkt : kDezimalKomma;
    const int trenner = settings_->GetInt(kAbschnitt, "radioSeperator", kTrennerTab);
    radioSeperator = trenner >= kTrennerTab && trenner <= kTrennerEigenes ? trenner : kTrennerTab;
    SeperatorString = settings_->GetText(kAbschnitt, "SeperatorString", "#");
}

void CMessdatenexportModell::Speichern() const
{
    if (!settings_) return;
    settings_->SetInt(kAbschnitt, "radioDezimalzeichen", radioDezimalzeichen);
    settings_->SetInt(kAbschnitt, "radioSeperator", radioSeperator);
    settings_->SetText(kAbschnitt, "SeperatorString", SeperatorString);
}

std::string CMessdatenexportModell::Trennzeichen() const
{
    switch (radioSeperator) {
    case kTrennerTab: return "\t";
    case kTrennerSemikolon: return ";";
    case kTrennerKomma: return ",";
    // Trimming can leave nothing: a separator of blanks alone becomes empty, which TrennerPruefen
    // refuses.
    default: return Trim(SeperatorString);
    }
}

bool CMessdatenexportModell::TrennerPruefen()
{
    const std::string trenner = Trennzeichen();
    if (trenner.empty()) {
        prompts_.Message(platform::MessageKind::Error, exporttexte::kLeererTrenner);
        return false;
    }
    // With the same character for both, a value such as 1,5 could not be told from two values. The
    // comparison uses the resulting text, so a comma typed as the user's own separator is caught
    // as well.
    if ((radioDezimalzeichen == kDezimalKomma && trenner == ",") ||
        (radioDezimalzeichen == kDezimalPunkt && trenner == ".")) {
        prompts_.Message(platform::MessageKind::Error, exporttexte::kGleicheZeichen);
        return false;
    }
    return true;
}

std::string CMessdatenexportModell::Text() const
{
    return doc_.messfahrt.ExportText(radioDezimalzeichen == kDezimalKomma, Trennzeichen());
}

std::string CMessdatenexportModell::VorgeschlagenerName(const std::string& messpfad)
{
    const std::size_t trenner = messpfad.find_last_of("/\\");
    // Both kinds of slash end the folder part; a path without one is already the name.
    std::string name = trenner == std::string::npos ? messpfad : messpfad.substr(trenner + 1);
    if (name.size() >= 4) {
        std::string endung = name.substr(name.size() - 4);
        // Lowers only A to Z, and only in the copy used for comparing. "Fahrt.PBS" gives
        // "Fahrt.exp", while "Fahrt.txt" is proposed unchanged.
        for (char& c : endung) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (endung == ".pbs") name = name.substr(0, name.size() - 4) + ".exp";
    }
    return name;
}

bool CMessdatenexportModell::IstEingabe(const std::string& pfad) const
{
    // Nothing is ever written over a file this measurement was read from.
    return doc_.geleseneDateien.Contains(pfad);
}

CMessdatenexportModell::Ergebnis
CMessdatenexportModell::InDateiSpeichern(const std::function<std::string(const std::string&)>& dateiWaehlen)
{
    if (!TrennerPruefen()) return Ergebnis::Abgelehnt;
    // A missing callback counts as a cancelled dialog.
    const std::string pfad = dateiWaehlen ? dateiWaehlen(VorgeschlagenerName(doc_.dokumentPfad)) : std::string();
    if (pfad.empty()) return Ergebnis::Abgebrochen;
    Ergebnis ergebnis = Ergebnis::Erledigt;
    std::string fehler, grund;
    // Has to come before WriteReplacing, which would otherwise replace one of the measurement's
    // own files.
    if (IstEingabe(pfad)) {
        // The path is UTF-8 but the message texts are Windows-1252, hence the conversion.
        prompts_.Message(platform::MessageKind::Error, Sprintf(exporttexte::kEingabedatei, platform::ToCp1252(pfad).c_str()));
        ergebnis = Ergebnis::Fehler;
    } else if (!platform::WriteReplacing(pfad, Text(), fehler, &grund)) {
        prompts_.Message(platform::MessageKind::Error,
                         Sprintf(exporttexte::kNichtGeschrieben, platform::ToCp1252(pfad).c_str(),
                                 platform::ToCp1252(grund).c_str()));
        ergebnis = Ergebnis::Fehler;
    } else {
        prompts_.Message(platform::MessageKind::Information, exporttexte::kGespeichert);
    }
    // Also reached after a failed write, so the choices are kept then too. A refused separator or
    // a cancelled dialog has returned earlier and leaves the settings as they were.
    Speichern();
    return ergebnis;
}

CMessdatenexportModell::Ergebnis CMessdatenexportModell::InZwischenablage(platform::Clipboard& zwischenablage)
{
    if (!TrennerPruefen()) return Ergebnis::Abgelehnt;
    const bool ok = zwischenablage.SetText(Text());
    prompts_.Message(ok ? platform::MessageKind::Information : platform::MessageKind::Error,
                     ok ? exporttexte::kInZwischenablageErledigt : exporttexte::kZwischenablageFehlt);
    Speichern();
    return ok ? Ergebnis::Erledigt : Ergebnis::Fehler;
}
