/*
 * Renders the jobs of a batch in worker processes by starting the program again for each job, and
 * holds what both pool forms share: the table of running pids and RenderBatchJob, the work itself.
 * ProcessWorkerPool::Start launches the child and sends it an encoded job on stdin; in the child,
 * RunAsBatchWorker decodes that job and hands it to RenderBatchJob. Page marks and messages come
 * back through pipes, which Wait empties until the process has ended. MakeBatchWorkerPool chooses
 * between this form and the forked one.
 */
#include "tools/BatchWorkerPool.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/qt/QtSetup.h"
#include "tools/CliGuiApp.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"
#include "tools/RenderCommand.h"

namespace cli {

std::unique_ptr<BatchWorkerPool> MakeForkWorkerPool(int argc, char** argv, const CliOptions& options,
                                                    const std::vector<std::string>& alle);   // POSIX

// The workers running, for the signal handler: fixed slots, written only outside it.
namespace pids {
constexpr int kSlots = 1024;
// 0 marks a free slot. A sig_atomic_t is written in one piece, so a handler that interrupts Track
// finds either a pid or 0, not half of each.
volatile std::sig_atomic_t slot[kSlots];

void Track(long long pid, bool running)
{
    // Takes the first match and stops: with slots 410, 0, 412, tracking 500 fills the second, and
    // untracking 412 puts the third back to 0 for a later worker.
    for (int i = 0; i < kSlots; ++i)
        if (running ? slot[i] == 0 : slot[i] == pid) {
            slot[i] = running ? static_cast<std::sig_atomic_t>(pid) : 0;
            return;
        }
}
}  // namespace pids

void TrackBatchWorker(long long pid, bool running)
{
    pids::Track(pid, running);
}

void StopBatchWorkers()
{
#ifndef _WIN32
    // The test for > 0 matters: kill() with pid 0 would signal the whole process group, this
    // program included.
    for (int i = 0; i < pids::kSlots; ++i)
        if (pids::slot[i] > 0) ::kill(static_cast<pid_t>(pids::slot[i]), SIGTERM);
#endif
    // On Windows an interrupt reaches every program of the console; each worker cleans up.
}

int RenderBatchJob(int argc, char** argv, const CliOptions& base, const BatchAuftrag& auftrag,
                   const std::vector<std::string>& alle, const std::function<void()>& seite)
{
    // Declared before the session, so that it exists while the document is opened and drawn and is
    // destroyed after it.
    CliGuiApp app(argc, argv);
    CliOptions o = base;
    o.file = auftrag.input;
    // The list shrinks to this one file as well: with all the inputs left in it, Batch() would
    // still take the options for a batch.
    o.files = {auftrag.input};
    o.quiet = true;
    CliSession session(o);
    if (int rc = session.Open(); rc != 0) return rc;
    int rc = 0;
    for (const BatchAusgabe& a : auftrag.ausgaben) {
        RenderAuftrag r;
        r.kind = a.kind;
        r.out = a.path;
        r.schutz = alle;
        r.seite = [&seite](int, int) { seite(); };
        std::vector<std::string> files;
        // A failed output does not end the loop; the remaining ones are still tried, and any
        // failure makes the status 1.
        if (RenderDocument(session, r, files) != 0) rc = 1;
    }
    return rc;
}

namespace {

// ---- The program started again per file ------------------------------------------------
//
// The worker gets the batch's own arguments (so the options are the same) and, in the
// environment, kWorkerVariable; its job comes on stdin as length-prefixed fields. It reports
// each page begun as one byte on stdout and its messages on stderr.

const char* const kWorkerVariable = "NIVORA_BATCH_WORKER";
const std::string kJobTag = "nivora-batch-job-1";

// Writes the length in bytes, a colon, then the bytes: "report" becomes "6:report". Nothing needs
// escaping, so paths may hold colons or line breaks.
void Put(std::string& out, const std::string& field)
{
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Reads the field at pos and moves pos past it; on false, pos is unchanged. From "6:report" at 0
// the colon is at 1, n is 6 and pos ends at 8.
bool Take(const std::string& in, size_t& pos, std::string& field)
{
    const size_t colon = in.find(':', pos);
    if (colon == std::string::npos || colon == pos || colon - pos > 12) return false;
    size_t n = 0;
    for (size_t i = pos; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') return false;
        n = n * 10 + static_cast<size_t>(in[i] - '0');
    }
    // Compared with the bytes left after the colon rather than by adding to n, so a huge length
    // cannot wrap around and pass.
    if (n > in.size() - colon - 1) return false;
    field = in.substr(colon + 1, n);
    pos = colon + 1 + n;
    return true;
}

// Field order: tag, input, number of outputs, kind and path of each, number of inputs, each input.
// DecodeJob reads the same order, so a change here needs one there, and a new tag.
std::string EncodeJob(const BatchAuftrag& a, const std::vector<std::string>& alle)
{
    std::string job;
    Put(job, kJobTag);
    Put(job, a.input);
    Put(job, std::to_string(a.ausgaben.size()));
    for (const BatchAusgabe& o : a.ausgaben) {
        Put(job, o.kind);
        Put(job, o.path);
    }
    Put(job, std::to_string(alle.size()));
    for (const std::string& s : alle) Put(job, s);
    return job;
}

bool Count(const std::string& in, size_t& pos, size_t& n)
{
    std::string f;
    // At most 9 digits, so the value stays below 1,000,000,000 and fits a 32-bit size_t.
    if (!Take(in, pos, f) || f.empty() || f.size() > 9) return false;
    n = 0;
    for (char c : f) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

bool DecodeJob(const std::string& in, BatchAuftrag& a, std::vector<std::string>& alle)
{
    size_t pos = 0, n = 0;
    std::string tag;
    if (!Take(in, pos, tag) || tag != kJobTag || !Take(in, pos, a.input) || !Count(in, pos, n)) return false;
    for (size_t i = 0; i < n; ++i) {
        BatchAusgabe o;
        if (!Take(in, pos, o.kind) || !Take(in, pos, o.path)) return false;
        a.ausgaben.push_back(o);
    }
    if (!Count(in, pos, n)) return false;
    for (size_t i = 0; i < n; ++i) {
        std::string s;
        if (!Take(in, pos, s)) return false;
        alle.push_back(s);
    }
    // Bytes left over mean that the two sides disagree on the layout, so the job is refused
    // although each field could be read.
    return pos == in.size();
}

class ProcessWorkerPool : public BatchWorkerPool {
public:
    ProcessWorkerPool(int argc, char** argv, const std::vector<std::string>& alle) : argc_(argc), alle_(alle)
    {
        // QProcess needs an application object; a plain one, the workers draw.
        if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc_, argv);
        // Path and arguments are asked of the application object, hence after its creation. The
        // first argument is the program's name, which QProcess::start adds itself.
        programm_ = QCoreApplication::applicationFilePath();
        argumente_ = QCoreApplication::arguments();
        if (!argumente_.isEmpty()) argumente_.removeFirst();
    }

    ~ProcessWorkerPool() override
    {
        for (auto& [i, w] : laufend_) {
            w.process->kill();
            w.process->waitForFinished(5000);
        }
    }

    bool Start(size_t i, const BatchAuftrag& auftrag, std::string& error) override
    {
        Worker w;
        w.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWorkerVariable), QStringLiteral("1"));
        w.process->setProcessEnvironment(env);
        w.process->start(programm_, argumente_);
        // On failure the worker is neither tracked nor in laufend_, so Wait will not report it;
        // the caller learns of it from error alone.
        if (!w.process->waitForStarted(30000)) {
            error = w.process->errorString().toStdString();
            return false;
        }
        const std::string job = EncodeJob(auftrag, alle_);
        w.process->write(job.data(), static_cast<qint64>(job.size()));
        // The worker reads its job up to the end of stdin; without this it would wait for more and
        // not begin.
        w.process->closeWriteChannel();
        w.pid = static_cast<long long>(w.process->processId());
        TrackBatchWorker(w.pid, true);
        laufend_.emplace(i, std::move(w));
        return true;
    }

