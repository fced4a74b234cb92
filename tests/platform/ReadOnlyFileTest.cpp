// Opening files for reading: only regular files, never blocking, whole-file reads bounded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/ReadOnlyFile.h"

namespace fs = std::filesystem;
using platform::ReadFault;

namespace {

// Scratch directory named after the running test, so two tests never share one. It must be created
// inside a test body, since current_test_info() is null outside a running test.
class Folder {
public:
    Folder()
    {
        path_ = fs::path(::testing::TempDir()) /
                (std::string("nivora-readonly-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left the directory behind. Its old FIFO and links would make
        // mkfifo and create_symlink fail because the names already exist.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder()
    {
        // With the error_code overload a failed removal is dropped. The throwing overload could
        // let an exception leave the destructor, which ends the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void Write(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps "\r\n" as two bytes on every platform. The temporary stream is closed at
    // the end of the statement, so the bytes are in the file before the caller opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

#ifndef _WIN32
// FIFOs, devices and links are POSIX things.
TEST(ReadOnlyFile, OnlyRegularFilesAreRead)
{
    Folder dir;
    Write(dir / "plain.txt", "a\r\nb\r\n");
    fs::create_directories(dir / "ordner");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);   // no writer: a blocking open would hang
    fs::create_symlink("/dev/zero", dir / "null-bytes");
    fs::create_symlink(dir / "plain.txt", dir / "link-to-plain");
    // Two links that point at each other: resolving either one never reaches a file, so the system
    // gives up with its "too many levels" error.
    fs::create_symlink(dir / "kreis-b", dir / "kreis-a");
    fs::create_symlink(dir / "kreis-a", dir / "kreis-b");
    fs::create_symlink(dir / "fehlt", dir / "dangling");
    Write(dir / "datei", "x");

    // Links are judged by their target: one to a plain file reads like the file, one to a device
    // is refused like the device. A path that runs through a file ("datei/unter") counts as
    // Missing but keeps the system's own reason text.
    struct Case {
        std::string path;
        ReadFault fault;
        std::string reason;
        std::string content;
    } cases[] = {
        {dir / "plain.txt", ReadFault::None, "", "a\r\nb\r\n"},
        {dir / "link-to-plain", ReadFault::None, "", "a\r\nb\r\n"},
        {dir / "fehlt.txt", ReadFault::Missing, "no such file", ""},
        {dir / "dangling", ReadFault::Missing, "no such file", ""},
        {dir / "datei/unter", ReadFault::Missing, "Not a directory", ""},
        {"", ReadFault::Missing, "no such file", ""},
        {dir / "ordner", ReadFault::NotRegular, "is a directory", ""},
        {dir / "fifo", ReadFault::NotRegular, "not a regular file", ""},
        {"/dev/null", ReadFault::NotRegular, "not a regular file", ""},
        {dir / "null-bytes", ReadFault::NotRegular, "not a regular file", ""},
        {dir / "kreis-a", ReadFault::Unreadable, "Too many levels of symbolic links", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::ReadOnlyFile f;
        EXPECT_EQ(f.Open(c.path), c.fault == ReadFault::None);
        EXPECT_EQ(f.Fault(), c.fault);
        EXPECT_EQ(f.Reason(), c.reason);
        EXPECT_EQ(f.IsOpen(), c.fault == ReadFault::None);

        // The stale values show that both strings are overwritten on each outcome: content is
        // empty after a fault, reason is empty after a success.
        std::string content = "stale", reason = "stale";
        int error = -1;
        EXPECT_EQ(platform::ReadWholeFile(c.path, content, platform::kCompanionFileLimit, &reason, &error), c.fault);
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(reason, c.reason);
        // The error code is nonzero where a system error stands behind the fault, and for a
        // directory. The FIFO and the devices are refused with code 0. Starting from -1, a success
        // that left the code untouched would fail here.
        EXPECT_EQ(error != 0, c.fault == ReadFault::Missing || c.fault == ReadFault::Unreadable ||
                                  c.path == dir / "ordner");
    }
}

#endif

TEST(ReadOnlyFile, WholeFileReadsAreBounded)
{
    Folder dir;
    Write(dir / "zehn", "0123456789");
    // A sparse file past the companion limit: refused from its size, without reading it.
    {
        std::ofstream(dir / "gross").close();
        fs::resize_file(dir / "gross", platform::kCompanionFileLimit + 1);
        std::ofstream(dir / "grenze").close();
        fs::resize_file(dir / "grenze", platform::kCompanionFileLimit);
    }
    // The limit is inclusive: ten bytes pass with limit 10 and are refused with limit 9, leaving
    // content empty. A limit of 0 is a real limit, not "unlimited".
    struct Case {
        std::string path;
        std::size_t limit;
        ReadFault fault;
        std::size_t size;
    } cases[] = {
        {dir / "zehn", 10, ReadFault::None, 10},
        {dir / "zehn", 9, ReadFault::TooLarge, 0},
        {dir / "zehn", 0, ReadFault::TooLarge, 0},
        {dir / "grenze", platform::kCompanionFileLimit, ReadFault::None, platform::kCompanionFileLimit},
        {dir / "gross", platform::kCompanionFileLimit, ReadFault::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        std::string content, reason;
        EXPECT_EQ(platform::ReadWholeFile(c.path, content, c.limit, &reason), c.fault);
        EXPECT_EQ(content.size(), c.size);
        if (c.fault == ReadFault::TooLarge) { EXPECT_EQ(reason, platform::TooLargeReason(c.limit)); }
    }
    EXPECT_EQ(platform::TooLargeReason(platform::kCompanionFileLimit), "larger than 16 MiB");
}

TEST(ReadOnlyFile, StreamReadsAndSeeksLikeAFileStream)
{
    Folder dir;
    std::string bytes;
    // The pattern repeats every 251 bytes, which fits no power-of-two buffer size, so a block read
    // from the wrong offset shows up as a mismatch.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 251);
    Write(dir / "daten", bytes);

    platform::ReadOnlyFile f;
    ASSERT_TRUE(f.Open(dir / "daten"));
    EXPECT_EQ(f.Size(), bytes.size());
    platform::ReadOnlyFileBuf buf(f);
    std::istream in(&buf);

    // The size the way the run asks for it, then back to the start.
    in.seekg(0, std::ios::end);
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), bytes.size());
    in.seekg(0, std::ios::beg);

    // A few small reads through the buffer, then one large read straight into the target.
    std::string head(10, '\0');
    ASSERT_TRUE(in.read(head.data(), 10));
    EXPECT_EQ(head, bytes.substr(0, 10));
    EXPECT_EQ(in.get(), static_cast<unsigned char>(bytes[10]));
    // The buffer may have read far ahead of the caller. The reported position must still be the
    // caller's: 10 bytes read plus 1 from get().
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), 11u);
    std::string rest(bytes.size(), '\0');
    // This asks for 200000 bytes with 199989 left, so the read comes up short and sets both eofbit
    // and failbit.
    in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
    EXPECT_EQ(static_cast<std::size_t>(in.gcount()), bytes.size() - 11);
    rest.resize(static_cast<std::size_t>(in.gcount()));
    EXPECT_EQ(rest, bytes.substr(11));
    EXPECT_TRUE(in.eof());

    // seekg() does nothing while failbit is set, so the state left by the short read has to be
    // cleared first.
    in.clear();
    in.seekg(100000);
    // The byte here is 700000 % 251 = 212. As a signed char it would be negative, while get()
    // returns 212, hence the cast.
    EXPECT_EQ(in.get(), static_cast<unsigned char>(bytes[100000]));
}
