/*
 * Renders a list of files by giving each one to a worker process and gathering what the workers
 * report. RunBatch first lets a process that was itself started as a worker do its job and leave;
 * otherwise it collects the inputs, fixes their output paths and keeps a limited number of workers
 * busy until each file is accounted for. The position of a file in the input list is its key:
 * names, results and jobs are parallel vectors, and the pool hands that index back with pages and
 * endings. Failures are kept per file and listed at the end in input order.
 */
#include "tools/BatchCommand.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

#include "base/FilePath.h"
#include "platform/qt/PageOutput.h"
#include "tools/BatchWorkerPool.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"

namespace cli {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stopped batch stops its workers too, and each removes its unfinished files.
extern "C" void StopWorkers(int sig)
{
    StopBatchWorkers();
    platform::qt::PageOutput::RemoveTemporaryFiles();
    // With the default action restored, raising the signal again ends the process as if it had not
    // been caught. Merely returning would let the batch run on.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The longest path the system takes, in bytes of the program's (UTF-8) form.
#ifdef _WIN32
constexpr size_t kLaengsterPfad = 32767 * 3;   // UTF-16 units, each up to three bytes here
#elif defined(PATH_MAX)
// PATH_MAX counts the closing NUL, which is no part of the string's size.
constexpr size_t kLaengsterPfad = PATH_MAX - 1;
#else
// Some limit is needed even where the system names none, as it is what ends a line that never
// stops.
constexpr size_t kLaengsterPfad = 4095;
#endif

struct Ausgabe {
    std::string kind;
    std::string path;
};

// State of one input over the whole batch. A file whose worker never starts keeps status -1 and so
// counts as failed.
struct Datei {
    std::string input;
    std::vector<Ausgabe> ausgaben;
    std::string err;   // what the worker printed on stderr
    int seiten = 0;
    int status = -1;   // exit status; -1 not run or killed
    std::string grund;
};

// Folds A to Z only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// "-" stands for the paths on stdin, one per line; blank lines are skipped. A line longer
// than any path the system takes, or holding a NUL byte, is no file name: reading stops there
// (so that endless input ends too) and the line is named in fehler.
bool Inputs(const std::vector<std::string>& files, std::vector<std::string>& inputs, std::string& fehler)
{
    bool stdinGelesen = false;
    for (const std::string& f : files) {
        if (f != "-") {
            inputs.push_back(f);
            continue;
        }
        // Standard input can be read only once, so a further "-" adds nothing.
        if (stdinGelesen) continue;
        stdinGelesen = true;
        std::string line;
        long long nummer = 0;
        // nummer counts finished lines, so the one being read is nummer + 1. The result is always
        // false, so that callers can return it directly.
        auto refuse = [&](const std::string& warum) {
            fehler = "line " + std::to_string(nummer + 1) + " of standard input " + warum +
                     ": no file name; nothing rendered";
            return false;
        };
        const std::string zuLang = "is longer than " + std::to_string(kLaengsterPfad) + " bytes, the longest path";
        for (;;) {
            const int c = std::getchar();
            // Input that ends without a newline still has text in line here; it goes through the
            // checks below as a last line before the loop ends.
            if (c == EOF && line.empty()) break;
            if (c != EOF && c != '\n') {
                if (c == '\0') return refuse("holds a NUL byte");
                line += static_cast<char>(c);
                // Checked while reading, so that line cannot grow without bound. With a limit of
                // 4095, 4096 bytes are let through here and pass the check below only if the last
                // was a CR.
                if (line.size() > kLaengsterPfad + 1) return refuse(zuLang);   // one more for a CR
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > kLaengsterPfad) return refuse(zuLang);
            ++nummer;
            // Trimming only decides whether the line is blank. The name is kept as read, since
            // file names may begin or end with blanks.
            if (!Trimmed(line).empty()) inputs.push_back(line);
            line.clear();
            if (c == EOF) break;
        }
    }
    return true;
}

// Qt's own notes about its environment ("QStandardPaths: ..."), not about the file.
bool QtDiagnostic(const std::string& line)
{
    if (line.size() < 3 || line[0] != 'Q') return false;
    size_t i = 1;
    while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z'))) ++i;
    // Needs at least one letter after the Q and then a colon and a blank: "QStandardPaths: x"
    // stops at i = 14 and matches, "Q1.dat: x" stops at 1 and does not.
    return i > 1 && line.compare(i, 2, ": ") == 0;
}

// The worker's messages, without the program's prefixes and the "wrote" lines.
std::vector<std::string> Meldungen(const std::string& err)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        std::string line = Trimmed(err.substr(start, end - start));
        start = end + 1;
        // The longer prefixes come first: the bare one matches every such line and would leave
        // "error: " standing in the message.
        for (const char* prefix : {"nivora-cli: error: ", "nivora-cli: warning: ", "nivora-cli: "})
            if (line.rfind(prefix, 0) == 0) {
                line = line.substr(std::strlen(prefix));
                break;
            }
        if (line.empty() || line.rfind("wrote ", 0) == 0 || QtDiagnostic(line)) continue;
        lines.push_back(line);
    }
    return lines;
}

