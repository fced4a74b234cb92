#include "platform/WriteReplacing.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/FilePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr std::size_t kBuffer = std::size_t{1} << 16;
constexpr int kMaxLinks = 40;

#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

// Temporary files being written, for RemoveTemporaryFiles from a signal handler: fixed slots,
// so that the handler neither allocates nor walks a container that is being changed.
constexpr int kSlots = 16;
constexpr std::size_t kSlotChars = 4096;
NativeChar tempPfade[kSlots][kSlotChars];
std::atomic<bool> slotUsed[kSlots];

std::basic_string<NativeChar> Native(const std::string& path)
{
#ifdef _WIN32
    return PathFromUtf8(path).native();
#else
    return path;
#endif
}

int Register(const std::string& path)
{
    const std::basic_string<NativeChar> n = Native(path);
    if (n.size() >= kSlotChars) return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool frei = false;
        if (!slotUsed[i].compare_exchange_strong(frei, true)) continue;
        // Marked used before the name is complete: the handler may then unlink a half name,
        // which names nothing of ours; the name is complete long before the file holds data.
        std::memcpy(tempPfade[i], n.c_str(), (n.size() + 1) * sizeof(NativeChar));
        return i;
    }
    return -1;
}

void Unregister(int slot)
{
    if (slot >= 0) slotUsed[slot].store(false);
}

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The folder part of a path ("" for the working folder) and the name after it.
std::string FolderOf(const std::string& path)
{
    std::size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    if (i == 0) return {};
    std::size_t end = i;
    while (end > 1 && IsSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

std::string NameOf(const std::string& path)
{
    std::size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    return path.substr(i);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    return IsSeparator(folder.back()) ? folder + name : folder + "/" + name;
}

std::atomic<unsigned> zaehler{0};

long ProcessId()
{
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

#ifndef _WIN32
// Follows the links of path the way the kernel's protected-symlinks rule allows: a link in a
// folder everyone may write to is followed only when it belongs to the user or to the
// folder's owner. final: the file the path stands for (may not exist yet).
bool FollowLinks(const std::string& path, std::string& final, std::string& reason)
{
    std::string cur = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(cur.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                final = cur;
                return true;
            }
            reason = SystemReason(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            final = cur;
            return true;
        }
        const std::string folder = FolderOf(cur);
        struct stat dir;
        if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) {
            reason = SystemReason(errno);
            return false;
        }
        if ((dir.st_mode & S_IWOTH) && st.st_uid != ::geteuid() && st.st_uid != dir.st_uid) {
            reason = "a link of another user in a folder everyone may write to, not followed";
            return false;
        }
        std::string ziel(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n;
        while ((n = ::readlink(cur.c_str(), ziel.data(), ziel.size())) >= static_cast<ssize_t>(ziel.size()))
            ziel.resize(ziel.size() * 2);
        if (n < 0) {
            reason = SystemReason(errno);
            return false;
        }
        ziel.resize(static_cast<std::size_t>(n));
        // The kernel's links to open files ("pipe:[1234]") name no path: the link is the file.
        if (cur.rfind("/proc/", 0) == 0 && (ziel.empty() || ziel[0] != '/')) {
            final = cur;
            return true;
        }
        cur = !ziel.empty() && ziel[0] == '/' ? ziel : InFolder(folder, ziel);
    }
    reason = SystemReason(ELOOP);
    return false;
}
#endif

// Closes a descriptor; false with errno set when the close reported a failure (an
// interrupted close has still closed it).
bool CloseFd(int fd)
{
#ifdef _WIN32
    return _close(fd) == 0;
#else
    return ::close(fd) == 0 || errno == EINTR;
#endif
}

}  // namespace

bool IsStandardOutput(const std::string& path)
{
    return path == "-" || path == "/dev/stdout";
}

bool ReplacingFile::Fail(const std::string& reason)
{
    if (reason_.empty()) reason_ = reason;
    return false;
}

bool ReplacingFile::Open(const std::string& path)
{
    Cancel();
    reason_.clear();
    return Start(path, true);
}

bool ReplacingFile::CanOpen(const std::string& path, std::string& reason)
{
    ReplacingFile probe;
    const bool ok = probe.Start(path, false);
    reason = probe.reason_;
    return ok;
}

bool ReplacingFile::Start(const std::string& path, bool create)
{
    if (NameOf(path).empty() && !IsStandardOutput(path)) return Fail(path.empty() ? "no file name" : "is a folder");
    if (path.find('\0') != std::string::npos) return Fail("no file name");
    if (IsStandardOutput(path)) {
        if (!create) return true;
#ifdef _WIN32
        fd_ = _fileno(stdout);
        _setmode(fd_, _O_BINARY);
#else
        fd_ = 1;
#endif
        ownFd_ = false;
        inPlace_ = true;
        target_ = path;
        return true;
    }

#ifdef _WIN32
    const std::string final = path;
    const std::wstring w = Native(final);
    struct _stat64 st;
    const bool vorhanden = _wstat64(w.c_str(), &st) == 0;
    if (vorhanden && (st.st_mode & _S_IFMT) == _S_IFDIR) return Fail("is a folder");
    if (vorhanden && (st.st_mode & _S_IFMT) != _S_IFREG) {
        // A device such as NUL: written where it is.
        if (!create) return true;
        fd_ = _wopen(w.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        if (fd_ < 0) return Fail(SystemReason(errno));
        ownFd_ = true;
        inPlace_ = true;
        target_ = final;
        return true;
    }
    if (vorhanden && !(st.st_mode & _S_IWRITE)) return Fail(SystemReason(EACCES));
#else
    std::string final;
    if (!FollowLinks(path, final, reason_)) return false;
    struct stat st;
    const bool vorhanden = ::stat(final.c_str(), &st) == 0;
    if (!vorhanden && errno != ENOENT) return Fail(SystemReason(errno));
    if (vorhanden && S_ISDIR(st.st_mode)) return Fail("is a folder");
    if (vorhanden && S_ISSOCK(st.st_mode)) return Fail("is a socket");
    if (vorhanden && !S_ISREG(st.st_mode)) {
        // A device or FIFO: opened and written where it is (a FIFO waits for its reader).
        if (!create) {
            if (::access(final.c_str(), W_OK) != 0) return Fail(SystemReason(errno));
            return true;
        }
        // Not through a link put in its place since (the kernel's own links to open files
        // excepted: they are what was found).
        const int nofollow = final.rfind("/proc/", 0) == 0 ? 0 : O_NOFOLLOW;
        do {
            fd_ = ::open(final.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | nofollow);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) return Fail(SystemReason(errno));
        struct stat offen;
        if (::fstat(fd_, &offen) != 0 || S_ISREG(offen.st_mode) || S_ISDIR(offen.st_mode)) {
            Cancel();
            return Fail("changed while it was opened");
        }
        ownFd_ = true;
        inPlace_ = true;
        target_ = final;
        return true;
    }
    // A file the user may not write stays as it is, although its folder would take a new one.
    if (vorhanden && ::access(final.c_str(), W_OK) != 0) return Fail(SystemReason(errno));
#endif

    const std::string folder = FolderOf(final);
    if (!create) {
#ifdef _WIN32
        struct _stat64 d;
        if (!folder.empty() && (_wstat64(Native(folder).c_str(), &d) != 0 || (d.st_mode & _S_IFMT) != _S_IFDIR))
            return Fail(SystemReason(ENOENT));
#else
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return Fail(SystemReason(errno));
        if (NameOf(final).size() > 255) return Fail(SystemReason(ENAMETOOLONG));
#endif
        return true;
    }
    // A short name of its own beside the target, so that the rename stays on one file system
    // and a target name of up to the system's limit still leaves room for it.
    for (int versuch = 0; versuch < 100 && fd_ < 0; ++versuch) {
        const std::string name = ".nivora-" + std::to_string(ProcessId()) + "-" + std::to_string(++zaehler) + ".tmp";
        const std::string temp = InFolder(folder, name);
#ifdef _WIN32
        fd_ = _wopen(Native(temp).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
#else
        do {
            fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd_ < 0 && errno == EINTR);
#endif
        if (fd_ >= 0) {
            temp_ = temp;
            slot_ = Register(temp);
            break;
        }
        if (errno != EEXIST) return Fail(SystemReason(errno));
    }
    if (fd_ < 0) return Fail("no temporary name in the folder is free");
    ownFd_ = true;
    inPlace_ = false;
    target_ = final;
#ifndef _WIN32
    if (vorhanden) {
        // The new file takes the place of the old one: same owner where the system lets us,
        // same permissions (set-id bits only when the owner could be kept).
        bool eigentuemer = st.st_uid == ::geteuid();
        if (!eigentuemer) eigentuemer = ::fchown(fd_, st.st_uid, st.st_gid) == 0;
        else if (st.st_gid != ::getegid()) (void)!::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd_, st.st_mode & (eigentuemer ? 07777 : 01777));
    }
#endif
    return true;
}

bool ReplacingFile::WriteAll(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (reason_.empty() && done < size) {
        const std::size_t rest = size - done;
#ifdef _WIN32
        const int n = _write(fd_, data + done, static_cast<unsigned>(rest > (1u << 30) ? (1u << 30) : rest));
#else
        const ssize_t n = ::write(fd_, data + done, rest > (std::size_t{1} << 30) ? (std::size_t{1} << 30) : rest);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(SystemReason(n < 0 ? errno : EIO));
        else done += static_cast<std::size_t>(n);
    }
    return reason_.empty();
}

bool ReplacingFile::Flush()
{
    WriteAll(buffer_.data(), buffer_.size());
    buffer_.clear();
    return reason_.empty();
}

bool ReplacingFile::Write(const char* data, std::size_t n)
{
    if (fd_ < 0) return Fail("not open");
    if (!reason_.empty()) return false;
    // Large pieces go straight to the file, without a copy.
    if (n >= kBuffer) return Flush() && WriteAll(data, n);
    buffer_.append(data, n);
    if (buffer_.size() >= kBuffer) Flush();
    return reason_.empty();
}

bool ReplacingFile::Commit()
{
    if (fd_ < 0) return Fail("not open");
    Flush();
    if (inPlace_) {
        if (ownFd_ && !CloseFd(fd_)) Fail(SystemReason(errno));
        fd_ = -1;
        return reason_.empty();
    }
    if (reason_.empty()) {
#ifdef _WIN32
        if (_commit(fd_) != 0) Fail(SystemReason(errno));
#else
        if (::fsync(fd_) != 0) Fail(SystemReason(errno));
#endif
    }
    if (!CloseFd(fd_)) Fail(SystemReason(errno));
    fd_ = -1;
    if (reason_.empty()) {
#ifdef _WIN32
        if (!MoveFileExW(Native(temp_).c_str(), Native(target_).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail(std::system_category().message(static_cast<int>(GetLastError())));
#else
        if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(SystemReason(errno));
#endif
    }
    if (!reason_.empty()) {
        Remove();
        return false;
    }
    Unregister(slot_);
    slot_ = -1;
    temp_.clear();
#ifndef _WIN32
    // The rename itself lasts once the folder is on disk; a folder that cannot be synced
    // (some network file systems) still holds the file.
    const std::string folder = FolderOf(target_);
    const int d = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        (void)::fsync(d);
        ::close(d);
    }
#endif
    return true;
}

void ReplacingFile::Cancel()
{
    if (fd_ >= 0 && ownFd_) CloseFd(fd_);
    fd_ = -1;
    ownFd_ = false;
    inPlace_ = false;
    buffer_.clear();
    Remove();
}

void ReplacingFile::Remove()
{
    if (temp_.empty()) return;
#ifdef _WIN32
    _wunlink(Native(temp_).c_str());
#else
    ::unlink(temp_.c_str());
#endif
    Unregister(slot_);
    slot_ = -1;
    temp_.clear();
}

void ReplacingFile::RemoveTemporaryFiles()
{
    for (int i = 0; i < kSlots; ++i)
        if (slotUsed[i].load()) {
#ifdef _WIN32
            _wunlink(tempPfade[i]);
#else
            ::unlink(tempPfade[i]);
#endif
        }
}

bool ReplacingFile::IsTemporaryName(const std::string& fileName, long pid)
{
    const std::string prefix = ".nivora-" + std::to_string(pid) + "-";
    if (fileName.rfind(prefix, 0) != 0 || fileName.size() <= prefix.size() + 4) return false;
    if (fileName.compare(fileName.size() - 4, 4, ".tmp") != 0) return false;
    for (std::size_t i = prefix.size(); i + 4 < fileName.size(); ++i)
        if (fileName[i] < '0' || fileName[i] > '9') return false;
    return true;
}

bool WriteReplacing(const std::string& path, const std::string& bytes, std::string& fehler, std::string* reason)
{
    ReplacingFile file;
    if (file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit()) return true;
    fehler = "cannot write " + path + ": " + file.Reason();
    if (reason) *reason = file.Reason();
    file.Cancel();
    return false;
}

}  // namespace platform
