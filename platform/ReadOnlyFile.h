#pragma once
// The one way the programs open a file for reading. Only a regular file is opened: a folder,
// a FIFO, a device or a link to one is refused before a byte is read, and the check is made
// on the opened file itself, so that nothing can be swapped in between. The open never
// blocks (a FIFO without a writer would hold it forever). Paths are UTF-8, the file system's
// encoding; on Windows they become the native wide-character form.
//
// Companion and settings files (processing state, remark file, settings, translation table,
// selection lists) are read whole and bounded: a larger file is refused, not read on and on.

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

namespace platform {

enum class ReadFault {
    None,
    Missing,      // no such file (or a folder on the way is missing)
    NotRegular,   // a folder, FIFO, device or socket
    Unreadable,   // exists but cannot be opened or read (rights, link loop, I/O error)
    TooLarge,     // more than the limit a whole-file read was given
};

// What the companion and settings files may hold.
inline constexpr std::size_t kCompanionFileLimit = std::size_t{16} << 20;

// Which file an opened file is, and in which state: the same values for the same file
// unchanged, different ones once it was replaced, written or touched.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;    // the file's number on its device
    std::uint64_t size = 0;
    std::int64_t changed = 0;   // last change (status change on Linux, which no tool sets back)
    bool known = false;         // false where the system told nothing (never equal then)

    bool operator==(const FileIdentity& o) const
    {
        return known && o.known && device == o.device && index == o.index && size == o.size && changed == o.changed;
    }
};

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile() { Close(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens path when it is a regular file; false otherwise, with Fault() and Reason() set.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Up to n bytes into buf: the count read, 0 at the end, -1 on a read error.
    long long Read(char* buf, std::size_t n);
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }
    // The opened file's identity, as it was when it was opened.
    const FileIdentity& Identity() const { return identity_; }
    // Moves the read position to pos bytes from the start; false when the system refuses.
    bool SeekTo(std::uint64_t pos);

    ReadFault Fault() const { return fault_; }
    // The system's error number (errno): EISDIR for a folder, 0 for a FIFO or device.
    int ErrorNumber() const { return error_; }
    // Why, in a few English words: the system's own text where it gave one.
    std::string Reason() const;

private:
    void Fail(ReadFault fault, int error);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    FileIdentity identity_;
    ReadFault fault_ = ReadFault::None;
    int error_ = 0;
    bool folder_ = false;
};

// The whole of a regular file of at most limit bytes into out. On failure out is empty and,
// when given, *reason says why (ReadOnlyFile::Reason, or "larger than 16 MiB") and *error
// holds the system's error number (0 where it gave none).
ReadFault ReadWholeFile(const std::string& path, std::string& out, std::size_t limit = kCompanionFileLimit,
                        std::string* reason = nullptr, int* error = nullptr);

// The text a ReadFault gives for a limit ("larger than 16 MiB").
std::string TooLargeReason(std::size_t limit);

// A stream buffer over an opened file, for readers that take a std::istream. Large reads go
// straight into the caller's buffer.
class ReadOnlyFileBuf : public std::streambuf {
public:
    explicit ReadOnlyFileBuf(ReadOnlyFile& file) : file_(file) {}

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override;

private:
    ReadOnlyFile& file_;
    std::uint64_t pos_ = 0;   // the file position behind the buffered bytes
    char buf_[1 << 16];
};

}  // namespace platform
