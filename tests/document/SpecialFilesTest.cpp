// Every file the programs read may turn out to be a folder, a FIFO, a device, a link loop or
// far too large. Each is refused or skipped the way a missing or unreadable file is, at once,
// and never with an exception.

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "NivoraDocFixture.h"
#include "document/RecentVerwaltung.h"
#include "document/Uebersetzung.h"
#include "platform/IniSettings.h"
#include "platform/ReadOnlyFile.h"
#include "CliRun.h"

using namespace doctest;
using platform::MessageKind;

namespace {

enum class Art { Ordner, Fifo, GeraetLink, LinkKreis, Gross };

const char* Name(Art a)
{
    switch (a) {
    case Art::Ordner: return "folder";
    case Art::Fifo: return "fifo";
    case Art::GeraetLink: return "link-to-dev-zero";
    case Art::LinkKreis: return "link-loop";
    case Art::Gross: return "too-large";
    }
    return "";
}

// Puts the special file at path. A FIFO has no writer, so a blocking open would wait forever.
void Anlegen(Art a, const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (a) {
    case Art::Ordner: fs::create_directories(path); break;
    case Art::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Art::GeraetLink: fs::create_symlink("/dev/zero", path); break;
    case Art::LinkKreis:
        fs::remove(path + "-kreis", ec);
        fs::create_symlink(path + "-kreis", path);
        fs::create_symlink(path, path + "-kreis");
        break;
    case Art::Gross:
        std::ofstream(path).close();
        fs::resize_file(path, platform::kCompanionFileLimit + 1);   // sparse
        break;
    }
}

// Guards against a read that blocks: the test process ends instead of hanging.
struct Wecker {
    explicit Wecker(unsigned s) { ::alarm(s); }
    ~Wecker() { ::alarm(0); }
};

int Bemerkte(const CMessFahrtDaten& run)
{
    int n = 0;
    for (size_t i = 0; i < run.messungen.size(); ++i) n += run.HatKommentar(i);
    return n;
}

}  // namespace

