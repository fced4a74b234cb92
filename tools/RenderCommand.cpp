#include "tools/RenderCommand.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "print/AuswertungsSeite.h"
#include "platform/RecordingSurface.h"
#include "platform/TeeSurface.h"
#include "base/FilePath.h"
#include "platform/WriteReplacing.h"
#include "base/Text.h"
#include "platform/qt/PageOutput.h"
#include "tools/BatchCommand.h"
#include "tools/CliGuiApp.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"
#include "view/DiagrammAnsicht.h"
#include "view/DiagrammDruck.h"

namespace cli {

namespace {

// First and last page of a range over `count` pages; none when from > to.
struct Bereich {
    int von = 1;
    int bis = 0;
    int Anzahl() const { return bis >= von ? bis - von + 1 : 0; }
};

Bereich Clamp(const CliOptions& o, int count)
{
    Bereich b;
    b.von = o.pages ? o.pageFrom : 1;
    b.bis = o.pages ? std::min(o.pageTo, count) : count;
    return b;
}

// "page 12 of 3400" on a terminal while a long printout is written.
class Fortschritt {
public:
    explicit Fortschritt(bool an) : an_(an), start_(std::chrono::steady_clock::now()) {}
    ~Fortschritt() { Done(); }
    void Done()
    {
        if (shown_) std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }
    void Page(int n, int total)
    {
        if (!an_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::milliseconds(500) || now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        shown_ = true;
        std::fprintf(stderr, "\r%s: page %d of %d, %.1f s", kProgramm, n, total,
                     std::chrono::duration<double>(now - start_).count());
        std::fflush(stderr);
    }

private:
    bool an_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int RenderDocument(CliSession& session, const RenderAuftrag& auftrag, std::vector<std::string>& files)
{
    const CliOptions& options = session.options;
    CNivoraDoc& doc = *session.doc;
    const bool mitDiagramm = auftrag.kind != "evaluation";
    const bool mitAuswertung = auftrag.kind != "diagram";

    // Count first: a printout far longer than anyone prints is refused before a page is drawn.
    CDiagrammAnsicht ansicht(doc, &session.kontext);
    ansicht.Layout().SetStreifenProSeite(session.kontext.diagrammeProSeite);
    ansicht.SetRaster2m(options.grid2m);
    Bereich diagramm{1, 0}, auswertung{1, 0};
    int diagrammSeiten = 0, auswertungsSeiten = 0;
    if (mitDiagramm) {
        ansicht.ComputePages();
        diagrammSeiten = ansicht.Layout().SeitenAnzahl();
        diagramm = Clamp(options, diagrammSeiten);
    }
    if (mitAuswertung) {
        if (doc.ueberschreitungen.SortNeeded()) doc.ueberschreitungen.SortExceedances();
        doc.auswertungsDruck.BuildPages(doc.ueberschreitungen.EvaluationLines());
        auswertungsSeiten = doc.auswertungsDruck.PageCount();
        auswertung = Clamp(options, auswertungsSeiten);
    }
    const int seiten = diagramm.Anzahl() + auswertung.Anzahl();
    if (seiten > options.maxPages) {
        PrintError(options.file + ": the printout would have " + std::to_string(seiten) + " pages, more than " +
                   std::to_string(options.maxPages) +
                   "; choose pages with --pages A-B or raise the limit with --max-pages N");
        return 1;
    }
    if (seiten == 0) {
        const int alle = diagrammSeiten + auswertungsSeiten;
        PrintError("the printout has " + std::to_string(alle) + (alle == 1 ? " page" : " pages") +
                   ", none in the range asked for");
        return 1;
    }

    const auto landscape = platform::qt::Orientation::Landscape;
    const auto portrait = platform::qt::Orientation::Portrait;
    std::string error;
    std::unique_ptr<platform::qt::PageOutput> output;
    if (!auftrag.out.empty()) {
        output = std::make_unique<platform::qt::PageOutput>();
        platform::FilesRead schutz = doc.geleseneDateien;
        for (const std::string& s : auftrag.schutz) schutz.Add(s);
        output->Protect(schutz);
        if (auftrag.seite) output->OnPage([&auftrag, seiten](int n) { auftrag.seite(n, seiten); });
        if (!output->Open(auftrag.out, mitAuswertung ? portrait : landscape, error)) {
            PrintError(platform::FromCp1252(error));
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

    auto bereich = [&](bool quer) {
        if (options.printable)
            return SeitenRechteck{options.printableRect[0], options.printableRect[1], options.printableRect[2],
                                  options.printableRect[3]};
        return quer ? SeitenRechteck{} : kAuswertungsBlatt;
    };

    if (mitAuswertung) {
        AuswertungsDruckOptionen o;
        o.druckbereich = bereich(false);
        o.vonSeite = auswertung.von;
        o.bisSeite = auswertung.bis;
        PrintEvaluation(*surface, doc, o);
    }
    if (mitDiagramm) {
        if (output) output->SetOrientation(landscape);
        DiagrammDruckOptionen o;
        o.datum = options.date;
        o.druckbereich = bereich(true);
        o.vonSeite = diagramm.von;
        o.bisSeite = diagramm.bis;
        CDiagrammDruck(doc, session.kontext).Print(*surface, o, ansicht);
    }
    if (recorder) recorder->Flush();
    std::cout.flush();

    if (output) {
        const bool ok = output->Close(error);
        files = output->Files();
        if (!ok) {
            PrintError(platform::FromCp1252(error));
            return 1;
        }
    }
    if (options.log && !std::cout) {
        PrintError("the log could not be written");
        return 1;
    }
    return 0;
}

int RunRender(int argc, char** argv, const CliOptions& options)
{
    if (Batch(options)) return RunBatch(argc, argv, options);
    // One output goes into a folder that is there: like cp, render makes none for it.
    if (const std::filesystem::path folder = platform::PathFromUtf8(options.out).parent_path();
        !options.out.empty() && !folder.empty() && !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "nivora-cli render: %s: no such folder (create it first)\n",
                     platform::Utf8FromPath(folder).c_str());
        return 1;
    }

    CliGuiApp app(argc, argv);

    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;

    Fortschritt fortschritt(!options.quiet && !options.out.empty() && ::isatty(2));
    RenderAuftrag auftrag;
    auftrag.kind = options.kind;
    auftrag.out = options.out;
    auftrag.seite = [&](int n, int total) { fortschritt.Page(n, total); };
    std::vector<std::string> files;
    const int rc = RenderDocument(session, auftrag, files);
    fortschritt.Done();
    if (rc == 0)
        for (const std::string& f : files)
            if (!platform::IsStandardOutput(f)) PrintNote("wrote " + f);
    return rc;
}

}  // namespace cli
