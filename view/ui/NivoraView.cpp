/*
 * Shows the diagram pages of one document in a scrolling viewport and sends diagrams or
 * evaluations to a printer or preview. Commands, keys and clicks change the layout or the document
 * and then ask for a repaint; the drawing itself is left to ansicht_, in logical units whose y
 * grows upwards. Printing runs from Drucken through PreparePrinting and the choice of range to
 * PrintPages, which draws with a print job of its own. Screen and print share the layout in
 * ansicht_, and auswertungsModus decides which kind of pages a job has.
 */
#include "platform/qt/QtText.h"
#include "view/ui/NivoraView.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "document/NivoraDoc.h"
#include "print/DruckAuftrag.h"
#include "base/Util.h"
#include "platform/Prompts.h"
#include "platform/qt/QtSettings.h"
#include "platform/qt/QtSurface.h"
#include "resources/Befehle.h"
#include "view/ui/AnsichtRahmen.h"

using namespace befehl;

namespace {

using platform::qt::PfadText;

const char* const kNichtsZuDrucken = "Dieses Dokument hat keine Seiten zum Drucken.";
// KontextMenue decodes this with fromUtf8, so the literal has to be stored as UTF-8 for the umlaut
// to come out right.
const char* const kBereichOhneErkennungMenue = "Bereich ohne \u00dcberschreitungsauswertung anzeigen...";

}  // namespace

