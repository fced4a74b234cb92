/*
 * Remembers files by two keys, the system's device and inode numbers and the normalised absolute
 * name, and tests later paths against them. Add takes the keys when a file is entered; Contains
 * takes them afresh for the path asked about and walks the list. Comparing names also covers files
 * that do not exist yet.
 */
#include "platform/FilesRead.h"

#include <filesystem>
#include <system_error>

#include "base/FilePath.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

// On an error the path is kept as given, so an entry still has a name to compare. Normalising
// works on the text alone: "/d/a/../b" becomes "/d/b" without following links.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::absolute(PathFromUtf8(path), ec);
    return ec ? path : Utf8FromPath(p.lexically_normal());
}

// The file's identity (device and inode), following links; false when it names no file.
bool Identity(const std::string& path, std::uint64_t& geraet, std::uint64_t& knoten)
{
#ifdef _WIN32
    (void)path;
    (void)geraet;
    (void)knoten;
    return false;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    geraet = static_cast<std::uint64_t>(st.st_dev);
    knoten = static_cast<std::uint64_t>(st.st_ino);
    return true;
#endif
}

}  // namespace

void FilesRead::Add(const std::string& path)
{
    if (path.empty()) return;
    Eintrag e;
    e.pfad = path;
    e.absolut = Absolute(path);
    e.bekannt = Identity(path, e.geraet, e.knoten);
    eintraege_.push_back(std::move(e));
}

void FilesRead::Add(const FilesRead& other)
{
    eintraege_.insert(eintraege_.end(), other.eintraege_.begin(), other.eintraege_.end());
}

bool FilesRead::Contains(const std::string& path) const
{
    if (path.empty()) return false;
    std::uint64_t geraet = 0, knoten = 0;
    const bool vorhanden = Identity(path, geraet, knoten);
    const std::string absolut = Absolute(path);
    // With ec, equivalent() returns false for a missing file instead of throwing, and the walk
    // goes on.
    std::error_code ec;
    for (const Eintrag& e : eintraege_) {
        if (vorhanden && e.bekannt && e.geraet == geraet && e.knoten == knoten) return true;
        if (e.absolut == absolut) return true;
        // Added before it existed, or on a system without identities: compared as it is now.
        if (!e.bekannt && fs::equivalent(PathFromUtf8(path), PathFromUtf8(e.pfad), ec)) return true;
    }
    return false;
}

std::vector<std::string> FilesRead::Paths() const
{
    std::vector<std::string> paths;
    for (const Eintrag& e : eintraege_) paths.push_back(e.pfad);
    return paths;
}

}  // namespace platform
