// Opening a path: a ".zi4" opens the measurement beside it or is refused with a message;
// nothing is written in either case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NivoraDocFixture.h"
#include "document/OeffnenZiel.h"
#include "base/FilePath.h"

namespace {

namespace fs = std::filesystem;
using Art = OeffnenZiel::Art;

// Every file below the folder with its size, to show that nothing was written.
std::string Inhalt(const fs::path& dir)
{
    std::string s;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        s += e.path().lexically_relative(dir).string() + (e.is_directory() ? "/" : ":" + std::to_string(e.file_size())) + "\n";
    return s;
}

TEST(OeffnenZiel, AProcessingStateOpensItsMeasurementOrSaysWhyNot)
{
    doctest::TempFolder tmp("ziel");
    doctest::WriteFile(tmp / "a.txt", "x");
    doctest::WriteFile(tmp / "a.txt.zi4", "MASSSTAB=1\r\n");
    doctest::WriteFile(tmp / "B.DAT.ZI4", "");
    doctest::WriteFile(tmp / "allein.txt.zi4", "");
    doctest::WriteFile(tmp / ".zi4", "");
    fs::create_directories(tmp.path() / "ordner.zi4");
    fs::create_directories(tmp.path() / "mess");
    doctest::WriteFile(tmp / "mess.zi4", "");
    doctest::WriteFile(tmp / "B.DAT", "y");
    const std::string vorher = Inhalt(tmp.path());

    struct Fall {
        std::string eingabe;
        Art art;
        std::string pfad;        // what is opened, or the measurement named in the message
        std::string inMeldung;   // a part of the message; empty: no message
    } faelle[] = {
        {tmp / "a.txt", Art::Messdatei, tmp / "a.txt", ""},
        {tmp / "a.txt.zi4", Art::Messdatei, tmp / "a.txt", ""},
        {tmp / "B.DAT.ZI4", Art::Messdatei, tmp / "B.DAT", ""},
        {tmp / "allein.txt.zi4", Art::MessdateiFehlt, tmp / "allein.txt", "fehlt."},
        {tmp / "mess.zi4", Art::MessdateiOrdner, tmp / "mess", "der Ordner\n" + (tmp / "mess")},
        {tmp / "ordner.zi4", Art::Zi4IstOrdner, tmp / "ordner.zi4", "ist ein Ordner"},
        {tmp / ".zi4", Art::Zi4OhneName, tmp / ".zi4", "ohne Messdatei"},
        // A ".zi4" that does not exist is opened as it is and fails with the usual message.
        {tmp / "nichts.zi4", Art::Messdatei, tmp / "nichts.zi4", ""},
        {tmp / "a.zi4x", Art::Messdatei, tmp / "a.zi4x", ""},
    };
    for (const Fall& f : faelle) {
        const OeffnenZiel z = ZielZumOeffnen(f.eingabe);
        EXPECT_EQ(z.art, f.art) << f.eingabe;
        EXPECT_EQ(z.Oeffnen(), f.art == Art::Messdatei) << f.eingabe;
        EXPECT_EQ(z.pfad, f.pfad) << f.eingabe;
        if (f.inMeldung.empty()) {
            EXPECT_EQ(z.meldung, "") << f.eingabe;
        } else {
            EXPECT_NE(z.meldung.find(f.inMeldung), std::string::npos) << z.meldung;
            EXPECT_NE(z.meldung.find(f.eingabe), std::string::npos) << z.meldung;
        }
    }
    EXPECT_EQ(Inhalt(tmp.path()), vorher);
}

TEST(OeffnenZiel, TheMessageNamesBothFilesInWindows1252)
{
    doctest::TempFolder tmp("umlaut");
    const std::string zi4 = tmp / "Stra\xC3\x9F" "e.txt.zi4";
    std::ofstream(platform::PathFromUtf8(zi4)) << "";
    const OeffnenZiel z = ZielZumOeffnen(zi4);
    ASSERT_EQ(z.art, Art::MessdateiFehlt);
    EXPECT_EQ(z.meldung, "Die Datei\n" + (tmp / "Stra\xDF" "e.txt.zi4") + "\nist ein Bearbeitungsstand. Die zugeh\xF6rige Messdatei\n" +
                             (tmp / "Stra\xDF" "e.txt") + "\nfehlt.");
}

}  // namespace
