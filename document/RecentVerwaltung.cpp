/*
 * Reads named texts into a map and prepares the folder their file lives in. Load resets the
 * object, reads the whole file and hands the bytes to LoadContent, which adds to the map without
 * clearing it. PrepareEinstellungsOrdner has to run before Load on the path it returns: Load
 * creates a missing file empty, and once a file exists the older one is no longer copied.
 */
#include "document/RecentVerwaltung.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Util.h"
#include "base/FilePath.h"
#include "platform/ReadOnlyFile.h"

namespace fs = std::filesystem;

bool CRecentVerwaltung::Load(const std::string& path, int& systemFehler)
{
    pfad = path;
    listen.clear();
    geladen = false;
    systemFehler = 0;
    std::string bytes;
    int fehler = 0;
    const platform::ReadFault fault = platform::ReadWholeFile(path, bytes, platform::kCompanionFileLimit, nullptr, &fehler);
    if (fault == platform::ReadFault::Missing) {
        // Cleared first because a failed stream open need not set errno; a stale value would be
        // reported otherwise, and EIO stands in when none was set.
        errno = 0;
        std::ofstream neu(platform::PathFromUtf8(path), std::ios::binary);
        if (!neu) {
            systemFehler = errno != 0 ? errno : EIO;
            return false;
        }
        geladen = true;
        return true;
    }
    // A folder, FIFO or device of that name, or an unreadable or huge file, holds no lists.
    if (fault != platform::ReadFault::None) {
        // The system's own code wins; the substitutes make sure that a failed read does not report
        // 0.
        systemFehler = fehler != 0 ? fehler : fault == platform::ReadFault::TooLarge ? EFBIG : EINVAL;
        return false;
    }
    LoadContent(bytes);
    geladen = true;
    return true;
}

void CRecentVerwaltung::LoadContent(const std::string& bytes)
{
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without a line feed runs to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        std::string zeile = bytes.substr(start, end - start);
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        // "[a][b]" stores "b" under "a".
        const std::string name = Bracketed(zeile, "[", "]", 0);
        if (!name.empty()) listen[name] = Bracketed(zeile, "[", "]", 1);
        start = end + 1;
    }
}

std::string PrepareEinstellungsOrdner(const std::string& appData)
{
    if (appData.empty()) return {};
    const fs::path basis = platform::PathFromUtf8(appData);
    const fs::path ordner = basis / "Nivora4";
    std::error_code ec;
    // Errors here and in the copy stay in ec and are not reported; the path is returned all the
    // same, so a failure shows up only when the file is used.
    fs::create_directories(ordner, ec);
    const fs::path recent = ordner / "recent.txt";
    if (!fs::exists(recent, ec)) {
        const fs::path alt = basis / "Nivora3" / "recent.txt";
        if (fs::is_regular_file(alt, ec)) fs::copy_file(alt, recent, fs::copy_options::skip_existing, ec);
    }
    return platform::Utf8FromPath(recent);
}