// ansicht_ is built on *doc_, and the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so doc_ has to stay declared before ansicht_.
CNivoraView::CNivoraView(const AnsichtUmgebung& umgebung, std::shared_ptr<CNivoraDoc> doc, QWidget* parent)
    : QAbstractScrollArea(parent), u_(umgebung), rahmen_(umgebung.rahmen), doc_(std::move(doc)),
      ansicht_(*doc_, &umgebung.kontext)
{
    // The editor is started detached and goes on running when the program ends. The function can
    // be replaced from outside, and OpenEditor does nothing while it is empty.
    prozessStarten = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before painting, so paintEvent has to cover all of it; its
    // white fill does that.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

// The strips per page are stored when the view goes away and read again by the first showEvent of
// the next one. With several views open, the one destroyed last decides the stored value.
CNivoraView::~CNivoraView()
{
    u_.einstellungen.SetInt("Sonstiges", "DiagrammeProSeite", ansicht_.Layout().StreifenProSeite());
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CNivoraView::HasHandler(int id) const
{
    switch (id) {
    case kSeiteZurueck:
    case kSeiteZurueckTaste:
    case kSeiteWeiter:
    case kSeiteWeiterTaste:
    case kZoom:
    case kStreifenUmschalten:
    case kRaster2m:
    case kDiagrammDrucken:
    case kSeitenansicht:
    case kSeitenansichtAuswertung:
    case kAuswertungDrucken:
    case kDrucken:
    case kDruckenDirekt:
    case kDruckvorschau:
    case kEditorBearbeitungsstand:
    case kFensterlayoutZuruecksetzen:
        return true;
    // These two commands exist only while their dialog is set. OpenEvaluation and OpenSections
    // call the dialog without testing it and rely on OnCommand having asked here first.
    case kAuswertung: return static_cast<bool>(u_.dialoge.auswertung);
    case kStreckenabschnitte: return static_cast<bool>(u_.dialoge.abschnitte);
    default: return false;   // the export needs a switch that is off in every build
    }
}

bool CNivoraView::IsChecked(int id) const
{
    return id == kRaster2m && ansicht_.Raster2m();
}

// Returns false for a command without a handler and changes nothing then.
bool CNivoraView::OnCommand(int id)
{
    if (!HasHandler(id)) return false;
    switch (id) {
    case kSeiteZurueck:
    case kSeiteZurueckTaste: PreviousPage(); break;
    case kSeiteWeiter:
    case kSeiteWeiterTaste: NextPage(); break;
    case kZoom: ZoomCycle(); break;
    case kStreifenUmschalten: ToggleStreifen(); break;
    case kRaster2m: ToggleRaster2m(); break;
    case kDiagrammDrucken:
    case kSeitenansicht:
        // The mode is set before Drucken because the job is created from it. It stays set
        // afterwards.
        auswertungsModus = false;
        if (rahmen_) rahmen_->SetDruckerQuer(true);
        Drucken(id == kDiagrammDrucken ? DruckWeg::Dialog : DruckWeg::Vorschau);
        break;
    case kAuswertungDrucken:
    case kSeitenansichtAuswertung:
        auswertungsModus = true;
        if (rahmen_) rahmen_->SetDruckerQuer(false);
        Drucken(id == kAuswertungDrucken ? DruckWeg::Dialog : DruckWeg::Vorschau);
        break;
    // These three commands keep the mode as it stands: after an evaluation preview, kDrucken
    // prints evaluation pages until a diagram command switches back.
    case kDrucken: Drucken(DruckWeg::Dialog); break;
    case kDruckenDirekt: Drucken(DruckWeg::Direkt); break;
    case kDruckvorschau: Drucken(DruckWeg::Vorschau); break;
    case kAuswertung: OpenEvaluation(); break;
    case kStreckenabschnitte: OpenSections(); break;
    case kEditorBearbeitungsstand: OpenEditor(); break;
    case kFensterlayoutZuruecksetzen: ResetWindowLayout(); break;
    default: return false;
    }
    // Sent also when the command changed nothing, such as paging back on the first page.
    emit zustandGeaendert();
    return true;
}

void CNivoraView::PreviousPage()
{
    if (!ansicht_.Layout().PreviousPage()) return;
    Repaint();
}

void CNivoraView::NextPage()
{
    if (!ansicht_.Layout().NextPage()) return;
    Repaint();
}

// A lower level is a closer view: zooming in counts down to -2, zooming out counts up to 5, and
// both stop there.
void CNivoraView::ZoomIn()
{
    SetZoomLevel(std::max(-2, ansicht_.Layout().ZoomStufe() - 1));
}

void CNivoraView::ZoomOut()
{
    SetZoomLevel(std::min(5, ansicht_.Layout().ZoomStufe() + 1));
}

// Steps closer each time and wraps from the closest level to the farthest: 0, -1, -2, 5, 4.
void CNivoraView::ZoomCycle()
{
    const int stufe = ansicht_.Layout().ZoomStufe() - 1;
    SetZoomLevel(stufe < -2 ? 5 : stufe);
}

// The scroll extent comes from the layout, so the scroll bars are recalculated after the level has
// changed.
void CNivoraView::SetZoomLevel(int level)
{
    ansicht_.Layout().SetZoomLevel(level);
    UpdateScrollBars();
    Repaint();
}

void CNivoraView::ToggleStreifen()
{
    ansicht_.Layout().ToggleStreifenProSeite();
    Repaint();
}

void CNivoraView::ToggleRaster2m()
{
    ansicht_.SetRaster2m(!ansicht_.Raster2m());
    Repaint();
}

void CNivoraView::ZurueckZumFenster()
{
    // After a dialog the keys go to this window again, also where no window manager hands the
    // activation back.
    if (isVisible() && !window()->isActiveWindow()) window()->activateWindow();
}

void CNivoraView::OpenEvaluation()
{
    u_.dialoge.auswertung(this, *doc_);
    Repaint();
    ZurueckZumFenster();
}

void CNivoraView::OpenSections()
{
    // The text the dialog shows goes back unchanged: the dialog displays, it does not edit.
    const std::string text = doc_->bearbeitungsstand.Abschnitte();
    if (u_.dialoge.abschnitte(this, *doc_)) doc_->ApplySectionList(text);
    Repaint();
    ZurueckZumFenster();
}

// Does nothing when no dialog is set or the station lies in no excluded range.
void CNivoraView::OpenExcludedRange(int station)
{
    if (!u_.dialoge.bereichOhneErkennung) return;
    const int bereich = ExcludedRangeAt(station);
    if (bereich >= 0) u_.dialoge.bereichOhneErkennung(this, *doc_, bereich);
}

QString CNivoraView::BearbeitungsstandPfad() const
{
    const std::string& pfad = doc_->bearbeitungsstand.pfad;
    return PfadText(pfad.empty() ? doc_->dokumentPfad + ".zi4" : pfad);
}

QString CNivoraView::EditorProgramm()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open");
#else
    return QStringLiteral("xdg-open");
#endif
}

// On macOS, open -t hands the file to the default text editor, whatever program its extension is
// assigned to.
QStringList CNivoraView::EditorArgumente(const QString& datei)
{
#if defined(Q_OS_MACOS)
    return {QStringLiteral("-t"), datei};
#else
    return {datei};
#endif
}

void CNivoraView::OpenEditor()
{
    // An argument list, never a shell: the path is passed as it is.
    if (prozessStarten) prozessStarten(EditorProgramm(), EditorArgumente(BearbeitungsstandPfad()));
}

// Removes the stored column widths and nothing else; Sync is called at once so that the removal
// does not wait for a later write.
void CNivoraView::ResetWindowLayout()
{
    u_.einstellungen.RemoveGroup("Spaltenbreiten");
    u_.einstellungen.Sync();
}

// ---------------------------------------------------------------------------------------------
// Activation, status, title

void CNivoraView::OnActivate()
{
    if (rahmen_) rahmen_->UpdateFileViewer();
    ShowStatus();
}

void CNivoraView::ShowStatus()
{
    if (rahmen_) rahmen_->ShowDistance(doc_->klickStationen.At(0), doc_->klickStationen.At(1));
}

QString CNivoraView::TitleText() const
{
    return PfadText(ansicht_.TitleText());
}

// Looks upwards for the MDI subwindow around the view; without one there is no title to set.
// paintEvent calls this on every paint, and comparing first keeps an unchanged title from being
// set again and again.
void CNivoraView::SetTitle(const QString& titel)
{
    QWidget* w = parentWidget();
    while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    if (w && w->windowTitle() != titel) w->setWindowTitle(titel);
}

// ---------------------------------------------------------------------------------------------
// Painting and mouse

double CNivoraView::Skala() const
{
    // Viewport pixels per logical unit, following the screen's DPI.
    return platform::qt::ScaleForDpi(viewport()->logicalDpiX());
}

// Adds the scroll position, divides by the scale and flips y. With scale 0.04 and the view
// scrolled 100 pixels to the right, a click at (50, 20) becomes (3750, -500).
platform::Point CNivoraView::ToLogical(const QPoint& punkt) const
{
    const double s = Skala();
    const double x = (punkt.x() + horizontalScrollBar()->value()) / s;
    const double y = (punkt.y() + verticalScrollBar()->value()) / s;
    return {static_cast<int>(std::lround(x)), -static_cast<int>(std::lround(y))};
}

// The inverse of ToLogical, up to rounding. The two have to change together, and with them the
// mapping in paintEvent.
QPoint CNivoraView::ToViewport(const platform::Point& logisch) const
{
    const double s = Skala();
    return {static_cast<int>(std::lround(logisch.x * s)) - horizontalScrollBar()->value(),
            static_cast<int>(std::lround(-logisch.y * s)) - verticalScrollBar()->value()};
}

void CNivoraView::UpdateScrollBars()
{
    const double s = Skala();
    const platform::Size ext = ansicht_.Layout().ScrollExtent();
    const platform::Size page = ansicht_.Layout().PageStep();
    const platform::Size line = ansicht_.Layout().LineStep();
    auto setze = [](QScrollBar* bar, double extent, int sichtbar, double pageStep, double lineStep) {
        // The range is only the part that does not fit: 1200 pixels of page in an 800 pixel
        // viewport scroll from 0 to 400, and in a 1500 pixel viewport not at all.
        bar->setRange(0, std::max(0, static_cast<int>(std::lround(extent)) - sichtbar));
        // A step that rounds to 0 would leave the bar without movement, hence at least 1.
        bar->setPageStep(std::max(1, static_cast<int>(std::lround(pageStep))));
        bar->setSingleStep(std::max(1, static_cast<int>(std::lround(lineStep))));
    };
    setze(horizontalScrollBar(), ext.cx * s, viewport()->width(), page.cx * s, line.cx * s);
    setze(verticalScrollBar(), ext.cy * s, viewport()->height(), page.cy * s, line.cy * s);
}

// Only schedules the painting; the page is drawn when Qt next delivers a paint event.
void CNivoraView::Repaint()
{
    viewport()->update();
    emit zustandGeaendert();
}

void CNivoraView::paintEvent(QPaintEvent*)
{
    // The pages are computed anew for each paint, before the title and the drawing use them. A
    // change to the document therefore needs no more than a Repaint.
    ansicht_.ComputePages();
    SetTitle(TitleText());

    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const double s = Skala();
    // The scroll position is in pixels and the mapping takes logical units, so it is divided by
    // the scale; the vertical one is negated because logical y grows upwards.
    const platform::qt::PageMapping mapping{horizontalScrollBar()->value() / s, -verticalScrollBar()->value() / s, s};
    platform::qt::QtSurface surface(painter, mapping);
    const platform::Point o = CDiagrammLayout::ScreenPageOrigin();
    surface.SetOrigin(o.x, o.y);
    ansicht_.DrawPage(surface, ansicht_.Layout().AktuelleSeite());
    // Whatever the surface still holds has to reach the painter before both go out of scope.
    surface.Flush();
}

// A plain click picks the station under the pointer, Alt opens the excluded range there, and with
// Ctrl, or outside the hit areas, nothing happens.
void CNivoraView::Klick(const QPoint& punkt, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) return;
    int station = 0;
    if (!ansicht_.TrefferFlaechen().HitTest(ToLogical(punkt), station)) return;
    if (modifiers & Qt::AltModifier) {
        OpenExcludedRange(station);
        return;
    }
    const std::string t = FormatInt(station);
    // Picking the newest station again is ignored; otherwise it would fill both places and push
    // out the other end of the distance.
    if (t == doc_->klickStationen.At(0)) return;
    doc_->klickStationen.Push(t);
    ShowStatus();
    Repaint();
}

