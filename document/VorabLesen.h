#pragma once
// A measurement read on a thread of its own while the program starts, so that the run of the
// file the command line names is ready when the main window is. The document's open takes it
// only when it opens that path, the same file unchanged since the read began, read the same
// way; then the reader's messages are told as the open would have told them. Any other open
// reads as always.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "measurement/MessFahrtDaten.h"
#include "measurement/Switches.h"
#include "platform/Prompts.h"
#include "platform/ReadOnlyFile.h"

class CVorabLesen {
public:
    // Starts reading path (UTF-8, exactly as the open will name it). Where no thread can be
    // started, nothing is read ahead.
    CVorabLesen(std::string path, const ProgrammSchalter& schalter, bool zeilenBehalten);
    // A read nobody took is stopped at its next piece and waited for.
    ~CVorabLesen();
    CVorabLesen(const CVorabLesen&) = delete;
    CVorabLesen& operator=(const CVorabLesen&) = delete;

    // Waits until the read is over (Nehmen waits by itself).
    void Abwarten();
    // Waits for the read. When it is of path, of the file opened as `datei`, with these
    // switches and the same choice of keeping lines: moves the run into ziel (messages then
    // go to prompts), tells the messages the reading gave, in their order, and returns true.
    // Otherwise ziel is untouched. Either way the read is let go: only the first call can take it.
    bool Nehmen(const std::string& path, const platform::FileIdentity& datei, const ProgrammSchalter& schalter,
                bool zeilenBehalten, platform::Prompts* prompts, CMessFahrtDaten& ziel);

    struct Meldung {
        platform::MessageKind art;
        std::string text;
    };

private:
    // What the reader tells while nobody can be told yet.
    class Aufzeichnung : public platform::Prompts {
    public:
        void Message(platform::MessageKind kind, const std::string& text) override { meldungen.push_back({kind, text}); }
        std::vector<Meldung> meldungen;
    };

    void Lesen();
    void Einlesen();
    void Loslassen();

    std::mutex mutex_;
    std::condition_variable fertigSignal_;
    bool fertig_ = false;

    const std::string pfad_;
    const ProgrammSchalter schalter_;
    const bool zeilenBehalten_;
    Aufzeichnung aufzeichnung_;
    CMessFahrtDaten run_;
    platform::FileIdentity identitaet_;
    bool gelesen_ = false;
    std::atomic<bool> abbrechen_{false};
    std::thread thread_;
};
