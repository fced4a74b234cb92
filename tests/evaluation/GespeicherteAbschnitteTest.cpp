// Sections from a stored processing state, through the open flow to the printed sums.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/NivoraDoc.h"
#include "document/AnwendungsKontext.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "evaluation/MapSeite.h"
#include "platform/Prompts.h"
#include "platform/RecordingSurface.h"

namespace fs = std::filesystem;

TEST(GespeicherteAbschnitte, ASectionBeyondTheRangeEndCountsNothingTwice)
{
    // The 30-m run of the fixture, evaluated from 0 to 10.1 m. The second stored section starts
    // at 25 m, beyond the range end; unnormalised it would run back from 25 m to 10.1 m and
    // print the exceedance at 20 m in both sections (sums 5, then 9).
    const fs::path ordner = fs::path(::testing::TempDir()) / "gespeicherte-abschnitte";
    fs::create_directories(ordner);
    const fs::path datei = ordner / "strecke.txt";
    fs::copy_file(fs::path(NIVORA_FIXTURES) / "evalprint" / "strecke.txt", datei,
                  fs::copy_options::overwrite_existing);
    std::ofstream(datei.string() + ".zi4", std::ios::binary)
        << "MANUVONBIS=0;101\n"
           "ABSCHNITTE=[0|350|40|10|1.5|2.0|1|AC 11 D S|||][250|300|40|10|1.0|2.5|1|Beton|||]\n"
           "UEBERSCHREITUNGSDATEN_1=[50;45;1;0;0;1;;47.0;;][200;45;2;0;0;1;;43.0;;]\n"
           "UEBERSCHREITUNGSDATEN_2=0.0;1.0;0.60;;;EUR;;;;;;;;;;;;\n";

    platform::SilentPrompts prompts;
    CNivoraDoc doc(VORGABEN(), &prompts);
    ASSERT_TRUE(doc.OnOpenDocument(datei.string()));
    EXPECT_EQ(doc.bearbeitungsstand.Get("ABSCHNITTE", "").find("[250|"), std::string::npos);

    platform::RecordingSurface s;
    const AnwendungsKontext kontext;
    const DruckErgebnis e = CDruckAuftrag(doc, kontext, CDruckAuftrag::Art::Auswertung).Print(s);
    EXPECT_EQ(e.seitenAnzahl, 1);
    int zeilenBei200 = 0;
    std::string letzteSeite;
    for (int i = 0; i < doc.auswertungsDruck.LineCount(); ++i) {
        const std::string z = doc.auswertungsDruck.Line(i);
        if (z.rfind("<<<200|", 0) == 0) ++zeilenBei200;
        if (z.rfind("FF ", 0) == 0) letzteSeite = z;
    }
    // 20 m lies beyond the range: printed in no section, counted nowhere.
    EXPECT_EQ(zeilenBei200, 0);
    EXPECT_EQ(MapSeite(letzteSeite).Get("SUMMEPQGES"), "1");
}
