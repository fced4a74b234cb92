/*
 * Opens regular files for reading and records why an open or read failed. Open checks the type on
 * the opened descriptor, then notes size and identity; Read and SeekTo work on that descriptor
 * until Close. ReadWholeFile builds on these to load a file under a size limit. ReadOnlyFileBuf
 * puts a stream buffer over the same calls, with pos_ following the descriptor's position.
 */
#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/FilePath.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// ENOTDIR means that a part of the path before the last is no folder, so the file cannot exist
// either.
ReadFault FaultOfOpen(int error)
{
    return error == ENOENT || error == ENOTDIR ? ReadFault::Missing : ReadFault::Unreadable;
}

}  // namespace

// Closes first, so a failed Open leaves no descriptor behind. The error number comes in by value,
// so closing cannot change it.
void ReadOnlyFile::Fail(ReadFault fault, int error)
{
    Close();
    fault_ = fault;
    error_ = error;
}

bool ReadOnlyFile::Open(const std::string& path)
{
    // Drops the results of an earlier file, so one object can open several in turn.
    Close();
    fault_ = ReadFault::None;
    error_ = 0;
    folder_ = false;
    size_ = 0;
    identity_ = {};
    // A NUL inside the path would end it early in the system call and open a different file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        Fail(ReadFault::Missing, ENOENT);
        return false;
    }
#ifdef _WIN32
    const std::wstring w = PathFromUtf8(path).native();
    if (w.empty()) {
        Fail(ReadFault::Missing, ENOENT);
        return false;
    }
    // A folder is refused by the open itself (EACCES); the status tells it apart.
    struct _stat64 st;
    const bool known = _wstat64(w.c_str(), &st) == 0;
    if (known && (st.st_mode & _S_IFMT) != _S_IFREG) {
        folder_ = (st.st_mode & _S_IFMT) == _S_IFDIR;
        Fail(ReadFault::NotRegular, folder_ ? EISDIR : 0);
        return false;
    }
    fd_ = _wopen(w.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
        Fail(FaultOfOpen(errno), errno);
        return false;
    }
    // Asked again of the open file, since the path may have come to name something else after the
    // first check.
    if (_fstat64(fd_, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        Fail(ReadFault::NotRegular, 0);
        return false;
    }
    // The C library's status has no file number on Windows; the handle's information has.
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), &info)) {
        identity_.device = info.dwVolumeSerialNumber;
        // Windows gives the file number in two 32-bit halves, joined here into one 64-bit value;
        // size and write time are joined likewise.
        identity_.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        identity_.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        identity_.changed = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                      info.ftLastWriteTime.dwLowDateTime);
        identity_.known = true;
    }
#else
    // Non-blocking, so that a FIFO does not wait for a writer; the check below refuses it.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
    // A signal can interrupt open before it succeeds; that is no fault of the file, so it is tried
    // again.
    do {
        fd_ = ::open(path.c_str(), flags);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        Fail(FaultOfOpen(errno), errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        Fail(ReadFault::Unreadable, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        folder_ = S_ISDIR(st.st_mode);
        Fail(ReadFault::NotRegular, folder_ ? EISDIR : 0);
        return false;
    }
    // Once the file is known to be regular, O_NONBLOCK has done its work and is taken off again.
    const int fl = ::fcntl(fd_, F_GETFL);
    if (fl >= 0) ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK);
    identity_.device = static_cast<std::uint64_t>(st.st_dev);
    identity_.index = static_cast<std::uint64_t>(st.st_ino);
    identity_.size = static_cast<std::uint64_t>(st.st_size);
    // The status change time in nanoseconds, which also moves on a rename or a change of rights on
    // many file systems. On Windows the field holds the last write time in that system's own
    // units, so values compare only within one platform.
    identity_.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    identity_.known = true;
#endif
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
}

void ReadOnlyFile::Close()
{
    if (fd_ < 0) return;
#ifdef _WIN32
    _close(fd_);
#else
    ::close(fd_);
#endif
    fd_ = -1;
}

// Returns the bytes read, 0 at the end of the file and -1 on failure. It may deliver fewer than
// asked, so callers that need a full count must loop. A failed read records the fault but leaves
// the file open.
long long ReadOnlyFile::Read(char* buf, std::size_t n)
{
    if (fd_ < 0) return -1;
    if (n == 0) return 0;
#ifdef _WIN32
    // _read takes an unsigned count and returns an int; 1 GiB per call fits both.
    const unsigned chunk = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
    const int got = _read(fd_, buf, chunk);
#else
    const std::size_t chunk = n > (std::size_t{1} << 30) ? (std::size_t{1} << 30) : n;
    ssize_t got;
    do {
        got = ::read(fd_, buf, chunk);
    } while (got < 0 && errno == EINTR);
#endif
    if (got < 0) {
        fault_ = ReadFault::Unreadable;
        error_ = errno;
        return -1;
    }
    return static_cast<long long>(got);
}

// A position past the end is accepted; the next Read there returns 0.
bool ReadOnlyFile::SeekTo(std::uint64_t pos)
{
    if (fd_ < 0) return false;
#ifdef _WIN32
    return _lseeki64(fd_, static_cast<__int64>(pos), SEEK_SET) >= 0;
#else
    return ::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) >= 0;