// Cores this process may use (an affinity mask counts, as with taskset).
int Kerne()
{
    return std::max(1, QThread::idealThreadCount());
}

// Outputs of different kinds for one input share a stem and differ only by this ending. Any kind
// other than the two tested gets the last one.
const char* Endung(const std::string& kind)
{
    if (kind == "diagram") return "-diagramm.pdf";
    if (kind == "evaluation") return "-auswertung.pdf";
    return "-bericht.pdf";
}

// A single progress line on stderr that is rewritten in place: the carriage return goes back to
// its start and the escape sequence erases the rest. Switched off, it writes nothing, Clear
// included, because shown_ then stays false.
class Fortschritt {
public:
    Fortschritt(bool an, int total) : an_(an), total_(total), start_(Clock::now()) {}
    void Show(int fertig, int seiten, bool jetzt = false)
    {
        if (!an_) return;
        const auto now = Clock::now();
        // At most ten updates a second, unless the caller insists with jetzt.
        if (!jetzt && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        std::fprintf(stderr, "\r\033[K%s: %d/%d files, %d pages, %.1f s", kProgramm, fertig, total_, seiten,
                     std::chrono::duration<double>(now - start_).count());
        std::fflush(stderr);
        shown_ = true;
    }
    // Clears the line, so that a message can take it.
    void Clear()
    {
        if (!shown_) return;
        std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }

private:
    bool an_;
    int total_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point last_{};
};

}  // namespace

// Gives each input a name unique within this batch, ignoring ASCII case because some file systems
// do not tell x from X. The inputs a/x.dat, b/X.dat and x-2.dat become x, X-2 and x-2-2. The
// result has the order and length of inputs, which RunBatch relies on.
std::vector<std::string> OutputNames(const std::vector<std::string>& inputs)
{
    std::vector<std::string> names;
    std::set<std::string> vergeben;
    for (const std::string& input : inputs) {
        fs::path p(input);
        // A path ending in a separator has an empty file name; its parent is the same path without
        // the separator.
        if (p.filename().empty()) p = p.parent_path();
        std::string stem = p.stem().string();
        if (stem.empty() || stem == "." || stem == "..") stem = "datei";
        std::string name = stem;
        // Each try is built from the stem again, so suffixes do not pile up, and made-up names are
        // checked against those given earlier.
        for (int n = 2; vergeben.count(Lower(name)); ++n) name = stem + "-" + std::to_string(n);
        vergeben.insert(Lower(name));
        names.push_back(name);
    }
    return names;
}

