#pragma once
// The one way the programs write an output file, so that what it replaces is never damaged:
//
// - a new or regular file is written under a short temporary name in its folder, synced,
//   closed and renamed over the target; the replaced file's mode (and owner, where the system
//   permits) goes over to the new one. On any failure the target is untouched and the
//   temporary file is gone.
// - an existing device or FIFO is opened and written where it is, never renamed over; "-" and
//   "/dev/stdout" are the program's standard output.
// - a symbolic link stands for its target: the target is replaced, in the target's folder. A
//   link in a folder everyone may write to is followed only when it belongs to the user (or to
//   the folder's owner), so that a link planted by someone else in /tmp cannot redirect a write.
//
// Paths are the file system's bytes (on Linux any bytes but "/" and NUL; on Windows UTF-8).
// Failures give the system's reason in its own words ("Permission denied").

#include <cstddef>
#include <string>

namespace platform {

// "-" and "/dev/stdout".
bool IsStandardOutput(const std::string& path);

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { Cancel(); }   // an unfinished file is dropped
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the file; false with Reason() when it cannot be written.
    bool Open(const std::string& path);
    // The checks of Open without creating anything: whether path could be written now.
    static bool CanOpen(const std::string& path, std::string& reason);

    // False after the first failure (the rest is dropped); Reason() says why.
    bool Write(const char* data, std::size_t n);
    // Writes what is buffered, syncs, closes and puts the file in place. False with Reason().
    bool Commit();
    // Drops what was written (a device or FIFO keeps what it was given).
    void Cancel();

    bool IsOpen() const { return fd_ >= 0; }
    // Written where it is: a device, a FIFO or standard output.
    bool InPlace() const { return inPlace_; }
    // Why the last Open, Write or Commit failed.
    const std::string& Reason() const { return reason_; }

    // Removes the temporary files of every file being written; safe in a signal handler.
    static void RemoveTemporaryFiles();
    // The temporary files of process pid are named ".nivora-PID-N.tmp".
    static bool IsTemporaryName(const std::string& fileName, long pid);

private:
    bool Start(const std::string& path, bool create);
    bool Flush();
    bool WriteAll(const char* data, std::size_t size);
    bool Fail(const std::string& reason);
    void Remove();

    int fd_ = -1;
    bool ownFd_ = false;
    bool inPlace_ = false;
    std::string target_;   // the file the temporary file replaces
    std::string temp_;
    int slot_ = -1;
    std::string buffer_;
    std::string reason_;
};

// A whole file through ReplacingFile. False with `fehler` ("cannot write PATH: reason") and,
// when given, the system's reason alone in *reason.
bool WriteReplacing(const std::string& path, const std::string& bytes, std::string& fehler,
                    std::string* reason = nullptr);

}  // namespace platform
