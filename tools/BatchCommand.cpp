#include "tools/BatchCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/qt/PageOutput.h"
#include "tools/CliGuiApp.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"
#include "tools/RenderCommand.h"

namespace cli {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The workers running, for the signal handler: a stopped batch stops its workers too, and
// each removes its unfinished files.
constexpr int kMaxWorkers = 1024;
volatile sig_atomic_t workerPids[kMaxWorkers];
pid_t batchPid = 0;

extern "C" void StopWorkers(int sig)
{
    if (::getpid() == batchPid)
        for (int i = 0; i < kMaxWorkers; ++i)
            if (workerPids[i] > 0) ::kill(static_cast<pid_t>(workerPids[i]), SIGTERM);
    platform::qt::PageOutput::RemoveTemporaryFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void Track(pid_t pid, bool running)
{
    for (int i = 0; i < kMaxWorkers; ++i)
        if (running ? workerPids[i] == 0 : workerPids[i] == pid) {
            workerPids[i] = running ? pid : 0;
            return;
        }
}

struct Ausgabe {
    std::string kind;
    std::string path;
};

struct Datei {
    std::string input;
    std::vector<Ausgabe> ausgaben;
    // While its worker runs, and afterwards.
    pid_t pid = -1;
    int errFd = -1;
    int statusFd = -1;
    std::string err;   // what the worker printed on stderr
    int seiten = 0;
    int status = -1;   // exit status; -1 not run or killed
    std::string grund;
};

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

// "-" stands for the paths on stdin, one per line; blank lines are skipped.
std::vector<std::string> Inputs(const std::vector<std::string>& files)
{
    std::vector<std::string> inputs;
    bool stdinGelesen = false;
    for (const std::string& f : files) {
        if (f != "-") {
            inputs.push_back(f);
            continue;
        }
        if (stdinGelesen) continue;
        stdinGelesen = true;
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Trimmed(line).empty()) inputs.push_back(line);
        }
    }
    return inputs;
}