    std::vector<BatchEnde> Wait(int ms, const std::function<void(size_t)>& seite) override
    {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, ms);
        std::vector<BatchEnde> enden;
        for (auto it = laufend_.begin(); it != laufend_.end();) {
            Worker& w = it->second;
            // The state is read before the pipes are emptied. The other way round, output arriving
            // between the two steps would be lost when the worker is erased below.
            const bool fertig = w.process->state() == QProcess::NotRunning;
            if (fertig) w.process->waitForFinished(0);
            const QByteArray seiten = w.process->readAllStandardOutput();
            // The number of bytes counts, not their value: three bytes in one read are three pages
            // begun.
            for (qsizetype k = 0; k < seiten.size(); ++k) seite(it->first);
            w.err += w.process->readAllStandardError().toStdString();
            if (!fertig) {
                ++it;
                continue;
            }
            BatchEnde e;
            e.auftrag = it->first;
            e.pid = w.pid;
            e.err = std::move(w.err);
            // After a crash exitCode() is no status of the program's, so status keeps its -1 and
            // grund tells how it ended.
            if (w.process->exitStatus() == QProcess::NormalExit && w.process->error() != QProcess::FailedToStart) {
                e.status = w.process->exitCode();
            } else {
#ifdef _WIN32
                e.grund = "the worker ended abnormally (code " + std::to_string(static_cast<unsigned>(w.process->exitCode())) + ")";
#else
                e.grund = "ended by signal " + std::to_string(w.process->exitCode());
#endif
            }
            TrackBatchWorker(w.pid, false);
            enden.push_back(std::move(e));
            it = laufend_.erase(it);
        }
        return enden;
    }

private:
    struct Worker {
        std::unique_ptr<QProcess> process;
        long long pid = 0;
        std::string err;
    };
    // A member because QCoreApplication keeps a reference to argc, which must live as long as
    // app_. app_ in turn stands before laufend_, so the QProcess objects are destroyed first.
    int argc_;
    std::unique_ptr<QCoreApplication> app_;
    QString programm_;
    QStringList argumente_;
    std::vector<std::string> alle_;
    std::map<size_t, Worker> laufend_;
};

}  // namespace

