// File names on Linux and Windows: the program's strings are UTF-8 on both, stored paths are
// Windows-1252 with "\" on both. Where std::filesystem itself differs by system, the cases
// say so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "NivoraDocFixture.h"
#include "base/FilePath.h"

namespace fs = std::filesystem;
using platform::PathFromUtf8;
using platform::Utf8FromPath;

// A file made under a UTF-8 name is found under that name, and the system holds it in its
// own form: the same bytes on Linux, UTF-16 on Windows.
TEST(FilePath, NamesBeyondAsciiRoundTrip)
{
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    } cases[] = {
        {"Stra\xC3\x9F" "e.txt", L"Stra\u00DF" L"e.txt"},
        {"Messung \xE2\x82\xAC 5.dat", L"Messung \u20AC 5.dat"},
        {"\xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC.csv", L"\u00C4\u00D6\u00DC \u00E4\u00F6\u00FC.csv"},
        {"plain.txt", L"plain.txt"},
    };
    doctest::TempFolder tmp("names");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::string pfad = Utf8FromPath(tmp.path()) + "/" + c.utf8;
        {
            std::ofstream out(PathFromUtf8(pfad), std::ios::binary);
            out << c.utf8;
        }
        bool found = false;
        for (const auto& e : fs::directory_iterator(tmp.path())) {
            if (Utf8FromPath(e.path().filename()) != c.utf8) continue;
            found = true;
#ifdef _WIN32
            EXPECT_EQ(e.path().filename().native(), c.wide);
#else
            EXPECT_EQ(e.path().filename().native(), c.utf8);
#endif
        }
        EXPECT_TRUE(found);
        // Opened by its path object: a narrow name would be read in the ANSI code page.
        std::ifstream in(PathFromUtf8(pfad), std::ios::binary);
        std::string inhalt;
        std::getline(in, inhalt);
        EXPECT_EQ(inhalt, c.utf8);
        std::error_code ec;
        EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(pfad), ec));
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(pfad)), pfad);
    }
    // A narrow name that is not UTF-8 is taken as Windows-1252 on Windows; Linux takes bytes.
#ifdef _WIN32
    EXPECT_EQ(PathFromUtf8("Stra\xDF" "e").native(), L"Stra\u00DF" L"e");
#else
    EXPECT_EQ(PathFromUtf8("Stra\xDF" "e").native(), "Stra\xDF" "e");
#endif
}

TEST(FilePath, StoredPathsBecomeUtf8WithSlashes)
{
    struct Case {
        const char* stored;   // Windows-1252
        const char* utf8;
    } cases[] = {
        {"Vergleich\\Stra\xDF" "e.txt", "Vergleich/Stra\xC3\x9F" "e.txt"},
        {"C:\\Messungen\\\x80 5\\v.txt", "C:/Messungen/\xE2\x82\xAC 5/v.txt"},
        {"\\\\server\\freigabe\\v.txt", "//server/freigabe/v.txt"},
        {"schon/vorw\xE4rts.txt", "schon/vorw\xC3\xA4rts.txt"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::StoredPathToUtf8(c.stored), c.utf8) << c.stored;
}

// std::filesystem reads roots by the system's rules. The program asks has_root_path() where
// it must know whether a stored path names a place, which is true for all of these on both.
TEST(FilePath, RootsAndDriveLettersDifferBySystem)
{
    struct Case {
        const char* text;
        bool absoluteLinux, absoluteWindows;
        bool rootLinux, rootWindows;
        const char* parentLinux;
        const char* parentWindows;
    } cases[] = {
        {"C:/Messungen/a.txt", false, true, false, true, "C:/Messungen", "C:/Messungen"},
        {"C:\\Messungen\\a.txt", false, true, false, true, "", "C:\\Messungen"},
        {"/daten/a.txt", true, false, true, true, "/daten", "/daten"},
        // mingw-w64's library reads no root name in "//server": a root directory only.
        {"//server/freigabe/a.txt", true, false, true, true, "//server/freigabe", "//server/freigabe"},
        {"C:a.txt", false, false, false, true, "", "C:"},
        {"Vergleich\\a.txt", false, false, false, false, "", "Vergleich"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path p = PathFromUtf8(c.text);
#ifdef _WIN32
        EXPECT_EQ(p.is_absolute(), c.absoluteWindows);
        EXPECT_EQ(p.has_root_path(), c.rootWindows);
        EXPECT_EQ(Utf8FromPath(p.parent_path()), c.parentWindows);
#else
        EXPECT_EQ(p.is_absolute(), c.absoluteLinux);
        EXPECT_EQ(p.has_root_path(), c.rootLinux);
        EXPECT_EQ(Utf8FromPath(p.parent_path()), c.parentLinux);
#endif
        // After StoredPathToUtf8 every separator is "/", which both systems read alike ("C:a.txt"
        // has none: its name keeps the drive on Linux).
        const fs::path q = PathFromUtf8(platform::StoredPathToUtf8(c.text));
        if (std::string(c.text).find_first_of("/\\") != std::string::npos) {
            EXPECT_EQ(Utf8FromPath(q.filename()), "a.txt");
        }
    }
}