// Qt's own notes about its environment ("QStandardPaths: ..."), not about the file.
bool QtDiagnostic(const std::string& line)
{
    if (line.size() < 3 || line[0] != 'Q') return false;
    size_t i = 1;
    while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z'))) ++i;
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

const char* Endung(const std::string& kind)
{
    if (kind == "diagram") return "-diagramm.pdf";
    if (kind == "evaluation") return "-auswertung.pdf";
    return "-bericht.pdf";
}

// In the worker process: opens the file once and writes each of its outputs. Pages are
// reported as one byte each on statusFd.
int Worker(int argc, char** argv, const CliOptions& base, const Datei& datei, const std::vector<std::string>& alle,
           int statusFd)
{
    CliGuiApp app(argc, argv);
    CliOptions o = base;
    o.file = datei.input;
    o.files = {datei.input};
    o.quiet = true;
    CliSession session(o);
    if (int rc = session.Open(); rc != 0) return rc;
    int rc = 0;
    for (const Ausgabe& a : datei.ausgaben) {
        RenderAuftrag auftrag;
        auftrag.kind = a.kind;
        auftrag.out = a.path;
        auftrag.schutz = alle;
        auftrag.seite = [statusFd](int, int) {
            const char p = 'p';
            (void)!::write(statusFd, &p, 1);
        };
        std::vector<std::string> files;
        if (RenderDocument(session, auftrag, files) != 0) rc = 1;
    }
    return rc;
}

class Fortschritt {
public:
    Fortschritt(bool an, int total) : an_(an), total_(total), start_(Clock::now()) {}
    void Show(int fertig, int seiten, bool jetzt = false)
    {
        if (!an_) return;
        const auto now = Clock::now();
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

bool Start(int argc, char** argv, const CliOptions& options, Datei& d, const std::vector<std::string>& alle)
{
    int err[2], status[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return false;
    if (::pipe2(status, O_CLOEXEC) != 0) {
        ::close(err[0]);
        ::close(err[1]);
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {err[0], err[1], status[0], status[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::close(err[0]);
        ::close(status[0]);
        ::dup2(err[1], 2);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
        }
        const int rc = Worker(argc, argv, options, d, alle, status[1]);
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    ::close(err[1]);
    ::close(status[1]);
    Track(pid, true);
    d.pid = pid;
    d.errFd = err[0];
    d.statusFd = status[0];
    return true;
}

}  // namespace

std::vector<std::string> OutputNames(const std::vector<std::string>& inputs)
{
    std::vector<std::string> names;
    std::set<std::string> vergeben;
    for (const std::string& input : inputs) {
        fs::path p(input);
        if (p.filename().empty()) p = p.parent_path();
        std::string stem = p.stem().string();
        if (stem.empty() || stem == "." || stem == "..") stem = "datei";
        std::string name = stem;
        for (int n = 2; vergeben.count(Lower(name)); ++n) name = stem + "-" + std::to_string(n);
        vergeben.insert(Lower(name));
        names.push_back(name);
    }
    return names;
}

int RunBatch(int argc, char** argv, const CliOptions& options)
{
    const std::vector<std::string> inputs = Inputs(options.files);
    if (inputs.empty()) {
        PrintError("no FILE given");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (!fs::is_directory(options.out, ec)) {
        PrintError(options.out + " is not a folder that can be created");
        return 1;
    }

    std::vector<std::string> kinds;
    if (options.kind.empty()) kinds = {"diagram", "evaluation"};
    else kinds = {options.kind};
    const std::vector<std::string> names = OutputNames(inputs);
    std::vector<Datei> dateien(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        dateien[i].input = inputs[i];
        for (const std::string& k : kinds)
            dateien[i].ausgaben.push_back({k, (fs::path(options.out) / (names[i] + Endung(k))).string()});
    }

    batchPid = ::getpid();
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, StopWorkers);
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    jobs = std::max(1, std::min({jobs, static_cast<int>(dateien.size()), kMaxWorkers}));
    Fortschritt fortschritt(!options.quiet && ::isatty(2), static_cast<int>(dateien.size()));

    size_t naechste = 0;
    int laufend = 0, fertig = 0, seiten = 0;
    std::vector<size_t> aktiv;
    while (fertig < static_cast<int>(dateien.size())) {
        while (laufend < jobs && naechste < dateien.size()) {
            Datei& d = dateien[naechste++];
            if (Start(argc, argv, options, d, inputs)) {
                aktiv.push_back(naechste - 1);
                ++laufend;
            } else {
                d.grund = std::string("no worker process: ") + std::strerror(errno);
                ++fertig;
            }
        }
        std::vector<pollfd> fds;
        std::vector<size_t> wem;
        for (size_t i : aktiv) {
            for (int fd : {dateien[i].errFd, dateien[i].statusFd}) {
                if (fd < 0) continue;
                fds.push_back({fd, POLLIN, 0});
                wem.push_back(i);
            }
        }
        if (!fds.empty() && ::poll(fds.data(), fds.size(), 100) < 0 && errno != EINTR) break;
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Datei& d = dateien[wem[k]];
            char buf[4096];
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                if (fds[k].fd == d.statusFd) {
                    d.seiten += static_cast<int>(n);
                    seiten += static_cast<int>(n);
                } else {
                    d.err.append(buf, static_cast<size_t>(n));
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(fds[k].fd);
            (fds[k].fd == d.statusFd ? d.statusFd : d.errFd) = -1;
        }
        // A worker whose pipes are closed has ended.
        for (auto it = aktiv.begin(); it != aktiv.end();) {
            Datei& d = dateien[*it];
            if (d.errFd >= 0 || d.statusFd >= 0) {
                ++it;
                continue;
            }
            int st = 0;
            while (::waitpid(d.pid, &st, 0) < 0 && errno == EINTR) {}
            Track(d.pid, false);
            if (WIFEXITED(st)) d.status = WEXITSTATUS(st);
            std::vector<std::string> meldungen = Meldungen(d.err);
            // The worker names its file; the list below names it already.
            for (std::string& m : meldungen)
                if (m.rfind(d.input + ": ", 0) == 0) m.erase(0, d.input.size() + 2);
            if (d.status != 0) {
                for (const std::string& m : meldungen) d.grund += (d.grund.empty() ? "" : "; ") + m;
                if (d.grund.empty())
                    d.grund = WIFSIGNALED(st) ? "ended by signal " + std::to_string(WTERMSIG(st))
                                              : "exit status " + std::to_string(d.status);
            } else if (!options.quiet && !meldungen.empty()) {
                fortschritt.Clear();
                for (const std::string& m : meldungen) PrintWarning(d.input + ": " + m);
            }
            ++fertig;
            --laufend;
            it = aktiv.erase(it);
            fortschritt.Show(fertig, seiten, true);
        }
        fortschritt.Show(fertig, seiten);
    }
    fortschritt.Clear();

    int fehler = 0;
    for (const Datei& d : dateien)
        if (d.status != 0) ++fehler;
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
