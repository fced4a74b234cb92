// Writes a processing-state file for a large generated run, for timing the open flow:
//   gen_zi4 MEASUREMENT SECTIONS EXCEEDANCES RANGE_END_DM
// writes MEASUREMENT.zi4 with SECTIONS sections and EXCEEDANCES exceedances (every tenth with a
// remark) spread evenly over 0..RANGE_END_DM, a few texts and a matching integrity code.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "state/Bearbeitungsstand.h"
#include "base/Util.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: gen_zi4 MEASUREMENT SECTIONS EXCEEDANCES RANGE_END_DM\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + ".zi4";
    const int sections = std::atoi(argv[2]);
    const int exceedances = std::atoi(argv[3]);
    const long long end = std::atoll(argv[4]);
    if (sections < 1 || exceedances < 0 || end < 2) return 2;

    std::string zi4;
    zi4 += "INITIIERT_MIT_PROGRAMMVERSION=040551000\r\n";
    zi4 += "UBERSCHRIFT_ZEILE_1=Benchmark " + std::to_string(sections) + " Abschnitte\r\n";
    zi4 += Sprintf("MANUVONBIS=0;%lld\r\n", end - 1);
    std::string abschnitte = "ABSCHNITTE=";
    for (int i = 0; i < sections; ++i) {
        long long von = end * i / sections;
        abschnitte += Sprintf("[%lld|%d|40|10|1.0|2.50|%d|AC 11 D S|||]", von, 300 + 25 * (i % 3), i % 7 == 6 ? 0 : 1);
    }
    zi4 += abschnitte + "\r\n";
    std::string u1 = "UEBERSCHREITUNGSDATEN_1=", u4 = "UEBERSCHREITUNGSDATEN_4=";
    for (int i = 0; i < exceedances; ++i) {
        long long st = end * i / exceedances + 7;
        u1 += Sprintf("[%lld;%d;%d;0;0;%d;;%.1f;;]", st, 45 + i % 20, 1 + i % 3, i % 13 == 0 ? 0 : 1, 40.0 + i % 9);
        if (i % 10 == 0)
            u4 += Sprintf("[%lld\xBFRiss Nr. %d{{CRLF}}zweite Zeile\xBF%d]", st, i, i % 20 == 0 ? 1 : 0);
    }
    zi4 += u1 + "\r\n" + u4 + "\r\n";
    zi4 += "FREIETEXTE=50_Anfang<1>_\r\n";
    zi4 += Sprintf("BEREICHSTEXTE=100_%lld_Bereich<2>_\r\n", end / 10);
    zi4 += Sprintf("BEREICHOHNEERKENNUNGDATEN=1000_%lld_Baustelle\r\n", 1000 + end / 50);
    zi4 += "KENNUNG=" + CBearbeitungsstand::KennungOfContent(zi4) + "\r\n";

    std::ofstream out(path, std::ios::binary);
    out << zi4;
    if (!out) {
        std::fprintf(stderr, "gen_zi4: cannot write %s\n", path.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s (%zu bytes)\n", path.c_str(), zi4.size());
    return 0;
}
