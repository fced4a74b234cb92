#pragma once
// One opened measurement together with its processing state: the main run, up to four
// comparison runs, the diagram's text lists and the evaluation model.

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "document/Fifo.h"
#include "document/TextDaten.h"
#include "state/Vorgaben.h"
#include "evaluation/AuswertungsDruck.h"
#include "evaluation/Ueberschreitung.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/Switches.h"
#include "platform/FilesRead.h"
#include "platform/Prompts.h"
#include "platform/ReadOnlyFile.h"

class CVorabLesen;

class CNivoraDoc {
public:
    // defaults: the application's settings for new runs; prompts: where messages, the wait
    // indication and the first-load question go (may be null: silent, OK without changes).
    explicit CNivoraDoc(const VORGABEN& defaults = VORGABEN(), platform::Prompts* prompts = nullptr,
                        const ProgrammSchalter& schalter = kProgrammSchalter);
    CNivoraDoc(const CNivoraDoc&) = delete;
    CNivoraDoc& operator=(const CNivoraDoc&) = delete;

    // The framework's open step: opens the file for reading, DeleteContents, Serialize.
    // False when the file cannot be opened or no reader accepts it.
    bool OnOpenDocument(const std::string& path);
    // Loading: the open flow. False when the run cannot be read.
    bool Serialize(std::istream& archive, const std::string& path);
    void DeleteContents();
    void ApplySectionList(const std::string& text);

    // An option of the open: keep the main run's lines, for the file viewer and the full
    // inspect output. Off, the run only counts them (CMessFahrtDaten::zeilenBehalten).
    // Comparison runs never keep theirs: nothing shows them.
    bool zeilenBehalten = true;

    // The main run read ahead while the program started (CVorabLesen); OnOpenDocument takes
    // it when it is of the file opened, else reads as always. Not owned; may be null.
    CVorabLesen* vorab = nullptr;
    // Whether the last open took the run read ahead instead of reading the file.
    bool vorabGenommen = false;

    // Why the last OnOpenDocument failed, for the framework's message.
    enum class OpenError { None, CannotOpen, InvalidFormat };
    OpenError letzterFehler = OpenError::None;
    // For CannotOpen: why, in the system's words ("no such file", "is a directory", ...).
    std::string letzterFehlerGrund;

    CMessFahrtDaten messfahrt;
    CMessFahrtDaten vergleichsfahrten[4];
    CBearbeitungsstand bearbeitungsstand;
    CFifo klickStationen;
    UeberschreitungsVerwaltung ueberschreitungen;
    std::vector<std::unique_ptr<BEREICHSTEXTDATEN>> bereichstexte;
    std::vector<BEREICH_OHNE_ERKENNUNG_DATEN> bereicheOhneErkennung;
    std::vector<std::unique_ptr<TEXTDATEN>> sterntexte;
    std::vector<std::unique_ptr<TEXTDATEN>> freieTexte;
    AuswertungsDruck auswertungsDruck;
    std::string dokumentName;
    std::string dokumentPfad;
    // Every file the open flow read or looked for: measurement, processing state, remark file,
    // comparison runs; whoever loaded settings and translation table adds those. No writer
    // replaces one of them.
    platform::FilesRead geleseneDateien;

    platform::Prompts* Prompts() const { return prompts_; }

private:
    void LoadComparisonRuns(const std::string& messpfad);
    void LoadStarTexts();
    void LoadFreeTexts();
    void LoadRangeTexts();
    void LoadExcludedRanges();
    void Message(platform::MessageKind kind, const std::string& text);

    VORGABEN vorgaben_;
    // The file OnOpenDocument opened, for Serialize's take of the read-ahead run.
    platform::FileIdentity geoeffnet_;
    platform::Prompts* prompts_;
    ProgrammSchalter schalter_;
};
