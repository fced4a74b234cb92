#pragma once
// The worker processes of a batch render. Each worker renders the outputs of one file with a
// document of its own, so that a file that fails, or crashes its worker, costs that file only.
// Two forms behind one interface: forked children (POSIX; the parent needs no Qt of its own)
// and the program started again per file, which is how it runs where there is no fork
// (Windows). The batch (BatchCommand.cpp) is the only caller; it starts workers, waits for
// news and reads how each ended.
//
// NIVORA_BATCH_WORKERS=process picks the second form on POSIX too, so that both are tested.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cli {

struct CliOptions;

struct BatchAusgabe {
    std::string kind;   // diagram, evaluation or report
    std::string path;   // UTF-8
};

struct BatchAuftrag {
    std::string input;
    std::vector<BatchAusgabe> ausgaben;
};

// How a worker ended.
struct BatchEnde {
    size_t auftrag = 0;     // the number given to Start
    long long pid = 0;      // the worker's process id, for the files it may have left
    int status = -1;        // its exit status; -1 when it did not end by itself
    std::string grund;      // status -1: how it ended ("ended by signal 9")
    std::string err;        // what it printed on stderr
};

class BatchWorkerPool {
public:
    virtual ~BatchWorkerPool() = default;
    // Starts a worker for the job numbered i; false with the system's reason.
    virtual bool Start(size_t i, const BatchAuftrag& auftrag, std::string& error) = 0;
    // Waits at most ms for news. seite is called once for each page a worker has begun; the
    // workers that ended since the last call are returned.
    virtual std::vector<BatchEnde> Wait(int ms, const std::function<void(size_t)>& seite) = 0;
};

// argc/argv: the program's own; alle: every input of the batch (no output may replace one).
std::unique_ptr<BatchWorkerPool> MakeBatchWorkerPool(int argc, char** argv, const CliOptions& options,
                                                     const std::vector<std::string>& alle);

// In a program started by the process form: true, and runs the job it is given on stdin;
// rc is the exit status. False in every other process.
bool RunAsBatchWorker(int argc, char** argv, const CliOptions& options, int& rc);

// The worker's work: opens the file once and writes each output; seite is called as each page
// begins. Returns the exit status (0, or 1 with the reasons on stderr).
int RenderBatchJob(int argc, char** argv, const CliOptions& options, const BatchAuftrag& auftrag,
                   const std::vector<std::string>& alle, const std::function<void()>& seite);

// Stops every worker that runs (from a signal handler: no allocation).
void StopBatchWorkers();

}  // namespace cli
