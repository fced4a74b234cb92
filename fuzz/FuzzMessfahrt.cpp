// A measurement file's bytes through the readers of every format, the adjustments of the open
// flow and the export text. The first byte picks the program switches (bits 0-2), whether the
// bytes come as a stream or as content (bit 3) and the adjustments (bits 4-6).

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

    CMessFahrtDaten run(nullptr, schalter);
    if (mode & 8) {
        std::istringstream in(bytes);
        run.ReadFile(in);
    } else {
        run.ReadContent(bytes);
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
