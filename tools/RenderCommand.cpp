#include "tools/RenderCommand.h"

#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <memory>

#include "evaluation/AuswertungsSeite.h"
#include "platform/RecordingSurface.h"
#include "platform/TeeSurface.h"
#include "platform/Text.h"
#include "platform/qt/PageOutput.h"
#include "platform/qt/QtSetup.h"
#include "tools/CliSession.h"
#include "view/DiagrammDruck.h"

namespace cli {

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: nivora-cli render FILE --kind diagram|evaluation [--out PATH.pdf|PATH.svg|PATH.png]\n"
                 "                  [--log] [--pages A-B] [--date DD.MM.YYYY] [--strips 2|3] [--grid2m]\n"
                 "                  [--printable LEFT,TOP,RIGHT,BOTTOM] [--kilometrage \"START;DIR\"] [--mirror]\n"
                 "                  [--settings FILE.ini] [--lang FILE]\n");
    return 2;
}

}  // namespace

int RunRender(int argc, char** argv, const std::vector<std::string>& args)
{
    CliOptions options;
    if (!ParseOptions("render", args, true, options)) return Usage();

    platform::qt::UseOffscreenPlatformByDefault();
    QGuiApplication app(argc, argv);
    platform::qt::ResetNumericLocale();

    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;
    CNivoraDoc& doc = *session.doc;

    const bool diagram = options.kind == "diagram";
    const auto orientation = diagram ? platform::qt::Orientation::Landscape : platform::qt::Orientation::Portrait;

    std::string error;
    std::unique_ptr<platform::qt::PageOutput> output;
    if (!options.out.empty()) {
        output = std::make_unique<platform::qt::PageOutput>();
        if (!output->Open(options.out, orientation, error)) {
            std::fprintf(stderr, "nivora-cli render: %s\n", platform::FromCp1252(error).c_str());
            return 1;
        }
    }
    // The log measures texts like the real pages do.
    platform::qt::QtSurface metrics;
    std::unique_ptr<platform::RecordingSurface> recorder;
    if (options.log) {
        platform::RecordingSurface::Options ro;
        ro.metrics = &metrics;
        ro.log = &std::cout;
        ro.keepRecords = false;
        recorder = std::make_unique<platform::RecordingSurface>(ro);
    }
    std::unique_ptr<platform::TeeSurface> tee;
    platform::Surface* surface = nullptr;
    if (output && recorder) {
        tee = std::make_unique<platform::TeeSurface>(output->GetSurface(), *recorder);
        surface = tee.get();
    } else if (output) {
        surface = &output->GetSurface();
    } else {
        surface = recorder.get();
    }

    SeitenRechteck bereich = diagram ? SeitenRechteck{} : kAuswertungsBlatt;
    if (options.printable)
        bereich = SeitenRechteck{options.printableRect[0], options.printableRect[1], options.printableRect[2],
                                 options.printableRect[3]};

    int seiten = 0, gedruckt = 0;
    if (diagram) {
        DiagrammDruckOptionen o;
        o.streifenProSeite = session.kontext.diagrammeProSeite;
        o.raster2m = options.grid2m;
        o.datum = options.date;
        o.druckbereich = bereich;
        if (options.pages) {
            o.vonSeite = options.pageFrom;
            o.bisSeite = options.pageTo;
        }
        CDiagrammDruck druck(doc, session.kontext);
        DiagrammDruckErgebnis r = druck.Print(*surface, o);
        seiten = r.seitenAnzahl;
        gedruckt = r.Gedruckt();
    } else {
        AuswertungsDruckOptionen o;
        o.druckbereich = bereich;
        if (options.pages) {
            o.vonSeite = options.pageFrom;
            o.bisSeite = options.pageTo;
        }
        AuswertungsDruckErgebnis r = PrintEvaluation(*surface, doc, o);
        seiten = r.seitenAnzahl;
        gedruckt = r.bisSeite >= r.vonSeite ? r.bisSeite - r.vonSeite + 1 : 0;
    }
    if (recorder) recorder->Flush();
    std::cout.flush();

    bool ok = true;
    if (output && !output->Close(error)) {
        std::fprintf(stderr, "nivora-cli render: %s\n", platform::FromCp1252(error).c_str());
        ok = false;
    }
    if (gedruckt == 0) {
        std::fprintf(stderr, "nivora-cli render: the printout has %d page%s, none in the range asked for\n", seiten,
                     seiten == 1 ? "" : "s");
        return 1;
    }
    if (output)
        for (const std::string& f : output->Files()) std::fprintf(stderr, "wrote %s\n", f.c_str());
    return ok ? 0 : 1;
}

}  // namespace cli
