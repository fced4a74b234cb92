/*
 * Runs one print job from counting to the finished pages. Prepare builds the printout of the job's
 * kind and stores its page count, against which the range functions clamp the caller's page range.
 * Print prepares again, then draws through a wrapper surface that lets an observer stop the job
 * between pages. Evaluation pages are drawn in a loop here, while diagram pages are handed to the
 * diagram printer together with the view.
 */
#include "print/DruckAuftrag.h"

#include <algorithm>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/Surface.h"
#include "print/AuswertungsSeite.h"
#include "view/DiagrammAnsicht.h"
#include "view/DiagrammDruck.h"

namespace {

// Passes a printout through to its target, keeps the last page begun and asks the observer, if
// any, before every page. Once it says stop, the page being drawn is finished and nothing after
// it reaches the target.
class BeobachteteSeiten : public platform::Surface {
public:
    // Both arguments are kept by reference, so the target and the observer must outlive this
    // object.
    BeobachteteSeiten(platform::Surface& ziel, const std::function<bool(int)>& weiter) : z_(ziel), weiter_(weiter) {}
    bool Angehalten() const { return aus_; }
    int LetzteSeite() const { return letzte_; }

    void BeginPage(int number) override
    {
        // Once stopped, the observer is not asked again and no later page can resume the output.
        // An empty observer never stops.
        if (!aus_ && weiter_ && !weiter_(number)) aus_ = true;
        if (aus_) return;
        z_.BeginPage(number);
        letzte_ = number;
    }
    // The stop flag changes only in BeginPage, so a page that reached the target also gets its
    // EndPage.
    void EndPage() override { if (!aus_) z_.EndPage(); }
    // State calls pass through even after a stop, so Save and Restore stay paired and getters
    // return what was set.
    void SetPen(const platform::Pen& pen) override { z_.SetPen(pen); }
    void SetBrush(const platform::Brush& brush) override { z_.SetBrush(brush); }
    void SetFont(const platform::Font& font) override { z_.SetFont(font); }
    void SetTextColor(platform::Colour c) override { z_.SetTextColor(c); }
    void SetTextAlign(platform::HAlign h, platform::VAlign v) override { z_.SetTextAlign(h, v); }
    void GetTextAlign(platform::HAlign& h, platform::VAlign& v) const override { z_.GetTextAlign(h, v); }
    void SetBackgroundOpaque(bool opaque) override { z_.SetBackgroundOpaque(opaque); }
    void SetBackgroundColor(platform::Colour c) override { z_.SetBackgroundColor(c); }
    bool GetBackgroundOpaque() const override { return z_.GetBackgroundOpaque(); }
    platform::Colour GetBackgroundColor() const override { return z_.GetBackgroundColor(); }
    platform::Pen GetPen() const override { return z_.GetPen(); }
    platform::Brush GetBrush() const override { return z_.GetBrush(); }
    platform::Font GetFont() const override { return z_.GetFont(); }
    platform::Colour GetTextColor() const override { return z_.GetTextColor(); }
    void SetOrigin(int x, int y) override { z_.SetOrigin(x, y); }
    platform::Point GetOrigin() const override { return z_.GetOrigin(); }
    void Save() override { z_.Save(); }
    void Restore() override { z_.Restore(); }
    void Line(int x1, int y1, int x2, int y2) override { if (!aus_) z_.Line(x1, y1, x2, y2); }
    void Rect(int l, int t, int r, int b) override { if (!aus_) z_.Rect(l, t, r, b); }
    void Polygon(const std::vector<platform::Point>& points) override { if (!aus_) z_.Polygon(points); }
    void Text(int x, int y, const std::string& utf8) override { if (!aus_) z_.Text(x, y, utf8); }
    void TextRect(int l, int t, int r, int b, const std::string& utf8, platform::HAlign h,
                  platform::VAlign v) override
    {
        if (!aus_) z_.TextRect(l, t, r, b, utf8, h, v);
    }
    // Still measures after a stop, because drawing code may go on laying out text whose output is
    // dropped.
    platform::Size TextExtent(const std::string& utf8) override { return z_.TextExtent(utf8); }

private:
    platform::Surface& z_;
    const std::function<bool(int)>& weiter_;
    bool aus_ = false;
    int letzte_ = 0;
};

}  // namespace

