#include "platform/WriteReplacing.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/FilePath.h"

namespace platform {

namespace fs = std::filesystem;

bool WriteReplacing(const std::string& path, const std::string& bytes, std::string& fehler)
{
    std::error_code ec;
    const fs::path ziel = PathFromUtf8(path);
    if (path.empty() || ziel.filename().empty()) {
        fehler = "no file name";
        return false;
    }
    if (fs::is_directory(ziel, ec)) {
        fehler = path + " is a folder";
        return false;
    }
    // A name of its own beside the target, so that the rename stays on one file system.
    std::random_device zufall;
    fs::path temp;
    for (int versuch = 0; versuch < 16; ++versuch) {
        const fs::path kandidat =
            ziel.parent_path() / PathFromUtf8("." + Utf8FromPath(ziel.filename()) + "." + std::to_string(zufall()) + ".tmp");
        if (!fs::exists(kandidat, ec)) {
            temp = kandidat;
            break;
        }
    }
    if (temp.empty()) {
        fehler = "no temporary name beside " + path;
        return false;
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            const int err = errno;
            fehler = "cannot create a file beside " + path + (err != 0 ? std::string(": ") + std::strerror(err) : std::string());
            return false;
        }
        errno = 0;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out.fail()) {
            const int err = errno;   // the failed write or flush left its reason here
            fs::remove(temp, ec);
            fehler = "cannot write " + path + (err != 0 ? std::string(": ") + std::strerror(err) : std::string());
            return false;
        }
    }
    fs::rename(temp, ziel, ec);
    if (ec) {
        fehler = "cannot replace " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
