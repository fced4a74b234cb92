#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "document/AnwendungsEinstellungen.h"
#include "state/Vorgaben.h"
#include "platform/IniSettings.h"
#include "platform/qt/QtSettings.h"

namespace {

// A settings file as `nivora --settings` and `nivora-cli --settings` are given it: the desktop
// program reads it through QSettings, the headless one through IniSettings. Both must read
// every default field alike, or the two programs draw the same file differently.
TEST(EinstellungsDatei, BothReadersGiveTheSameDefaults)
{
    // Every field of the table set away from its built-in value: numbers, hex, blanks around
    // "=", a quoted text, a text with a Windows-1252 letter (written as UTF-8), comments.
    std::string ini = "; Nivora settings\n[Farben]\n";
    int n = 1;
    for (const VorgabenFeld& f : VorgabenFelder()) {
        if (f.gruppe != "Farben") continue;
        ini += f.name + (n % 2 ? " = " : "=") + (n % 3 ? std::to_string(0x10101 * n) : "0x" + std::to_string(n)) + "\n";
        ++n;
    }
    ini += "[Dicken]\n";
    for (const VorgabenFeld& f : VorgabenFelder())
        if (f.gruppe == "Dicken") ini += f.name + "=" + std::to_string(20 + n++) + "\n";
    ini += "[Druck]\nlinkerRand=1\nVarKanzeigen=0\nNummerierung=1\nMetadatenAufFolgeseiten=1\nDisplaySpeed=0\n"
           "[Sonstiges]\nSpiegelabfrageAbschalten=1\nCheckNegativ=1\nWaerung=2\n"
           "NrAusWertung=\"Anlage 7\"\nNrDiagramme=Beilage \xC3\xA4 8\nDiagrammeProSeite=2\n";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pfad = dir.filePath(QStringLiteral("einstellungen.ini")).toStdString();
    {
        std::ofstream out(pfad, std::ios::binary);
        out << ini;
    }
    platform::IniSettings cli;
    ASSERT_TRUE(cli.Load(pfad));
    EXPECT_TRUE(cli.IgnoredLines().empty());
    platform::qt::QtSettings desktop(pfad);

    const VORGABEN ausCli = ReadVorgabenNeueFahrten(cli);
    const VORGABEN ausDesktop = ReadVorgabenNeueFahrten(desktop);
    const VORGABEN eingebaut;
    for (const VorgabenFeld& f : VorgabenFelder()) {
        if (f.art == VorgabenFeld::Art::Text) {
            EXPECT_EQ(ausCli.*(f.text), ausDesktop.*(f.text)) << f.name;
            EXPECT_NE(ausCli.*(f.text), eingebaut.*(f.text)) << f.name << " was not read";
        } else {
            EXPECT_EQ(f.Zahl(ausCli), f.Zahl(ausDesktop)) << f.name;
            EXPECT_NE(f.Zahl(ausCli), f.Zahl(eingebaut)) << f.name << " was not read";
        }
    }
    EXPECT_TRUE(ausCli == ausDesktop);
    EXPECT_EQ(ausCli.NrAusWertung, "Anlage 7");
    EXPECT_EQ(ausCli.NrDiagramme, "Beilage \xE4 8") << "texts are Windows-1252 in the core";

    AnwendungsKontext kCli, kDesktop;
    LoadAnwendungsKontext(kCli, &cli, "");
    LoadAnwendungsKontext(kDesktop, &desktop, "");
    EXPECT_EQ(kCli.diagrammeProSeite, 2);
    EXPECT_EQ(kDesktop.diagrammeProSeite, 2);
}

}  // namespace