CDruckAuftrag::CDruckAuftrag(CNivoraDoc& doc, const AnwendungsKontext& kontext, Art art)
    : doc_(doc), kontext_(kontext), art_(art)
{
    if (art_ == Art::Diagramm) {
        eigene_ = std::make_unique<CDiagrammAnsicht>(doc_, &kontext_);
        eigene_->Layout().SetStreifenProSeite(kontext_.diagrammeProSeite);
        ansicht_ = eigene_.get();
    } else {
        druckbereich = kAuswertungsBlatt;
    }
}

// The view is borrowed and must outlive the job. For an evaluation it is ignored and Ansicht()
// stays null.
CDruckAuftrag::CDruckAuftrag(CNivoraDoc& doc, const AnwendungsKontext& kontext, Art art, CDiagrammAnsicht& ansicht)
    : doc_(doc), kontext_(kontext), art_(art)
{
    if (art_ == Art::Diagramm) ansicht_ = &ansicht;
    else druckbereich = kAuswertungsBlatt;
}

// Defined here, where CDiagrammAnsicht is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CDruckAuftrag::~CDruckAuftrag() = default;

int CDruckAuftrag::Prepare()
{
    if (art_ == Art::Auswertung) {
        // Sorting has to precede BuildPages, which takes the exceedances in their current order.
        if (doc_.ueberschreitungen.SortNeeded()) doc_.ueberschreitungen.SortExceedances();
        doc_.auswertungsDruck.BuildPages(doc_.ueberschreitungen);
        seitenAnzahl_ = doc_.auswertungsDruck.PageCount();
    } else {
        ansicht_->Layout().SetZoomForPrint();
        ansicht_->ComputePages();
        seitenAnzahl_ = ansicht_->Layout().SeitenAnzahl();
    }
    return seitenAnzahl_;
}

int CDruckAuftrag::FirstPage() const
{
    // Not limited to the page count: with 5 pages, a start at 7 stays 7, lies beyond LastPage()
    // and so gives an empty range.
    return std::max(1, vonSeite);
}

int CDruckAuftrag::LastPage() const
{
    return bisSeite <= 0 ? seitenAnzahl_ : std::min(bisSeite, seitenAnzahl_);
}

int CDruckAuftrag::RangePageCount() const
{
    // With 5 pages, a range of 3 to 9 gives 5 - 3 + 1 = 3 pages; a start at 7 gives -1, raised to
    // 0.
    return std::max(0, LastPage() - FirstPage() + 1);
}

DruckErgebnis CDruckAuftrag::Print(platform::Surface& surface)
{
    Prepare();
    DruckErgebnis e;
    e.seitenAnzahl = seitenAnzahl_;
    BeobachteteSeiten ziel(surface, seitenBeobachter);
    if (art_ == Art::Diagramm) {
        DiagrammDruckOptionen o;
        o.datum = datum;
        o.druckbereich = druckbereich;
        // The range goes in as asked for; the pages reported below come from the diagram printer's
        // own result.
        o.vonSeite = vonSeite;
        o.bisSeite = bisSeite;
        const DiagrammDruckErgebnis d = CDiagrammDruck(doc_, kontext_).Print(ziel, o, *ansicht_);
        e.vonSeite = d.vonSeite;
        e.bisSeite = d.bisSeite;
        e.listenSeiten = d.listenSeiten;
    } else if (FirstPage() <= LastPage()) {
        e.vonSeite = FirstPage();
        e.bisSeite = LastPage();
        const AuswertungsSeitenQuelle quelle{doc_.auswertungsDruck, doc_.bearbeitungsstand,
                                             doc_.ueberschreitungen.CurrencyUnit(), doc_.messfahrt.HasSpeed()};
        for (int p = e.vonSeite; p <= e.bisSeite; ++p) {
            ziel.BeginPage(p);
            // The refused page was never begun on the target, so the loop leaves before drawing it
            // or ending it.
            if (ziel.Angehalten()) break;
            DrawEvaluationPage(ziel, quelle, p, e.bisSeite, druckbereich);
            ziel.EndPage();
        }
    }
    e.abgebrochen = ziel.Angehalten();
    // The range in the result is not shortened by a stop: for pages 2 to 6 refused at 4, bisSeite
    // stays 6 and letzteSeite is 3.
    e.letzteSeite = ziel.LetzteSeite();
    return e;
}

platform::FilesRead CDruckAuftrag::Inputs() const
{
    // Works on a copy, so the job's extra inputs don't end up in the document's own list.
    platform::FilesRead alle = doc_.geleseneDateien;
    alle.Add(weitereEingaben_);
    return alle;
}

bool CDruckAuftrag::IsInput(const std::string& path) const
{
    return doc_.geleseneDateien.Contains(path) || weitereEingaben_.Contains(path);
}
