#pragma once
// What the commands share: their options, the answers to the first-load question,
// the application context and the opened document.

#include <memory>
#include <string>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/IniSettings.h"
#include "print/DruckAuftrag.h"
#include "tools/CliPrompts.h"

namespace cli {

struct CliOptions {
    std::string file;
    bool summary = false;
    bool kilometrage = false;
    std::string kmStart;   // metres, as typed
    bool kmAufsteigend = true;
    bool mirror = false;
    std::string settings;
    std::string lang = "lang.txt";
    std::string date;       // DD.MM.YYYY
    int strips = 0;         // 0: the settings' choice
    bool grid2m = false;
    bool printable = false;
    int printableRect[4] = {0, 0, 0, 0};   // left, top, right, bottom
    std::string kind;       // diagram, evaluation or report; several files: empty for both
    std::string out;
    std::vector<std::string> files;   // render: every FILE as given ("-": paths on stdin)
    int maxPages = CDruckAuftrag::kSeitenGrenze;   // render refuses a printout of more pages
    int jobs = 0;           // several files: workers at once (0: one per core)
    bool quiet = false;
    bool log = false;
    bool pages = false;
    int pageFrom = 1;
    int pageTo = 1;
    std::string what;       // export: exceedances, sections or points
    std::string decimal = "comma";
};

// Several files (or "-"): render writes into the folder --out names.
bool Batch(const CliOptions& options);

// Answers the first-load question from --kilometrage and --mirror, as a user would tick and
// type in the dialog before pressing OK.
class CliOpenPrompts : public CliPrompts {
public:
    explicit CliOpenPrompts(const CliOptions& options) : options_(options) {}
    void FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis) override;
    // The message of a --kilometrage start the dialog refused (outside what a station holds).
    std::string abgelehnt;

private:
    const CliOptions& options_;
};

struct CliSession {
    explicit CliSession(const CliOptions& o) : options(o), prompts(options) {}
    CliOptions options;
    CliOpenPrompts prompts;
    platform::IniSettings settings;
    AnwendungsKontext kontext;
    std::unique_ptr<CNivoraDoc> doc;
    // The main run's lines are kept only for what writes them: inspect without --summary.
    bool zeilenBehalten = false;

    // Loads settings and translation table and runs the open flow. Returns the exit status:
    // 0 opened; 1 refused or unreadable (the message is on stderr).
    int Open();
};


}  // namespace cli
