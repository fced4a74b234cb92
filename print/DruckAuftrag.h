#pragma once
// One print job: the pages of one kind (diagram or evaluation) of a document, a page range of
// them, drawn onto a surface. The desktop print and preview and nivora-cli both drive it, so
// which pages a printout has, how a range is clamped, the page limit and the order of drawing
// have this one home. The callers keep only their devices, dialogs and messages.
//
// A job prepares the printout afresh before it counts and before it prints: the evaluation
// sorts the exceedances (so that row positions equal the running numbers) and builds the
// printout's lines; the diagram lays the run out at the printing factor 1.0.

#include <functional>
#include <memory>
#include <string>

#include "page/SeitenRechteck.h"
#include "platform/FilesRead.h"

namespace platform { class Surface; }
class CDiagrammAnsicht;
class CNivoraDoc;
struct AnwendungsKontext;

struct DruckErgebnis {
    int seitenAnzahl = 0;    // pages of the whole printout of the kind
    int vonSeite = 0;        // pages printed (none when vonSeite > bisSeite)
    int bisSeite = -1;
    int listenSeiten = 0;    // diagram: pages of the section list after the diagram pages
    bool abgebrochen = false;   // the page observer stopped the job
    int letzteSeite = 0;     // the last page begun
};

class CDruckAuftrag {
public:
    enum class Art { Diagramm, Auswertung };

    // A printout of more pages than this is not started unasked.
    static constexpr int kSeitenGrenze = 2000;

    // A job of either kind; the diagram's lays the run out itself, with the context's strips per page.
    CDruckAuftrag(CNivoraDoc& doc, const AnwendungsKontext& kontext, Art art);
    // A diagram job with a view's own layout (its strips per page and 2-m grid); the layout is
    // left at zoom level 5, as after every printout.
    CDruckAuftrag(CNivoraDoc& doc, const AnwendungsKontext& kontext, Art art, CDiagrammAnsicht& ansicht);
    ~CDruckAuftrag();
    CDruckAuftrag(const CDruckAuftrag&) = delete;
    CDruckAuftrag& operator=(const CDruckAuftrag&) = delete;

    Art GetArt() const { return art_; }
    // The diagram's layout the job prints with (its own or the view's); null for the evaluation.
    CDiagrammAnsicht* Ansicht() { return ansicht_; }

    // Builds the printout and counts its pages.
    int Prepare();
    int PageCount() const { return seitenAnzahl_; }
    // The range asked for, clamped to the pages counted by the last Prepare; none when
    // FirstPage() > LastPage().
    int FirstPage() const;
    int LastPage() const;
    int RangePageCount() const;
    // More pages in the range, together with `weitere` of other jobs into the same output,
    // than the limit.
    bool OverLimit(int weitere = 0) const { return RangePageCount() + weitere > seitenGrenze; }

    // Prepares and draws the range, each page between BeginPage and EndPage. The last page of
    // the range is the printout's last page (the enclosure numbers count against it). With an
    // observer that says stop, the page under way is finished and nothing after it is drawn.
    DruckErgebnis Print(platform::Surface& surface);

    // An output of this job never replaces one of the files the document read, nor one added
    // here (the other inputs of a batch, say). Every writer of pages asks IsInput, or is given
    // Inputs() to ask it.
    void Protect(const std::string& path) { weitereEingaben_.Add(path); }
    platform::FilesRead Inputs() const;
    bool IsInput(const std::string& path) const;

    int vonSeite = 1;        // page range, 1-based and inclusive
    int bisSeite = 0;        // 0: up to the last page
    int seitenGrenze = kSeitenGrenze;
    SeitenRechteck druckbereich;   // default: the whole sheet of the kind
    std::string datum;       // diagram: "DD.MM.YYYY" printed on the pages; empty: today
    // Called before each page begins, with its number; false stops the job there.
    std::function<bool(int seite)> seitenBeobachter;

private:
    CNivoraDoc& doc_;
    const AnwendungsKontext& kontext_;
    Art art_;
    std::unique_ptr<CDiagrammAnsicht> eigene_;
    CDiagrammAnsicht* ansicht_ = nullptr;
    platform::FilesRead weitereEingaben_;
    int seitenAnzahl_ = 0;
};
