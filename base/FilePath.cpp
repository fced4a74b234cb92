#include "base/FilePath.h"

#include "base/Text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

// The system's own conversions: no exception for a name that is not well formed.
std::filesystem::path PathFromUtf8(const std::string& utf8)
{
#ifdef _WIN32
    // A narrow name that is not UTF-8 came from a Windows program: its bytes are Windows-1252.
    const std::string s = ValidUtf8(utf8);
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return std::filesystem::path(w);
#else
    return std::filesystem::path(utf8);
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::wstring& w = path.native();
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
#else
    return path.string();
#endif
}

std::string StoredPathToUtf8(const std::string& cp1252)
{
    std::string utf8 = FromCp1252(cp1252);
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return utf8;
}

}  // namespace platform