// Index of the first range holding the station, or -1. Both ends count, and a range may be entered
// backwards: von 500 and bis 300 holds 300 as well as 500. Where ranges overlap, the earlier one
// in the list wins.
int CNivoraView::ExcludedRangeAt(int station) const
{
    const auto& bereiche = doc_->bereicheOhneErkennung;
    for (size_t i = 0; i < bereiche.size(); ++i) {
        const int lo = std::min(bereiche[i].von, bereiche[i].bis);
        const int hi = std::max(bereiche[i].von, bereiche[i].bis);
        if (lo <= station && station <= hi) return static_cast<int>(i);
    }
    return -1;
}

QMenu* CNivoraView::KontextMenue(const QPoint& punkt, bool perTastatur)
{
    // The way to an excluded range where Alt+click never arrives (window managers take Alt with
    // the mouse for themselves): the menu at the station clicked, or from the keyboard at the
    // station picked last.
    int station = 0;
    bool getroffen = false;
    if (perTastatur) {
        const std::string t = doc_->klickStationen.At(0);
        getroffen = !t.empty();
        station = Atoi(t);
    } else {
        getroffen = ansicht_.TrefferFlaechen().HitTest(ToLogical(punkt), station);
    }
    // Stays -1 without a hit, without a dialog or outside all ranges; the entry is then shown but
    // disabled.
    const int bereich = getroffen && u_.dialoge.bereichOhneErkennung ? ExcludedRangeAt(station) : -1;
    auto* menue = new QMenu(this);
    // The menu deletes itself once closed, so the caller only shows it and must not keep the
    // pointer.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    QAction* a = menue->addAction(QString::fromUtf8(kBereichOhneErkennungMenue));
    a->setObjectName(QStringLiteral("bereichOhneErkennung"));
    a->setEnabled(bereich >= 0);
    connect(a, &QAction::triggered, this, [this, bereich] {
        // After the menu has gone: the dialog is modal.
        QTimer::singleShot(0, this, [this, bereich] {
            // The index was taken when the menu was built and the list may have become shorter
            // since, so it is checked again before use.
            if (bereich < 0 || bereich >= static_cast<int>(doc_->bereicheOhneErkennung.size())) return;
            u_.dialoge.bereichOhneErkennung(this, *doc_, bereich);
            ZurueckZumFenster();
        });
    });
    return menue;
}

