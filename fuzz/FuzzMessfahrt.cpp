// A measurement file's bytes through the readers of every format, the adjustments of the open
// flow and the export text. The first byte picks the program switches (bits 0-2), whether the
// bytes come as a stream or as content (bit 3), the adjustments (bits 4-6) and whether the
// bytes are read a second time without their lines, which must give the same run (bit 7).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"

#include "measurement/MessFahrtDaten.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ProgrammSchalter schalter;
    schalter.exportVerfuegbar = mode & 1;
    schalter.korrekturwertVerfuegbar = mode & 2;
    schalter.oesterreichModus = mode & 4;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto read = [&](CMessFahrtDaten& r) {
        if (mode & 8) {
            std::istringstream in(bytes);
            r.ReadFile(in);
        } else {
            r.ReadContent(bytes);
        }
    };
    CMessFahrtDaten run(nullptr, schalter);
    read(run);
    if (mode & 128) {
        CMessFahrtDaten ohne(nullptr, schalter);
        ohne.zeilenBehalten = false;
        read(ohne);
        bool same = ohne.gelesen == run.gelesen && ohne.dateiformat == run.dateiformat &&
                    ohne.unvollstaendig == run.unvollstaendig && ohne.abgebrochenBeiZeile == run.abgebrochenBeiZeile &&
                    ohne.zeilen.size() == run.zeilen.size() && ohne.zeilen.Gehalten() == 0 &&
                    ohne.kopfText == run.kopfText && ohne.grenzwert == run.grenzwert &&
                    ohne.exportZeilen == run.exportZeilen && ohne.messungen.size() == run.messungen.size();
        for (size_t i = 0; same && i < run.messungen.size(); ++i) {
            const MESSUNG& a = ohne.messungen[i];
            const MESSUNG& b = run.messungen[i];
            same = a.station == b.station && a.wert == b.wert && a.breite == b.breite &&
                   ohne.Kommentar(i) == run.Kommentar(i) && ohne.HatKommentar(i) == run.HatKommentar(i);
        }
        if (!same) __builtin_trap();
    }
    if (!run.IsRead()) return 0;

    if (mode & 16) run.kilometrierungAngepasst = (mode & 32) ? "1000;1" : "-250;0";
    if (mode & 64) run.MirrorStations();
    run.ApplyKilometrage();
    run.RangeToWholeRun();
    run.SetCalibration(mode & 32 ? 5 : -5);
    (void)run.FileText();
    (void)CMessFahrtDaten::HeaderItems(run.kopfText, 6);
    for (int i = 0; i < run.SelectionCount(); i += 1 + run.SelectionCount() / 8) {
        int station = 0, original = 0;
        std::string remark;
        run.RemarkPointAt(i, station, original, remark);
    }
    if (schalter.exportVerfuegbar) (void)run.ExportText(mode & 16, mode & 32 ? ";" : "\t");
    return 0;
}