#endif
}

std::string ReadOnlyFile::Reason() const
{
    switch (fault_) {
    case ReadFault::None: return {};
    case ReadFault::NotRegular: return folder_ ? "is a directory" : "not a regular file";
    case ReadFault::TooLarge: return "too large";
    case ReadFault::Missing:
    case ReadFault::Unreadable: break;
    }
    // Missing and Unreadable arrive here and are told by error number. ENOENT has fixed wording;
    // others, ENOTDIR among them, get the library's text.
    if (error_ == ENOENT) return "no such file";
    return std::generic_category().message(error_);
}

std::string TooLargeReason(std::size_t limit)
{
    // The limit is in bytes: 16777216 >> 20 gives "larger than 16 MiB".
    return "larger than " + std::to_string(limit >> 20) + " MiB";
}

ReadFault ReadWholeFile(const std::string& path, std::string& out, std::size_t limit, std::string* reason,
                        int* error)
{
    out.clear();
    if (error) *error = 0;
    ReadOnlyFile f;
    // The swap gives the memory back as well as the contents, so no part of a file reaches the
    // caller. TooLarge is no system error, hence error number 0.
    auto fail = [&](ReadFault fault, const std::string& why) {
        std::string().swap(out);
        if (reason) *reason = why;
        if (error) *error = fault == ReadFault::TooLarge ? 0 : f.ErrorNumber();
        return fault;
    };
    if (!f.Open(path)) return fail(f.Fault(), f.Reason());
    // Refused before the buffer is made, so a huge file costs no memory.
    if (f.Size() > limit) return fail(ReadFault::TooLarge, TooLargeReason(limit));
    out.resize(static_cast<std::size_t>(f.Size()));
    std::size_t have = 0;
    while (have < out.size()) {
        const long long got = f.Read(out.data() + have, out.size() - have);
        if (got < 0) return fail(ReadFault::Unreadable, f.Reason());
        // The file became shorter after Open; the resize below cuts off the part that was not
        // filled.
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    out.resize(have);
    // A file that grows while it is read is still held to the limit.
    char more[1 << 16];
    // Also reads files that report size 0 but have contents, as those under /proc do. The limit is
    // checked before appending, so out never exceeds it.
    for (;;) {
        const long long got = f.Read(more, sizeof more);
        if (got < 0) return fail(ReadFault::Unreadable, f.Reason());
        if (got == 0) break;
        if (out.size() + static_cast<std::size_t>(got) > limit) return fail(ReadFault::TooLarge, TooLargeReason(limit));
        out.append(more, static_cast<std::size_t>(got));
    }
    if (reason) reason->clear();
    return ReadFault::None;
}

// ---- stream buffer ------------------------------------------------------------

ReadOnlyFileBuf::int_type ReadOnlyFileBuf::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const long long got = file_.Read(buf_, sizeof buf_);
    if (got <= 0) {
        setg(buf_, buf_, buf_);
        return traits_type::eof();
    }
    pos_ += static_cast<std::uint64_t>(got);
    setg(buf_, buf_, buf_ + got);
    return traits_type::to_int_type(*gptr());
}

// Hands out what the buffer still holds, then reads straight into the caller's memory, sparing a
// copy for large requests. The buffer is empty by then, so the bytes keep their order and pos_
// still matches the descriptor.
std::streamsize ReadOnlyFileBuf::xsgetn(char* s, std::streamsize n)
{
    std::streamsize done = 0;
    const std::streamsize held = egptr() - gptr();
    if (held > 0) {
        const std::streamsize k = held < n ? held : n;
        std::memcpy(s, gptr(), static_cast<std::size_t>(k));
        gbump(static_cast<int>(k));
        done = k;
    }
    while (done < n) {
        const long long got = file_.Read(s + done, static_cast<std::size_t>(n - done));
        if (got <= 0) break;
        pos_ += static_cast<std::uint64_t>(got);
        done += static_cast<std::streamsize>(got);
    }
    return done;
}

ReadOnlyFileBuf::pos_type ReadOnlyFileBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode mode)
{
    long long base = 0;
    // pos_ is where the buffer ends in the file, so the unread rest is taken off: with 100 bytes
    // read and 30 consumed, 100 - 70 = 30. Seeking from the end uses the size noted at Open.
    if (dir == std::ios_base::cur) base = static_cast<long long>(pos_) - (egptr() - gptr());
    else if (dir == std::ios_base::end) base = static_cast<long long>(file_.Size());
    const long long to = base + static_cast<long long>(off);
    if (to < 0) return pos_type(off_type(-1));
    return seekpos(pos_type(static_cast<off_type>(to)), mode);
}

ReadOnlyFileBuf::pos_type ReadOnlyFileBuf::seekpos(pos_type pos, std::ios_base::openmode)
{
    const long long to = static_cast<long long>(pos);
    // The seek comes before any change, so a refused one leaves position and buffer as they were.
    if (to < 0 || !file_.SeekTo(static_cast<std::uint64_t>(to))) return pos_type(off_type(-1));
    pos_ = static_cast<std::uint64_t>(to);
    // An empty buffer makes the next read fetch from the new position instead of serving old
    // bytes.
    setg(buf_, buf_, buf_);
    return pos;
}

}  // namespace platform
