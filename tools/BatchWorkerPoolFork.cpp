// The batch's workers as forked children (POSIX): the parent has no Qt of its own, so each
// child starts from a clean process image of the batch and builds its own application object.
#ifndef _WIN32

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/BatchWorkerPool.h"
#include "tools/CliSession.h"

namespace cli {

// Defined in BatchWorkerPool.cpp and declared here by hand, as the header does not offer it; the
// two signatures must stay the same.
void TrackBatchWorker(long long pid, bool running);

namespace {

// Each worker has two pipes to the parent, one for its stderr and one for a byte per page begun.
// Start forks and keeps the read ends; Wait reads them and takes end of file on both as the sign
// to collect the exit status.
class ForkWorkerPool : public BatchWorkerPool {
public:
    ForkWorkerPool(int argc, char** argv, const CliOptions& options, const std::vector<std::string>& alle)
        : argc_(argc), argv_(argv), options_(options), alle_(alle)
    {
    }

    bool Start(size_t i, const BatchAuftrag& auftrag, std::string& error) override
    {
        int err[2], status[2];
        if (::pipe2(err, O_CLOEXEC) != 0) return Failed(error);
        if (::pipe2(status, O_CLOEXEC) != 0) {
            Failed(error);
            ::close(err[0]);
            ::close(err[1]);
            return false;
        }
        // Text still buffered at the fork would exist in both processes and be written twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            Failed(error);
            for (int fd : {err[0], err[1], status[0], status[1]}) ::close(fd);
            return false;
        }
        if (pid == 0) {
            ::close(err[0]);
            ::close(status[0]);
            ::dup2(err[1], 2);
            // stdin and stdout lead nowhere in the child, so it can neither eat the batch's input
            // nor mix into its output.
            const int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
            }
            const int fd = status[1];
            const int rc = RenderBatchJob(argc_, argv_, options_, auftrag, alle_, [fd] {
                const char p = 'p';
                (void)!::write(fd, &p, 1);
            });
            // _Exit runs no exit handlers or static destructors, which belong to the parent's
            // copied state, and need not flush either, hence the explicit flush before it.
            std::fflush(nullptr);
            std::_Exit(rc);
        }
        ::close(err[1]);
        ::close(status[1]);
        // The parent's write ends are closed by now. If it kept them, or a later child inherited
        // them, the pipes would not reach end of file and Wait would not see this worker end.
        TrackBatchWorker(pid, true);
        Worker& w = laufend_[i];
        w.pid = pid;
        w.errFd = err[0];
        w.statusFd = status[0];
        return true;
    }

    std::vector<BatchEnde> Wait(int ms, const std::function<void(size_t)>& seite) override
    {
        std::vector<pollfd> fds;
        // Runs parallel to fds: wem[k] is the job whose pipe is fds[k].
        std::vector<size_t> wem;
        for (const auto& [i, w] : laufend_)
            for (int fd : {w.errFd, w.statusFd}) {
                if (fd < 0) continue;
                fds.push_back({fd, POLLIN, 0});
                wem.push_back(i);
            }
        // A signal may interrupt poll; that is no failure, just a round without news. After any
        // other error no descriptor is looked at.
        if (!fds.empty() && ::poll(fds.data(), fds.size(), ms) < 0 && errno != EINTR) fds.clear();
        for (size_t k = 0; k < fds.size(); ++k) {
            // POLLHUP counts too: a pipe closed at the far end may report it without POLLIN, and
            // the read that returns 0 is what closes it here.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = laufend_[wem[k]];
            char buf[4096];
            // One read per pipe and round. Anything beyond 4096 bytes stays in the pipe and makes
            // the next poll return at once.
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                if (fds[k].fd == w.statusFd)
                    for (ssize_t p = 0; p < n; ++p) seite(wem[k]);
                else
                    w.err.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(fds[k].fd);
            (fds[k].fd == w.statusFd ? w.statusFd : w.errFd) = -1;
        }
        // A worker whose pipes are both closed has ended.
        std::vector<BatchEnde> enden;
        for (auto it = laufend_.begin(); it != laufend_.end();) {
            Worker& w = it->second;
            if (w.errFd >= 0 || w.statusFd >= 0) {
                ++it;
                continue;
            }
            int st = 0;
            // Collects the exit status, without which the child would remain as a zombie; repeated
            // when a signal interrupts it.
            while (::waitpid(w.pid, &st, 0) < 0 && errno == EINTR) {}
            TrackBatchWorker(w.pid, false);
            BatchEnde e;
            e.auftrag = it->first;
            e.pid = w.pid;
            e.err = std::move(w.err);
            if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
            else if (WIFSIGNALED(st)) e.grund = "ended by signal " + std::to_string(WTERMSIG(st));
            else e.grund = "ended abnormally";
            enden.push_back(std::move(e));
            it = laufend_.erase(it);
        }
        return enden;
    }

private:
    struct Worker {
        pid_t pid = -1;
        int errFd = -1;
        int statusFd = -1;
        std::string err;
    };
    // Call it before anything else that may change errno, such as close(). It returns false so
    // that Start can return its result directly.
    static bool Failed(std::string& error)
    {
        error = std::strerror(errno);
        return false;
    }

    int argc_;
    char** argv_;
    // A reference, unlike the copied alle_: the caller's options must outlive the pool.
    const CliOptions& options_;
    std::vector<std::string> alle_;
    std::map<size_t, Worker> laufend_;
};

}  // namespace

std::unique_ptr<BatchWorkerPool> MakeForkWorkerPool(int argc, char** argv, const CliOptions& options,
                                                    const std::vector<std::string>& alle)
{
    return std::make_unique<ForkWorkerPool>(argc, argv, options, alle);
}

}  // namespace cli

#endif