TEST(SpecialFiles, DocumentInputsAreRefusedOrSkipped)
{
    Wecker wecker(120);
    TempFolder dir("special");
    const std::string messpfad = dir / "strecke.txt";
    WriteFile(messpfad, Format7(Strecke(0, 500, 10)));   // 51 points
    const std::string f5 = dir / "tannbach.dat";
    fs::copy_file(fs::path(NIVORA_EXAMPLES) / "f5-tannbach.dat", f5);
    const std::string pgc = dir / "tannbach.PGC";

    // With its own remark file the format-5 run has remarks; the cases below must lose them.
    fs::copy_file(fs::path(NIVORA_EXAMPLES) / "f5-tannbach.PGC", pgc);
    {
        CNivoraDoc doc(VORGABEN(), nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(f5));
        ASSERT_GT(Bemerkte(doc.messfahrt), 0);
    }

    const std::string reason[] = {"is a directory", "not a regular file", "not a regular file",
                                  "Too many levels of symbolic links", ""};
    for (Art art : {Art::Ordner, Art::Fifo, Art::GeraetLink, Art::LinkKreis, Art::Gross}) {
        SCOPED_TRACE(Name(art));
        const bool gross = art == Art::Gross;

        // The measurement itself: refused with the system's reason (a large file is a file).
        if (!gross) {
            const std::string p = dir / "messung.txt";
            Anlegen(art, p);
            RecordingPrompts prompts;
            CNivoraDoc doc(VORGABEN(), &prompts);
            EXPECT_FALSE(doc.OnOpenDocument(p));
            EXPECT_EQ(doc.letzterFehler, CNivoraDoc::OpenError::CannotOpen);
            EXPECT_EQ(doc.letzterFehlerGrund, reason[static_cast<int>(art)]);
            EXPECT_EQ(prompts.Count("busy-on"), 0);
        }

        // The processing state: no state, the first-load question comes; a large one is named.
        {
            Anlegen(art, messpfad + ".zi4");
            RecordingPrompts prompts;
            CNivoraDoc doc(VORGABEN(), &prompts);
            ASSERT_TRUE(doc.OnOpenDocument(messpfad));
            EXPECT_FALSE(doc.bearbeitungsstand.vorhanden);
            EXPECT_EQ(prompts.Count("firstload"), 1);
            EXPECT_EQ(doc.bearbeitungsstand.Get("MANUVONBIS", ""), "0;5001");
            const auto messages = prompts.Messages();
            ASSERT_EQ(messages.size(), gross ? 1u : 0u);
            if (gross) {
                EXPECT_EQ(messages[0].kind, MessageKind::Warning);
                EXPECT_NE(messages[0].text.find("strecke.txt.zi4 ist gr\xF6\xDF" "er als 16 MiB"), std::string::npos)
                    << messages[0].text;
            }
            fs::remove_all(messpfad + ".zi4");
        }

        // The remark file of format 5: no remarks; a large one is named.
        {
            Anlegen(art, pgc);
            RecordingPrompts prompts;
            CNivoraDoc doc(VORGABEN(), &prompts);
            ASSERT_TRUE(doc.OnOpenDocument(f5));
            EXPECT_EQ(doc.messfahrt.messungen.size(), 90u);
            EXPECT_EQ(Bemerkte(doc.messfahrt), 0);
            const auto messages = prompts.Messages();
            ASSERT_EQ(messages.size(), gross ? 1u : 0u);
            if (gross) { EXPECT_NE(messages[0].text.find("tannbach.PGC\nist gr\xF6\xDF" "er als 16 MiB"), std::string::npos); }
        }

        // A comparison run: the slot stays empty, without a message.
        if (!gross) {
            const std::string vgl = dir / "vergleich.txt";
            Anlegen(art, vgl);
            WriteFile(messpfad + ".zi4", WithKennung("VGL_PATH_1=" + vgl + "\r\nVGL_PATH_2=vergleich.txt\r\n"));
            RecordingPrompts prompts;
            CNivoraDoc doc(VORGABEN(), &prompts);
            ASSERT_TRUE(doc.OnOpenDocument(messpfad));
            for (const auto& v : doc.vergleichsfahrten) EXPECT_TRUE(v.messungen.empty());
            EXPECT_TRUE(prompts.Messages().empty());
            fs::remove(messpfad + ".zi4");
        }

        // Translation table, settings and selection lists.
        {
            const std::string p = dir / "datei.txt";
            Anlegen(art, p);
            CUebersetzung t;
            EXPECT_FALSE(t.LoadFile(p));
            EXPECT_EQ(t.Lookup("PLOTPAGE_DATE", true), "Messung vom :");

            platform::IniSettings ini;
            std::string why;
            EXPECT_FALSE(ini.Load(p, &why));
            EXPECT_EQ(why, gross ? platform::TooLargeReason(platform::kCompanionFileLimit) : reason[static_cast<int>(art)]);

            CRecentVerwaltung recent;
            int fehler = 0;
            EXPECT_FALSE(recent.Load(p, fehler));
            EXPECT_NE(fehler, 0);
            EXPECT_FALSE(recent.geladen);
            EXPECT_TRUE(recent.listen.empty());
        }
    }
}

// nivora-cli: a settings file that is no file ends with a message and exit 1, not an abort;
// a measurement behind a link loop says so.
TEST(SpecialFiles, CliNamesTheReason)
{
    Wecker wecker(120);
    TempFolder dir("cli");
    const std::string messung = dir / "strecke.txt";
    WriteFile(messung, Format7(Strecke(0, 100, 10)));
    struct Case {
        Art art;
        bool alsEinstellungen;   // the special file is --settings, otherwise the measurement
        std::string meldung;
    } cases[] = {
        {Art::Ordner, true, "cannot read the settings file " + (dir / "x") + ": is a directory"},
        {Art::Fifo, true, "cannot read the settings file " + (dir / "x") + ": not a regular file"},
        {Art::Gross, true, "cannot read the settings file " + (dir / "x") + ": larger than 16 MiB"},
        {Art::LinkKreis, false, (dir / "x") + ": Too many levels of symbolic links"},
        {Art::Fifo, false, (dir / "x") + ": not a regular file"},
        {Art::Ordner, false, (dir / "x") + ": is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.art)) + (c.alsEinstellungen ? " settings" : " measurement"));
        Anlegen(c.art, dir / "x");
        for (const char* befehl : {"inspect", "render"}) {
            std::string args = std::string(befehl) + " ";
            args += c.alsEinstellungen ? clitest::Quote(messung) + " --settings " + clitest::Quote(dir / "x")
                                       : clitest::Quote(dir / "x");
            args += std::string(befehl) == "render" ? " --kind diagram --log" : " --summary";
            const clitest::Result r = clitest::RunCli(args);
            EXPECT_EQ(r.status, 1) << befehl << "\n" << r.err;
            EXPECT_NE(r.err.find("nivora-cli: error: " + c.meldung + "\n"), std::string::npos) << befehl << "\n" << r.err;
        }
    }
}
