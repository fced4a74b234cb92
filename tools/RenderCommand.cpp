/*
 * Draws a document's evaluation pages, diagram pages or both into an output file, a text log or
 * both at once. RunRender passes batches on to RunBatch; for a single output it checks the folder,
 * opens the session and calls RenderDocument. That function sets up one print job per kind and
 * counts the pages before it opens any output, so a refused printout leaves no file begun. The
 * jobs then draw one after the other onto the same surface, and the output is closed last.
 */
#include "tools/RenderCommand.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "print/DruckAuftrag.h"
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

namespace cli {

namespace {

// "page 12 of 3400" on a terminal while a long printout is written.
class Fortschritt {
public:
    explicit Fortschritt(bool an) : an_(an), start_(std::chrono::steady_clock::now()) {}
    ~Fortschritt() { Done(); }
    // Can be called repeatedly: shown_ makes a second call do nothing. RunRender calls it before
    // its closing notes, and the destructor covers the other ways out.
    void Done()
    {
        // Returns to the start of the line and erases it, so that the next message begins on an
        // empty line.
        if (shown_) std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }
    void Page(int n, int total)
    {
        if (!an_) return;
        const auto now = std::chrono::steady_clock::now();
        // Short printouts show nothing: the first half second stays silent, and after that at
        // least 100 ms pass between updates. Pages reported at 510, 560 and 620 ms give lines at
        // 510 and 620.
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

// Returns the exit status, 0 or 1. files is filled once the output has been closed, even if
// closing failed; a refusal before that leaves it as the caller passed it.
int RenderDocument(CliSession& session, const RenderAuftrag& auftrag, std::vector<std::string>& files)
{
    const CliOptions& options = session.options;
    CNivoraDoc& doc = *session.doc;

    // The evaluation pages come first; count first: a printout far longer than anyone prints
    // is refused before a page is drawn.
    std::vector<std::unique_ptr<CDruckAuftrag>> auftraege;
    // The two tests exclude one kind each, so any other value of kind gives both jobs. At least
    // one job is therefore always made, and the calls of front() below rely on that.
    if (auftrag.kind != "diagram")
        auftraege.push_back(std::make_unique<CDruckAuftrag>(doc, session.kontext, CDruckAuftrag::Art::Auswertung));
    if (auftrag.kind != "evaluation") {
        auftraege.push_back(std::make_unique<CDruckAuftrag>(doc, session.kontext, CDruckAuftrag::Art::Diagramm));
        auftraege.back()->Ansicht()->SetRaster2m(options.grid2m);
    }
    int seiten = 0, alle = 0;
    for (auto& a : auftraege) {
        if (options.pages) {
            a->vonSeite = options.pageFrom;
            a->bisSeite = options.pageTo;
        }
        a->seitenGrenze = options.maxPages;
        a->datum = options.date;
        if (options.printable)
            a->druckbereich = SeitenRechteck{options.printableRect[0], options.printableRect[1],
                                             options.printableRect[2], options.printableRect[3]};
        for (const std::string& s : auftrag.schutz) a->Protect(s);
        alle += a->Prepare();
        // Range, limit, date and print area are set before Prepare, and the range is counted after
        // it. With 30 evaluation and 50 diagram pages seiten is 80, and the first job's OverLimit
        // receives 80 - 30 = 50, the pages of the other job.
        seiten += a->RangePageCount();
    }
    // The pages of both kinds go into one output: the limit holds for them together.
    if (const CDruckAuftrag& erster = *auftraege.front(); erster.OverLimit(seiten - erster.RangePageCount())) {
        PrintError(options.file + ": the printout would have " + std::to_string(seiten) + " pages, more than " +
                   std::to_string(options.maxPages) +
                   "; choose pages with --pages A-B or raise the limit with --max-pages N");
        return 1;
    }
    if (seiten == 0) {
        // alle counts the pages regardless of the range, so the message can tell how many there
        // are to choose from.
        PrintError("the printout has " + std::to_string(alle) + (alle == 1 ? " page" : " pages") +
                   ", none in the range asked for");
        return 1;
    }

    const auto orientation = [](const CDruckAuftrag& a) {
        return a.GetArt() == CDruckAuftrag::Art::Auswertung ? platform::qt::Orientation::Portrait
                                                       : platform::qt::Orientation::Landscape;
    };
    std::string error;
    std::unique_ptr<platform::qt::PageOutput> output;
    // Counts on across both jobs: after 30 evaluation pages the first diagram page is reported as
    // 31 of 80. The observers hold a reference to it, so it has to live until printing is over.
    int begonnen = 0;
    if (!auftrag.out.empty()) {
        output = std::make_unique<platform::qt::PageOutput>();
        output->Protect(auftraege.front()->Inputs());
        if (!output->Open(auftrag.out, orientation(*auftraege.front()), error)) {
            PrintError(platform::FromCp1252(error));
            return 1;
        }
        if (auftrag.seite)
            for (auto& a : auftraege)
                a->seitenBeobachter = [&auftrag, &begonnen, seiten](int) {
                    auftrag.seite(++begonnen, seiten);
                    return true;
                };
    }
    // The log measures texts like the real pages do.
    platform::qt::QtSurface metrics;
    // The recorder keeps a pointer to metrics. Declared after it, the recorder is destroyed first.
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
    // With both a file and a log wanted, the tee joins the two surfaces, so the loop below prints
    // each job once for both.
    if (output && recorder) {
        tee = std::make_unique<platform::TeeSurface>(output->GetSurface(), *recorder);
        surface = tee.get();
    } else if (output) {
        surface = &output->GetSurface();
    } else {
        surface = recorder.get();
    }

    for (auto& a : auftraege) {
        // Open was told the orientation of the first job only; a diagram that follows the
        // evaluation needs the change from portrait to landscape before its first page.
        if (output) output->SetOrientation(orientation(*a));
        a->Print(*surface);
    }
    if (recorder) recorder->Flush();
    std::cout.flush();

    if (output) {
        const bool ok = output->Close(error);
        // Fetched before the result is looked at, so the caller gets the list after a failed close
        // too.
        files = output->Files();
        if (!ok) {
            PrintError(platform::FromCp1252(error));
            return 1;
        }
    }
    // Looked at after the flush above, since a failed write may not show in the stream until then.
    if (options.log && !std::cout) {
        PrintError("the log could not be written");
        return 1;
    }
    return 0;
}

int RunRender(int argc, char** argv, const CliOptions& options)
{
    // Batches leave before the folder check and before the application object is created, both of
    // which serve the single output below.
    if (Batch(options)) return RunBatch(argc, argv, options);
    // One output goes into a folder that is there: like cp, render makes none for it.
    if (const std::filesystem::path folder = platform::PathFromUtf8(options.out).parent_path();
        !options.out.empty() && !folder.empty() && !std::filesystem::is_directory(folder)) {
        // Reached for "out/a.pdf" when "out" is not a folder. A bare "a.pdf" has an empty parent
        // path and passes.
        std::fprintf(stderr, "nivora-cli render: %s: no such folder (create it first)\n",
                     platform::Utf8FromPath(folder).c_str());
        return 1;
    }

    // Created before the session and therefore destroyed after it, so it exists during all of the
    // drawing.
    CliGuiApp app(argc, argv);

    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;

    // Progress goes to stderr, and only if that is a terminal: redirected into a file, the erase
    // sequences would end up in the text.
    Fortschritt fortschritt(!options.quiet && !options.out.empty() && ::isatty(2));
    RenderAuftrag auftrag;
    auftrag.kind = options.kind;
    auftrag.out = options.out;
    auftrag.seite = [&](int n, int total) { fortschritt.Page(n, total); };
    std::vector<std::string> files;
    const int rc = RenderDocument(session, auftrag, files);
    // Clears the progress line first, so that the notes below do not run into it.
    fortschritt.Done();
    if (rc == 0)
        for (const std::string& f : files)
            if (!platform::IsStandardOutput(f)) PrintNote("wrote " + f);
    return rc;
}

}  // namespace cli
