/*
 * Works from the ending and at most two file-system queries: first the path itself, then the same
 * path without its last four characters. The result starts out as "open the path as given", and
 * each later branch overwrites just what differs, so an early return already carries a complete
 * answer. Paths stay UTF-8 for the file system; the Windows-1252 copies serve the message texts.
 */
#include "document/OeffnenZiel.h"

#include <filesystem>

#include "base/Util.h"
#include "base/FilePath.h"
#include "base/Text.h"
#include "resources/OeffnenTexte.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kEndung[] = ".zi4";
constexpr std::size_t kEndungLaenge = 4;

bool IstTrenner(char c)
{
    return c == '/' || c == '\\';
}

}  // namespace

bool IstBearbeitungsstandPfad(const std::string& path)
{
    // Without this check the subtraction below would wrap around for a path shorter than the
    // ending.
    if (path.size() < kEndungLaenge) return false;
    for (std::size_t i = 0; i < kEndungLaenge; ++i) {
        char c = path[path.size() - kEndungLaenge + i];
        // Folds ASCII capitals by hand, so the result does not depend on the locale: ".ZI4"
        // matches ".zi4".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != kEndung[i]) return false;
    }
    return true;
}

OeffnenZiel ZielZumOeffnen(const std::string& path)
{
    OeffnenZiel ziel;
    ziel.pfad = path;
    if (!IstBearbeitungsstandPfad(path)) return ziel;

    std::error_code ec;
    // With the error_code overload a failing query does not throw; it yields a status that the
    // exists check below counts as not there.
    const fs::file_status zi4 = fs::status(platform::PathFromUtf8(path), ec);
    const std::string zi4Text = platform::ToCp1252(path);
    if (fs::is_directory(zi4)) {
        ziel.art = OeffnenZiel::Art::Zi4IstOrdner;
        ziel.meldung = Sprintf(oeffnentexte::kZi4IstOrdner, zi4Text.c_str());
        return ziel;
    }
    // A ".zi4" path that names nothing is opened as it is, so that the usual message says so.
    if (!fs::exists(zi4)) return ziel;

    const std::string messpfad = path.substr(0, path.size() - kEndungLaenge);
    // "dir/.zi4" leaves "dir/", which would otherwise pass for a measurement that is a folder.
    if (messpfad.empty() || IstTrenner(messpfad.back())) {
        ziel.art = OeffnenZiel::Art::Zi4OhneName;
        ziel.meldung = Sprintf(oeffnentexte::kZi4OhneName, zi4Text.c_str());
        return ziel;
    }
    const std::string messText = platform::ToCp1252(messpfad);
    const fs::file_status mess = fs::status(platform::PathFromUtf8(messpfad), ec);
    // Set before the checks, so a refusal for a missing measurement or a folder also names the
    // measurement's path.
    ziel.pfad = messpfad;
    if (fs::is_directory(mess)) {
        ziel.art = OeffnenZiel::Art::MessdateiOrdner;
        ziel.meldung = Sprintf(oeffnentexte::kMessdateiOrdner, zi4Text.c_str(), messText.c_str());
    } else if (!fs::exists(mess)) {
        ziel.art = OeffnenZiel::Art::MessdateiFehlt;
        ziel.meldung = Sprintf(oeffnentexte::kMessdateiFehlt, zi4Text.c_str(), messText.c_str());
    }
    return ziel;
}
