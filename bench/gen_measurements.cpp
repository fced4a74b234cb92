// Writes synthetic measurement files.
//   gen_measurements examples DIR   the generated examples (format 7 main example, PM01BS02 and
//                                   its IMEXPORT001 export); examples/ holds their output
//   gen_measurements large DIR      format 7 and PM01BS02 files of 100,000 and 1,000,000 points
//                                   at 0.1 m for the reading benchmarks (never commit these)
//   gen_measurements batch DIR [N]  N (default 100) format 7 files of 10,000 points at 0.1 m,
//                                   strasse-001.txt ..., for timing renders of many files

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MeasurementGen.h"
#include "measurement/MessFahrtDaten.h"

namespace {

bool Write(const std::string& dir, const std::string& name, const std::string& bytes)
{
    std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

gen::Pm01bs02Spec WeidenwegSpec()
{
    gen::Pm01bs02Spec s;
    s.points = 1501;
    s.startKm = 1.2;
    s.headerLines = {"Zeitstempel|03.06.2024 14:05:41", "Dienststelle|Tiefbauamt Weidenau",
                     "Abteilung|Strassenunterhaltung",  "Pruefer|S. Hartmann",
                     "Str.-Typ|G",                       "Str.-Nr.|Weidenweg",
                     "Messlaenge|150 m"};
    s.widths = {{0.0, 3.00}, {90.0, 3.25}};
    s.remarkEvery = 250;
    // UTF-8 umlauts: the reader folds them into Windows-1252.
    s.remarks = {"Schachtdeckel", "L\xC3\xA4ngsriss", "Flickstelle", "\xC3\x9C" "bergang Pflaster", "Gully",
                 "Fahrbahnsch\xC3\xA4" "den"};
    return s;
}

int Examples(const std::string& dir)
{
    gen::Format7Spec f7;
    f7.points = 3201;   // 0 to 320 m
    f7.headerLines = {"Messstelle: Lindenallee (K 4711)", "Dienststelle: Strassenbauamt Lindenfeld",
                      "Pruefer: M. Berger", "Position;Abweichung;Breite;Bemerkung"};
    f7.widths = {{0.0, 3.50}, {120.0, 3.75}, {250.0, 3.25}};
    f7.remarkEvery = 400;
    // Format 7 remarks are taken as they are: Windows-1252 bytes.
    f7.remarks = {"Riss quer", "Schachtdeckel", "Fahrbahnsch\xE4" "den", "Flickstelle", "Fuge",
                  "Bordsteinabsenkung", "Einm\xFCndung Ahornweg", "Querrinne"};
    bool ok = Write(dir, "f7-lindenallee.txt", gen::Format7(f7));

    std::string pbs = gen::Pm01bs02(WeidenwegSpec());
    ok = Write(dir, "f1002-pm01bs02-weidenweg.pbs", pbs) && ok;

    // The exchange text is what the export writes for this measurement.
    ProgrammSchalter schalter;
    schalter.oesterreichModus = true;
    CMessFahrtDaten run(nullptr, schalter);
    if (!run.ReadContent(pbs)) {
        std::fprintf(stderr, "the generated PM01BS02 file does not read\n");
        return 1;
    }
    ok = Write(dir, "f1002-imexport001-weidenweg.exp", run.ExportText(true, ";")) && ok;
    return ok ? 0 : 1;
}

int Large(const std::string& dir)
{
    bool ok = true;
    for (std::size_t n : {std::size_t{100000}, std::size_t{1000000}}) {
        std::string tag = n == 100000 ? "100k" : "1m";
        gen::Format7Spec f7;
        f7.points = n;
        f7.headerLines = {"Messstelle: Prueffeld Nord", "Position;Abweichung;Breite;Bemerkung"};
        f7.widths = {{0.0, 3.50}, {static_cast<double>(n) * 0.05, 3.75}};
        ok = Write(dir, "f7-" + tag + ".txt", gen::Format7(f7)) && ok;

        gen::Pm01bs02Spec pm;
        pm.points = n;
        pm.headerLines = {"Zeitstempel|01.07.2024 08:00:00", "Dienststelle|Prueffeld Nord"};
        ok = Write(dir, "pm01bs02-" + tag + ".pbs", gen::Pm01bs02(pm)) && ok;
    }
    return ok ? 0 : 1;
}

int Batch(const std::string& dir, int count)
{
    bool ok = true;
    for (int i = 1; i <= count; ++i) {
        gen::Format7Spec f7;
        f7.points = 10000;
        f7.headerLines = {"Messstelle: Strasse " + std::to_string(i), "Position;Abweichung;Breite;Bemerkung"};
        f7.widths = {{0.0, 3.50}, {400.0, 3.75}, {700.0, 3.25}};
        f7.remarkEvery = 500;
        f7.remarks = {"Riss quer", "Schachtdeckel", "Flickstelle"};
        char name[32];
        std::snprintf(name, sizeof name, "strasse-%03d.txt", i);
        ok = Write(dir, name, gen::Format7(f7)) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc == 3 || argc == 4 ? argv[1] : "";
    if (mode == "examples" && argc == 3) return Examples(argv[2]);
    if (mode == "large" && argc == 3) return Large(argv[2]);
    if (mode == "batch") return Batch(argv[2], argc == 4 ? std::atoi(argv[3]) : 100);
    std::fprintf(stderr, "usage: gen_measurements examples|large DIR | batch DIR [N]\n");
    return 2;
}