// True means the process was a worker and is done, even when its job was unreadable; then rc is 2.
bool RunAsBatchWorker(int argc, char** argv, const CliOptions& options, int& rc)
{
    if (qEnvironmentVariableIsEmpty(kWorkerVariable)) return false;
    qunsetenv(kWorkerVariable);   // not for what this worker may start
#ifdef _WIN32
    // In text mode Windows would turn CR LF into LF on reading, and the length prefixes would no
    // longer fit the bytes.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string job;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, stdin)) > 0;) {
        job.append(buf, n);
        // Stops reading past 64 MiB (67,108,864 bytes). A job cut short there fails in DecodeJob,
        // as a field or a count is then missing.
        if (job.size() > (64u << 20)) break;
    }
    BatchAuftrag auftrag;
    std::vector<std::string> alle;
    if (!DecodeJob(job, auftrag, alle)) {
        PrintError("the batch worker got no job it can read");
        rc = 2;
        return true;
    }
    // Flushed page by page, as stdout to a pipe is buffered and the parent would otherwise hear of
    // the pages only at the end.
    rc = RenderBatchJob(argc, argv, options, auftrag, alle, [] {
        std::fputc('p', stdout);
        std::fflush(stdout);
    });
    return true;
}

std::unique_ptr<BatchWorkerPool> MakeBatchWorkerPool(int argc, char** argv, const CliOptions& options,
                                                     const std::vector<std::string>& alle)
{
#ifndef _WIN32
    if (qEnvironmentVariable("NIVORA_BATCH_WORKERS") != QLatin1String("process"))
        return MakeForkWorkerPool(argc, argv, options, alle);
#endif
    (void)options;
    // The options are not passed on: the restarted program gets the same command line and reads
    // them from there.
    return std::make_unique<ProcessWorkerPool>(argc, argv, alle);
}

}  // namespace cli