// Returns 0 when all files were rendered, 1 when the folder cannot be had or a file failed, and 2
// when the input list is refused or empty. A worker process returns its own status instead.
int RunBatch(int argc, char** argv, const CliOptions& options)
{
    // Comes before everything else, so that a worker neither reads the list from standard input
    // nor starts workers of its own.
    if (int rc = 0; RunAsBatchWorker(argc, argv, options, rc)) return rc;
    std::vector<std::string> inputs;
    std::string eingabeFehler;
    if (!Inputs(options.files, inputs, eingabeFehler)) {
        PrintError(eingabeFehler);
        return 2;
    }
    if (inputs.empty()) {
        PrintError("no FILE given");
        return 2;
    }
    std::error_code ec;
    const fs::path ordner = platform::PathFromUtf8(options.out);
    fs::create_directories(ordner, ec);
    // The error of the call above is ignored on purpose of this test: what counts is that the
    // folder is there now, whether new or old.
    if (!fs::is_directory(ordner, ec)) {
        PrintError(options.out + " is not a folder that can be created");
        return 1;
    }

    std::vector<std::string> kinds;
    if (options.kind.empty()) kinds = {"diagram", "evaluation"};
    else kinds = {options.kind};
    const std::vector<std::string> names = OutputNames(inputs);
    std::vector<Datei> dateien(inputs.size());
    std::vector<BatchAuftrag> auftraege(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        dateien[i].input = inputs[i];
        auftraege[i].input = inputs[i];
        for (const std::string& k : kinds) {
            const std::string pfad = platform::Utf8FromPath(ordner / platform::PathFromUtf8(names[i] + Endung(k)));
            dateien[i].ausgaben.push_back({k, pfad});
            auftraege[i].ausgaben.push_back({k, pfad});
        }
    }

    for (int sig : {SIGINT, SIGTERM
#ifdef SIGHUP
                    , SIGHUP
#endif
         })
        std::signal(sig, StopWorkers);
    // More workers than cores make no file faster and cost each its memory.
    const int kerne = Kerne();
    // Zero or a negative number means one worker per core.
    int jobs = options.jobs > 0 ? options.jobs : kerne;
    if (jobs > kerne) {
        PrintWarning("--jobs " + std::to_string(jobs) + " is capped at " + std::to_string(kerne) +
                     ", the number of cores here");
        jobs = kerne;
    }
    // No more workers than files, and at least one.
    jobs = std::max(1, std::min(jobs, static_cast<int>(dateien.size())));
    // Descriptor 2 is stderr: when it goes to a file or pipe, no escape sequences are written into
    // it.
    Fortschritt fortschritt(!options.quiet && ::isatty(2), static_cast<int>(dateien.size()));
    std::unique_ptr<BatchWorkerPool> pool = MakeBatchWorkerPool(argc, argv, options, inputs);

    // In the loop below naechste equals laufend + fertig after each step, so every file is counted
    // in fertig exactly once and the loop ends.
    size_t naechste = 0;
    int laufend = 0, fertig = 0, seiten = 0;
    while (fertig < static_cast<int>(dateien.size())) {
        while (laufend < jobs && naechste < dateien.size()) {
            const size_t i = naechste++;
            std::string grund;
            if (pool->Start(i, auftraege[i], grund)) {
                ++laufend;
            } else {
                dateien[i].grund = "no worker process: " + grund;
                // A failed start counts as finished at once; otherwise the outer loop would wait
                // for it forever.
                ++fertig;
            }
        }
        // With no worker running, the loop above stops only when the files are used up, so fertig
        // has reached the total and the outer loop ends.
        if (laufend == 0) continue;
        for (BatchEnde& e : pool->Wait(100, [&](size_t i) {
                 ++dateien[i].seiten;
                 ++seiten;
             })) {
            Datei& d = dateien[e.auftrag];
            d.status = e.status;
            d.err = std::move(e.err);
            // A worker that was killed (as by the system when memory runs out) could not remove
            // its unfinished files.
            if (e.status < 0) platform::qt::PageOutput::RemoveTemporaryFilesOf(options.out, e.pid);
            std::vector<std::string> meldungen = Meldungen(d.err);
            // The worker names its file; the list below names it already.
            for (std::string& m : meldungen)
                if (m.rfind(d.input + ": ", 0) == 0) m.erase(0, d.input.size() + 2);
            if (d.status != 0) {
                if (e.status < 0) d.grund = e.grund;
                // The reason for a kill comes first and the worker's messages follow, joined by ";
                // ". The bare exit status is used only when there is neither.
                for (const std::string& m : meldungen) d.grund += (d.grund.empty() ? "" : "; ") + m;
                if (d.grund.empty()) d.grund = "exit status " + std::to_string(d.status);
            } else if (!options.quiet && !meldungen.empty()) {
                // The progress line has no newline, so it must go before a warning is printed; the
                // forced Show below brings it back.
                fortschritt.Clear();
                for (const std::string& m : meldungen) PrintWarning(d.input + ": " + m);
            }
            ++fertig;
            --laufend;
            fortschritt.Show(fertig, seiten, true);
        }
        // Keeps time and page count moving while no file ends.
        fortschritt.Show(fertig, seiten);
    }
    fortschritt.Clear();

    int fehler = 0;
    for (const Datei& d : dateien)
        if (d.status != 0) ++fehler;
    // Quiet drops the summary only when nothing failed.
    if (!options.quiet || fehler)
        PrintNote(std::to_string(dateien.size() - fehler) + " of " + std::to_string(dateien.size()) +
                  " files rendered, " + std::to_string(seiten) + " pages, into " + options.out);
    if (fehler) {
        PrintError(std::to_string(fehler) + (fehler == 1 ? " file" : " files") + " failed:");
        for (const Datei& d : dateien)
            if (d.status != 0) std::fprintf(stderr, "  %s: %s\n", d.input.c_str(), d.grund.c_str());
    }
    return fehler ? 1 : 0;
}

}  // namespace cli
