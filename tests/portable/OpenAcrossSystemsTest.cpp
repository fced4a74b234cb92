// Opening measurements the same way on Linux and Windows: folders with umlauts, comparison
// paths written on Windows, line ends and control bytes that a text-mode open would change.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "NivoraDocFixture.h"
#include "base/FilePath.h"
#include "base/Text.h"

namespace fs = std::filesystem;
using namespace doctest;
using platform::PathFromUtf8;
using platform::Utf8FromPath;

namespace {

std::string Points(const CMessFahrtDaten& run)
{
    std::string s;
    for (size_t i = 0; i < run.messungen.size(); ++i) {
        const MESSUNG& m = run.messungen[i];
        s += std::to_string(m.station) + " " + std::to_string(m.wert) + " " + std::to_string(m.breite) + " " +
             std::string(run.Kommentar(i)) + "\n";
    }
    return s;
}

// Creates folder/name (UTF-8) with the bytes; the folder may be new.
void Put(const std::string& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(PathFromUtf8(folder));
    std::ofstream out(PathFromUtf8(folder + "/" + name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(OpenAcrossSystems, MeasurementAndStateInAFolderBeyondAscii)
{
    TempFolder tmp("ordner");
    const std::string ordner = Utf8FromPath(tmp.path()) + "/Stra\xC3\x9F" "e \xE2\x82\xAC 4";
    Put(ordner, "m\xC3\xB6ssingen.txt", Format7(Strecke(0, 10, 1)));
    Put(ordner, "m\xC3\xB6ssingen.txt.zi4", WithKennung("MASSSTAB_DER_LAENGE=250\r\n"));

    RecordingPrompts prompts;
    CNivoraDoc doc(VORGABEN(), &prompts);
    ASSERT_TRUE(doc.OnOpenDocument(ordner + "/m\xC3\xB6ssingen.txt"));
    EXPECT_EQ(doc.messfahrt.messungen.size(), 11u);
    EXPECT_TRUE(doc.bearbeitungsstand.vorhanden);
    EXPECT_EQ(doc.bearbeitungsstand.massstab, 250);
    EXPECT_TRUE(prompts.Messages().empty());
}

// A processing state names its comparison runs in Windows-1252 with "\". A relative path is
// looked for beside the measurement on both systems; one with a root (a drive letter, "\",
// "/") names a place and is not. A full path in the system's own form opens anywhere.
TEST(OpenAcrossSystems, ComparisonPathsWrittenOnWindows)
{
    struct Case {
        const char* name;
        std::string stored;    // Windows-1252; "%s" for the comparison folder, cp1252 too
        const char* ablage;    // where the file lies: "" beside the measurement, else below
        const char* datei;     // its name (UTF-8)
        bool gelesen;
    } cases[] = {
        {"subfolder-backslash", "Vergleich\\Stra\xDF" "e.txt", "Vergleich", "Stra\xC3\x9F" "e.txt", true},
        {"euro-sign", "vgl \x80.txt", "", "vgl \xE2\x82\xAC.txt", true},
        {"drive-letter", "C:\\nirgends\\vgl.txt", "", "vgl.txt", false},
        {"backslash-root", "\\vgl.txt", "", "vgl.txt", false},
        {"slash-root", "/vgl.txt", "", "vgl.txt", false},
        {"full-path", "%s", "", "vgl \xC3\xA4.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder mainDir("main");
        const std::string haupt = Utf8FromPath(mainDir.path());
        const std::string ablage = *c.ablage ? haupt + "/" + c.ablage : haupt;
        Put(ablage, c.datei, Format7({{0, 1.0, 3.5}, {1, 2.0, 3.5}, {2, 3.0, 3.5}}));
        std::string stored = c.stored;
        if (stored == "%s") {
            // The system's own full form: "C:\...\vgl ä.txt" on Windows, "/tmp/.../vgl ä.txt" on Linux.
            stored = platform::ToCp1252(Utf8FromPath(PathFromUtf8(ablage + "/" + c.datei).make_preferred()));
        }
        Put(haupt, "haupt.txt", Format7(Strecke(0, 5, 1)));
        Put(haupt, "haupt.txt.zi4", WithKennung("VGL_PATH_1=" + stored + "\r\n"));

        RecordingPrompts prompts;
        CNivoraDoc doc(VORGABEN(), &prompts);
        ASSERT_TRUE(doc.OnOpenDocument(haupt + "/haupt.txt"));
        const CMessFahrtDaten& v = doc.vergleichsfahrten[0];
        EXPECT_EQ(v.IsRead(), c.gelesen) << stored;
        if (c.gelesen) {
            EXPECT_EQ(v.messungen.size(), 3u);
        }
    }
}

// The bytes on disk reach the readers unchanged: CR LF, a lone CR, Ctrl-Z (end of file for a
// Windows text-mode stream) and NUL read the same from a file as from memory.
TEST(OpenAcrossSystems, FileBytesReachTheReadersUnchanged)
{
    const std::string lf = "14.05.2024 09:32:10\nMessstelle: Teststrecke\nPosition;Abweichung;Breite;Bemerkung\n"
                           "0.0;1.0;3.50;0;\n1.0;2.0;3.50;1;Kante\n2.0;3.0;3.50;0;\n";
    auto crlf = [](std::string s) {
        for (size_t p = 0; (p = s.find('\n', p)) != std::string::npos; p += 2) s.replace(p, 1, "\r\n");
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"lf", lf},
        {"crlf", crlf(lf)},
        {"ctrl-z-in-remark", crlf(lf).replace(crlf(lf).find("Kante"), 5, "Ka\x1Ante")},
        {"ctrl-z-and-nul-behind", crlf(lf) + std::string("\x1A\0Rest\r\n", 7)},
        {"cr-before-lf-only-at-end", lf.substr(0, lf.size() - 1) + "\r\n"},
    };
    TempFolder tmp("bytes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pfad = tmp / (std::string(c.name) + ".txt");
        WriteFile(pfad, c.bytes);
        EXPECT_EQ(Slurp(pfad), c.bytes);

        CMessFahrtDaten ausSpeicher;
        std::istringstream in(c.bytes);
        ausSpeicher.ReadFromArchive(in, pfad);
        CNivoraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(pfad));
        EXPECT_EQ(Points(doc.messfahrt), Points(ausSpeicher));
        EXPECT_EQ(doc.messfahrt.messungen.size(), 3u);
        EXPECT_EQ(doc.messfahrt.FileText(), ausSpeicher.FileText());
    }
}
