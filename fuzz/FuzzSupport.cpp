#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fuzzsupport {

namespace {

std::string MakeFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "nivora-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return tmpl;
}

struct Folder {
    std::string path = MakeFolder();
    pid_t owner = getpid();
    ~Folder()
    {
        // A child made by fork must not remove its parent's folder.
        if (getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

}  // namespace

const std::string& TempFolder() { return TheFolder().path; }

std::string WriteFile(const std::string& name, std::string_view bytes)
{
    std::string path = TempFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

void RemoveFile(const std::string& name)
{
    std::error_code ec;
    std::filesystem::remove(TempFolder() + "/" + name, ec);
}

std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t parts)
{
    std::vector<std::string_view> out;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (out.size() + 1 < parts) {
        size_t sep = rest.find('\x1e');
        if (sep == std::string_view::npos) break;
        out.push_back(rest.substr(0, sep));
        rest.remove_prefix(sep + 1);
    }
    out.push_back(rest);
    out.resize(parts);
    return out;
}

}  // namespace fuzzsupport