void CNivoraView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool perTastatur = event->reason() == QContextMenuEvent::Keyboard;
    QMenu* menue = KontextMenue(event->pos(), perTastatur);
    QPoint wo = event->globalPos();
    // From the keyboard the menu opens near the viewport's corner, independent of the mouse.
    if (perTastatur) wo = viewport()->mapToGlobal(QPoint(8, 8));
    // popup returns at once, unlike exec; the chosen entry is handled later through its triggered
    // signal.
    menue->popup(wo);
    event->accept();
}

void CNivoraView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) Klick(event->position().toPoint(), event->modifiers());
    QAbstractScrollArea::mousePressEvent(event);
}

// The keypad flag is dropped so that the keypad's page keys count too. With Shift, Ctrl or Alt the
// key is not a page key.
bool CNivoraView::IstSeitenTaste(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && (event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown);
}

bool CNivoraView::IstScrollLock(const QKeyEvent& event)
{
    // Only these four modifiers are looked at, so a keypad or keyboard group flag does not keep
    // the key from being recognised.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::NoModifier && event.key() == Qt::Key_ScrollLock;
}

bool CNivoraView::IstAnsichtsTaste(const QKeyEvent& event)
{
    return IstSeitenTaste(event) || IstScrollLock(event);
}

bool CNivoraView::event(QEvent* event)
{
    // The page keys and Scroll Lock are ours before any shortcut: they arrive here as key
    // presses whether the main window is active or not, the scroll area never sees them, and
    // a shortcut of Scroll Lock never fires on X11 although the key arrives.
    if (event->type() == QEvent::ShortcutOverride && IstAnsichtsTaste(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CNivoraView::keyPressEvent(QKeyEvent* event)
{
    if (IstSeitenTaste(*event)) {
        // Goes through OnCommand rather than straight to the page functions, so zustandGeaendert
        // is sent as for a menu command.
        OnCommand(event->key() == Qt::Key_PageUp ? kSeiteZurueckTaste : kSeiteWeiterTaste);
        event->accept();
        return;
    }
    if (IstScrollLock(*event)) {
        // Holding the key down repeats it; without this test each repeat would start another
        // editor. The repeats are still accepted, so they go nowhere else.
        if (!event->isAutoRepeat()) OnCommand(kEditorBearbeitungsstand);
        event->accept();
        return;
    }
    // The menu key and Shift+F10: the context menu at the station picked last.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        // Built by hand with the keyboard reason, which makes contextMenuEvent use the station
        // picked last instead of the position.
        QContextMenuEvent menue(QContextMenuEvent::Keyboard, QPoint(8, 8), viewport()->mapToGlobal(QPoint(8, 8)));
        contextMenuEvent(&menue);
        event->accept();
        return;
    }
    // The plus and minus keys of the keypad and of the main keyboard; the key goes on.
    if (event->key() == Qt::Key_Plus) ZoomIn();
    else if (event->key() == Qt::Key_Minus) ZoomOut();
    QAbstractScrollArea::keyPressEvent(event);
}

void CNivoraView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Only the first showing loads the setting; a later one must not overwrite what the user has
    // switched to since.
    if (!ersteAnzeige_) return;
    ersteAnzeige_ = false;
    ansicht_.Layout().SetStreifenProSeite(
        u_.einstellungen.GetInt("Sonstiges", "DiagrammeProSeite", ansicht_.Layout().StreifenProSeite()));
    // The level stays the same. The call is there to set up the scroll bars and the first repaint.
    SetZoomLevel(ansicht_.Layout().ZoomStufe());
}

void CNivoraView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Redraws the whole viewport instead of shifting its pixels; paintEvent reads the new position
// from the scroll bars.
void CNivoraView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Printing and preview

std::unique_ptr<CDruckAuftrag> CNivoraView::MakePrintJob()
{
    // Each call makes a new job for the current mode, on the same document and the same ansicht_.
    const auto art = auswertungsModus ? CDruckAuftrag::Art::Auswertung : CDruckAuftrag::Art::Diagramm;
    return std::make_unique<CDruckAuftrag>(*doc_, u_.kontext, art, ansicht_);
}

// Returns the number of pages, 0 or less meaning nothing to print. It changes the zoom of the
// layout the screen uses too, which is why Drucken updates the scroll bars and repaints on its way
// out.
int CNivoraView::PreparePrinting()
{
    ansicht_.Layout().SetZoomForPrint();
    auftrag_ = MakePrintJob();
    const int seiten = auftrag_->Prepare();
    // The plain print commands choose no orientation in OnCommand, so a diagram job asks for
    // landscape here.
    if (!auswertungsModus && rahmen_) rahmen_->SetDruckerQuer(true);
    return seiten;
}

// Millimetres from the top left become hundredths of a millimetre from the bottom left. A4
// portrait with 5 mm margins gives left 500, top 29200, right 20500 and bottom 500. A printer in
// full page mode gets the whole sheet.
platform::qt::LogicalRect CNivoraView::PrintableRect(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF blatt = layout.fullRect(QPageLayout::Millimeter);
    const QRectF flaeche = printer.fullPage() ? QRectF(QPointF(0, 0), blatt.size()) : layout.paintRect(QPageLayout::Millimeter);
    auto lu = [](double mm) { return static_cast<int>(std::lround(mm * 100.0)); };
    return {lu(flaeche.left()), lu(blatt.height() - flaeche.top()), lu(flaeche.right()),
            lu(blatt.height() - flaeche.bottom())};
}

bool CNivoraView::PrintPages(QPagedPaintDevice& device, const platform::qt::LogicalRect& r, int von, int bis)
{
    // A print dialog's "print to file" writes where Qt puts it: never over a file this
    // measurement was read from.
    if (const auto* drucker = dynamic_cast<const QPrinter*>(&device);
        drucker && drucker->outputFormat() == QPrinter::PdfFormat && !drucker->outputFileName().isEmpty()) {
        const std::string pfad = QFile::encodeName(drucker->outputFileName()).toStdString();
        // The check comes before the device is opened, because opening it would already start
        // writing the file.
        if (MakePrintJob()->IsInput(pfad)) {
            u_.prompts.Message(platform::MessageKind::Error, platform::qt::PageOutput::InputRefused(pfad));
            return false;
        }
    }
    // Set here and cleared after the output is closed. A return added in between would have to
    // clear it as well.
    if (rahmen_) rahmen_->SetDruckAktiv(true);
    // The window carries the document's name while printing; the next paintEvent puts the usual
    // title back.
    SetTitle(PfadText(doc_->dokumentName));
    letzterAuftrag.von = von;
    letzterAuftrag.bis = bis;

    // Long printouts show how far they are; the pages are drawn in one go.
    std::unique_ptr<QProgressDialog> fortschritt;
    std::function<bool(int)> beobachter;
    const int anzahl = bis - von + 1;
    if (anzahl > seitenOhneFortschritt) {
        // Above a preview that asked for the pages.
        QWidget* oben = QApplication::activeModalWidget();
        fortschritt = std::make_unique<QProgressDialog>(oben ? oben : this);
        fortschritt->setWindowTitle(QStringLiteral("Drucken"));
        // The button and Escape stop the job after the page being drawn.
        fortschritt->setCancelButtonText(QStringLiteral("Abbrechen"));
        connect(fortschritt.get(), &QDialog::rejected, fortschritt.get(), &QProgressDialog::cancel);
        fortschritt->setRange(0, anzahl);
        fortschritt->setMinimumDuration(fortschrittNachMs);
        fortschritt->setWindowModality(Qt::WindowModal);
        // Otherwise the dialog would close by itself on reaching its maximum, while the output may
        // still have to be finished.
        fortschritt->setAutoClose(false);
        fortschritt->setValue(0);
        // Called with a page number during printing; returning false ends the job.
        beobachter = [&](int seite) {
            if (fortschritt->wasCanceled()) return false;
            fortschritt->setLabelText(QStringLiteral("Seite %1 von %2").arg(seite).arg(bis));
            // Shows the pages finished before this one: printing 5 to 9, page 7 stands at 2 of 5.
            // For a modal dialog setValue also processes events, which is how a click on the
            // cancel button gets noticed.
            fortschritt->setValue(std::clamp(seite - von, 0, anzahl));
            return true;
        };
    }
    platform::qt::PageOutput output;
    std::string fehler;
    bool ok = output.Open(device, r, fehler);
    if (ok) {
        const DruckErgebnis e = PrintPages(output.GetSurface(), {r.left, r.top, r.right, r.bottom}, von, bis, beobachter);
        // Closed after a cancelled job too. Cancelling is not a failure: the result depends on
        // opening and closing alone.
        ok = output.Close(fehler);
        if (e.abgebrochen) {
            // After a cancellation the record names the last page reached instead of the last one
            // asked for.
            letzterAuftrag.bis = e.letzteSeite;
            letzterAuftrag.abgebrochen = true;
        }
    }
    // Removed before an error message can appear, so that no modal progress dialog is left beside
    // it.
    fortschritt.reset();
    if (rahmen_) rahmen_->SetDruckAktiv(false);
    if (!ok) {
        letzterAuftrag.fehlgeschlagen = true;
        u_.prompts.Message(platform::MessageKind::Error, fehler);
    }
    return ok;
}

DruckErgebnis CNivoraView::PrintPages(platform::Surface& surface, const SeitenRechteck& bereich, int von, int bis,
                                      const std::function<bool(int)>& beobachter)
{
    // Uses a job of its own. auftrag_ in Drucken serves for the page count and the limit questions
    // and is not the one that draws.
    std::unique_ptr<CDruckAuftrag> auftrag = MakePrintJob();
    auftrag->vonSeite = von;
    auftrag->bisSeite = bis;
    auftrag->druckbereich = bereich;
    auftrag->seitenBeobachter = beobachter;
    return auftrag->Print(surface);
}

bool CNivoraView::Fragen(const QString& text)
{
    // A function set from outside answers in place of the message box. In the box No is the
    // default, so Enter does not start a huge job.
    if (fragen) return fragen(text);
    return QMessageBox::question(this, QStringLiteral("Nivora"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void CNivoraView::Drucken(DruckWeg weg)
{
    letzterAuftrag = {};
    const int seiten = PreparePrinting();
    // Every way out of this function has to run this, because PreparePrinting has already changed
    // the zoom.
    auto fertig = [this] {
        UpdateScrollBars();
        Repaint();
        ZurueckZumFenster();
    };
    if (seiten <= 0) {
        // Nothing of another document, no empty sheet.
        u_.prompts.Message(platform::MessageKind::Information, kNichtsZuDrucken);
        fertig();
        return;
    }
    // A printer of this job only: the range always starts as all pages of the kind.
    QPrinter printer(QPrinter::HighResolution);
    if (rahmen_) rahmen_->DruckerVorbereiten(printer);
    // Set after the remembered settings are applied, so that nothing in them can narrow the range.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, seiten);

    if (weg == DruckWeg::Vorschau) {
        // Asked before the dialog is built, since building the preview already draws the pages.
        if (auftrag_->OverLimit() &&
            !Fragen(QStringLiteral("Die Seitenansicht umfasst %1 Seiten.\nSoll sie trotzdem ge\u00f6ffnet werden?").arg(seiten))) {
            fertig();
            return;
        }
        QPrintPreviewDialog dlg(&printer, this);
        // The preview shows every page; printed from it, the range chosen there.
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this, seiten](QPrinter* p) {
            // The signal comes again whenever the preview needs its pages anew, for example after
            // a change of paper, so range and printable area are read from the printer each time.
            // Of 12 pages, a choice of 10 to 20 prints 10 to 12.
            const bool bereich = p->printRange() == QPrinter::PageRange && p->fromPage() > 0;
            PrintPages(*p, PrintableRect(*p), bereich ? std::max(1, p->fromPage()) : 1,
                       bereich ? std::min(seiten, p->toPage()) : seiten);
        });
        letzterAuftrag.vorschau = true;
        // Large, showing the whole page (a portrait evaluation page too); at the page shown on
        // screen.
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            // Nine tenths of the available screen, centred: on 1920 by 1080 the dialog is 1728 by
            // 972, placed 96 and 54 from the edges.
            const QSize gross(r.width() * 9 / 10, r.height() * 9 / 10);
            dlg.resize(gross);
            dlg.move(r.x() + (r.width() - gross.width()) / 2, r.y() + (r.height() - gross.height()) / 2);
        }
        if (auto* vorschau = dlg.findChild<QPrintPreviewWidget*>()) {
            vorschau->setZoomMode(QPrintPreviewWidget::FitInView);
            // An evaluation may have fewer pages than the diagram page shown on screen, hence the
            // clamp.
            const int seite = std::clamp(ansicht_.Layout().AktuelleSeite(), 1, seiten);
            // The page can only be set once the preview has been generated. The handler needs its
            // own connection to cut it after the first time; otherwise each later update would
            // throw the user back to this page. Sharing the pointer lets the connection be filled
            // in after the handler has captured it.
            auto verbindung = std::make_shared<QMetaObject::Connection>();
            *verbindung = connect(vorschau, &QPrintPreviewWidget::previewChanged, vorschau, [vorschau, seite, verbindung] {
                QObject::disconnect(*verbindung);
                vorschau->setCurrentPage(seite);
            });
        }
        dlg.exec();
        fertig();
        return;
    }

    // Direct printing keeps this full range and shows no print dialog.
    int von = 1;
    int bis = seiten;
    if (weg == DruckWeg::Dialog) {
        QPrintDialog dlg(&printer, this);
        dlg.setMinMax(1, seiten);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dlg.exec() != QDialog::Accepted) {
            fertig();
            return;
        }
        if (printer.printRange() == QPrinter::PageRange) {
            von = std::max(1, printer.fromPage());
            bis = std::min(seiten, printer.toPage());
        }
        // Reached only after the dialog was accepted; a cancelled one leaves the remembered
        // settings as they were.
        if (rahmen_) rahmen_->DruckerMerken(printer);
    }
    // Happens when the chosen range starts behind the last page: 15 to 20 of 12 pages becomes 15
    // to 12, and nothing is printed.
    if (von > bis) {
        fertig();
        return;
    }
    // The range goes into the job first, because the limit test and the page count in the question
    // refer to it.
    auftrag_->vonSeite = von;
    auftrag_->bisSeite = bis;
    if (auftrag_->OverLimit() &&
        !Fragen(QStringLiteral("Der Ausdruck umfasst %1 Seiten.\nSollen wirklich alle gedruckt werden?")
                    .arg(auftrag_->RangePageCount()))) {
        fertig();
        return;
    }
    // The printable area is read only now, since the dialog may have changed paper, margins or
    // orientation.
    PrintPages(printer, PrintableRect(printer), von, bis);
    fertig();
}
