/*
 * Builds the main window around an area of document windows and sends each command to the object
 * that answers for it: the application, the frame itself or the active view. One action is made
 * per command id, and menus, tool bar and shortcuts share it, so a click or key ends in OnCommand,
 * which checks IsEnabled, runs the command and has UpdateCommandUI set enabled and checked states
 * anew. Opening, closing or activating a document window leads through ChildrenChanged and
 * SubWindowActivated, which swap the menu bar, title, focus and file viewer. The actions must
 * exist before menus, tool bar and status bar, which all read them.
 */
#include "document/ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "state/Bearbeitungsstand.h"
#include "document/NivoraDoc.h"
#include "document/ui/Anwendung.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/DateiDlg.h"
#include "measurement/Switches.h"
#include "base/Util.h"
#include "platform/qt/QtText.h"
#include "resources/Befehle.h"
#include "resources/ui/Symbole.h"
#include "view/ui/NivoraView.h"

using namespace befehl;

namespace {

using platform::qt::ToQt;

// Shown in the prompt pane whenever no status tip is set; event() falls back to it on an empty
// tip.
const QString kBereit = QStringLiteral("Bereit");

// "&1 text" to "&9 text", then "1&0 text", "1&1 text": the tenth entry's mnemonic is not the
// first one's.
QString Nummeriert(int n, const QString& text)
{
    // The text is joined on afterwards and not passed through arg(), so a file name that contains
    // "%1" is not taken for a place marker.
    const QString nummer = n < 10 ? QStringLiteral("&%1").arg(n) : QStringLiteral("%1&%2").arg(n / 10).arg(n % 10);
    return nummer + QLatin1Char(' ') + text;
}

// These commands get a check mark. UpdateCommandUI sets the mark for the same four ids, so a new
// toggle has to be added in both places.
bool IstUmschalter(int id)
{
    return id == kSymbolleiste || id == kStatusleiste || id == kDateiViewer || id == kRaster2m;
}

}  // namespace

CMainFrame::CMainFrame(CAnwendung& app) : app_(app)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(symbole::ProgrammSymbol());
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    setAcceptDrops(true);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::SubWindowActivated);
    // Ctrl+F6 and Ctrl+Shift+F6 switch the document windows as Ctrl+Tab does.
    auto* naechstes = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    naechstes->setObjectName(QStringLiteral("naechstesFenster"));
    connect(naechstes, &QShortcut::activated, this, [this] { FensterWechseln(1); });
    auto* voriges = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    voriges->setObjectName(QStringLiteral("vorigesFenster"));
    connect(voriges, &QShortcut::activated, this, [this] { FensterWechseln(-1); });

    // The order matters: BuildMenu and CreateToolBar pick their entries from the actions, and
    // CreateStatusBar measures the actions' status tips. BuildMenu already runs UpdateCommandUI,
    // at a time when symbolleiste_ is still null.
    CreateActions();
    BuildMenu(Menue::OhneDokument);
    CreateToolBar();
    CreateStatusBar();
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);

    dateiViewer_ = new CNMDateiDlg(this);
    dateiViewer_->hide();
    // Closing the viewer by its own window clears the flag here, so that the menu's check mark
    // follows and the next toggle shows it again.
    connect(dateiViewer_, &CNMDateiDlg::geschlossen, this, [this] {
        dateiViewerSichtbar = false;
        UpdateCommandUI();
    });
    // With no document open yet, this puts the "no file" text into the viewer.
    UpdateFileViewer();


    setWindowTitle(ToQt(shelltexte::kFensterText));
    // The size for a start without a stored layout: restoreGeometry fails on an empty array and
    // leaves it as it is.
    resize(1200, 800);
    QSettings& roh = app_.RohEinstellungen();
    restoreGeometry(roh.value(QStringLiteral("Fensterlayout/Geometrie")).toByteArray());
    // Needs the tool bar to exist already, as the stored state is matched to it by its object
    // name.
    restoreState(roh.value(QStringLiteral("Fensterlayout/Zustand")).toByteArray());
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // The document windows go while the frame is whole: their signals still reach it.
    disconnect(mdi_, nullptr, this, nullptr);
    // subWindowList() returns a list of its own, so deleting windows in the loop does not disturb
    // it. Cutting the connections first keeps the destroyed signal from queuing ChildrenChanged on
    // a frame that is going away.
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        disconnect(w, nullptr, this, nullptr);
        if (auto* k = qobject_cast<CChildFrame*>(w)) disconnect(k->View(), nullptr, this, nullptr);
        delete w;
    }
}

// ---------------------------------------------------------------------------------------------
// Actions, menus, bars

void CMainFrame::CreateActions()
{
    // Makes the action for one id and enters it in aktionen_. The id is also kept as the action's
    // data, which is how FilterMenu recognises an entry later.
    auto neu = [this](int id, const QString& text) {
        auto* a = new QAction(text, this);
        a->setData(id);
        a->setStatusTip(ToQt(StatusPrompt(id)));
        const QString tip = ToQt(ToolTip(id));
        // Without a tool tip of its own the action keeps the one Qt derives from its text.
        if (!tip.isEmpty()) a->setToolTip(tip);
        a->setCheckable(IstUmschalter(id));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        aktionen_[id] = a;
        addAction(a);   // accelerators work whichever menu is shown
        return a;
    };
    for (const BefehlInfo& b : Befehle()) {
        // This id is the first of the road surfaces, which the loop below creates. Made here too,
        // it would leave a second action on the frame that aktionen_ no longer knows.
        if (b.id == kFahrbahnoberflaecheErste) continue;
        std::string text = MenueText(b.id);
        // A command that stands in no menu has no menu text; its tool tip names it instead.
        if (text.empty()) text = ToolTip(b.id);
        neu(b.id, ToQt(text));
    }
    // The surfaces take consecutive ids: index 0 gets kFahrbahnoberflaecheErste, index 3 that id
    // plus 3. BuildMenu counts the same way.
    for (int i = 0; i < kStrassenoberflaechenAnzahl; ++i)
        neu(kFahrbahnoberflaecheErste + i, ToQt(Strassenoberflaechen[i]));
    // Comes after both loops, since a shortcut can be set only on an action that exists; ids
    // without one are passed over.
    for (const Tastenkuerzel& t : Tastenkuerzel128())
        if (QAction* a = Aktion(t.id)) a->setShortcut(QKeySequence(QString::fromLatin1(t.taste)));
    SymboleMalen();
}

// The icons are drawn from the current palette, so changeEvent calls this again when the palette
// changes.
void CMainFrame::SymboleMalen()
{
    for (int id : SymbolleistenBefehle())
        if (QAction* a = Aktion(id)) a->setIcon(symbole::SymbolleistenSymbol(id, palette(), CNMDateiDlg::Hintergrund(palette())));
}

// Null for an id without an action, which is why the menu, tool bar and shortcut loops test the
// result.
QAction* CMainFrame::Aktion(int id) const
{
    auto it = aktionen_.find(id);
    return it == aktionen_.end() ? nullptr : it->second;
}

// Takes out the commands whose program switch is off. It runs when a submenu is complete and again
// each time it opens. Only the menu loses the entry; the action still belongs to the frame.
void CMainFrame::FilterMenu(QMenu& menu)
{
    // actions() returns a copy, so entries can be removed while looping. Separators and submenus
    // carry no id and read as 0.
    for (QAction* a : menu.actions()) {
        const int id = a->data().toInt();
        if ((id == kExportieren && !kProgrammSchalter.exportVerfuegbar) ||
            (id == kKorrekturwert && !kProgrammSchalter.korrekturwertVerfuegbar))
            menu.removeAction(a);
    }
}

void CMainFrame::BuildMenu(Menue menue)
{
    // Remembered so that ChildrenChanged rebuilds only on a change of kind, and
    // LetzteDateienGeaendert can build the same bar again.
    menue_ = menue;
    QMenuBar* leiste = menuBar();
    // The menus of the previous bar go with it (later: one of them may be running an entry).
    for (QAction* a : leiste->actions())
        if (QMenu* m = a->menu(); m && m->parent() == leiste) m->deleteLater();
    // The command actions survive this, as the frame is their parent and not the bar or its menus.
    leiste->clear();
    // These entries belong to the old window menu and are deleted with it; kept here,
    // FillWindowList would reach for dead pointers.
    fensterListe_.clear();
    // The submenus still open, the innermost last. The rows describe the tree flat: a submenu row
    // pushes, its end row pops, and the rows between go into the menu on top. With an empty stack
    // a submenu goes straight into the bar.
    std::vector<QMenu*> stapel;
    // States are brought up to date each time a menu opens, so a change that nobody announced
    // still shows correctly there.
    auto vorbereiten = [this](QMenu* m) {
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            FilterMenu(*m);
            UpdateCommandUI();
        });
    };
    for (const MenueZeile& z : MenueZeilen(menue)) {
        QMenu* oben = stapel.empty() ? nullptr : stapel.back();
        switch (z.art) {
        case MenueArt::Untermenue: {
            QMenu* m = oben ? oben->addMenu(ToQt(z.text)) : leiste->addMenu(ToQt(z.text));
            vorbereiten(m);
            stapel.push_back(m);
            break;
        }
        case MenueArt::UntermenueEnde:
            if (oben) {
                FilterMenu(*oben);
                // Recognised by its title, mnemonic sign included, so renaming the menu in the
                // rows means changing it here. This connection is made after the one in
                // vorbereiten, and Qt calls them in that order: the window list is filled after
                // filtering and updating.
                if (oben->title() == QStringLiteral("&Fenster")) {
                    connect(oben, &QMenu::aboutToShow, this, [this, oben] { FillWindowList(*oben); });
                }
            }
            // End rows must pair with submenu rows, because popping an empty vector is undefined.
            stapel.pop_back();
            break;
        case MenueArt::Trenner:
            if (oben) oben->addSeparator();
            break;
        case MenueArt::Eintrag:
            if (oben && Aktion(z.id)) oben->addAction(Aktion(z.id));
            break;
        case MenueArt::LetzteDateien:
            // The file names are fixed at this point and not when the menu opens; a changed list
            // therefore needs the whole bar built again.
            if (oben) FillRecentFiles(*oben, ToQt(z.text));
            break;
        case MenueArt::Fahrbahnoberflaechen: {
            if (!oben) break;
            QMenu* m = oben->addMenu(ToQt(z.text));
            vorbereiten(m);
            for (const FahrbahnGruppe& g : FahrbahnoberflaechenGruppen()) {
                QMenu* gm = m->addMenu(ToQt(g.name));
                vorbereiten(gm);
                // The groups hold indexes into the same table CreateActions went through, so each
                // must lie below kStrassenoberflaechenAnzahl to have an action.
                for (int i : g.indizes) gm->addAction(Aktion(kFahrbahnoberflaecheErste + i));
            }
            break;
        }
        }
    }
    UpdateCommandUI();
}

void CMainFrame::FillRecentFiles(QMenu& menu, const QString& leerText)
{
    const QStringList dateien = app_.LetzteDateien();
    // One shared action stands in for an empty list. IsEnabled turns it off as long as the
    // application knows no recent file. CreateActions must have made it, as it is used without a
    // test.
    QAction* platzhalter = Aktion(kLetzteDatei);
    if (dateien.isEmpty()) {
        platzhalter->setText(leerText);
        menu.addAction(platzhalter);
        return;
    }
    for (int i = 0; i < dateien.size() && i < kLetzteDateiAnzahl; ++i) {
        const QString pfad = dateien[i];
        auto* a = menu.addAction(Nummeriert(i + 1, QFileInfo(pfad).fileName()));
        // The id counts from 0 while the label counts from 1: the third file shows "&3" and
        // carries kLetzteDatei + 2.
        a->setData(kLetzteDatei + i);
        a->setStatusTip(pfad);
        // A file that cannot be opened (gone, moved, unreadable) leaves the list.
        connect(a, &QAction::triggered, this, [this, pfad] {
            // The path is captured, not the position, so the entry opens the file it shows even if
            // the list has changed since.
            if (!app_.OpenDocumentFile(pfad)) app_.LetzteDateiVergessen(pfad);
        });
    }
}

// Runs at each opening of the window menu: the entries of the last time, separator included, are
// taken out before the current windows are listed. Without document windows nothing is added, not
// even the separator.
void CMainFrame::FillWindowList(QMenu& menu)
{
    for (QAction* a : fensterListe_) {
        menu.removeAction(a);
        a->deleteLater();
    }
    fensterListe_.clear();
    const QList<CChildFrame*> kinder = Children();
    if (kinder.isEmpty()) return;
    fensterListe_.append(menu.addSeparator());
    for (int i = 0; i < kinder.size(); ++i) {
        CChildFrame* kind = kinder[i];
        QAction* a = menu.addAction(Nummeriert(i + 1, kind->windowTitle()));
        a->setCheckable(true);
        a->setChecked(kind == ActiveChild());
        connect(a, &QAction::triggered, this, [this, kind] { mdi_->setActiveSubWindow(kind); });
        fensterListe_.append(a);
    }
}

void CMainFrame::CreateToolBar()
{
    symbolleiste_ = new QToolBar(QStringLiteral("Symbolleiste"), this);
    // saveState and restoreState find the bar by this name; a different name would lose the stored
    // position.
    symbolleiste_->setObjectName(QStringLiteral("Symbolleiste128"));
    symbolleiste_->setMovable(true);
    symbolleiste_->setFloatable(true);
    symbolleiste_->setIconSize(QSize(24, 24));
    for (int id : SymbolleistenBefehle()) {
        if (id == 0) symbolleiste_->addSeparator();
        else if (QAction* a = Aktion(id)) symbolleiste_->addAction(a);
    }
    addToolBar(Qt::TopToolBarArea, symbolleiste_);
    // The bar can also be hidden from the context menu, past OnCommand; this keeps the check mark
    // right then too.
    connect(symbolleiste_, &QToolBar::visibilityChanged, this, [this] { UpdateCommandUI(); });
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* leiste = statusBar();
    promptPane_ = new QLabel(kBereit, leiste);
    // As wide as the longest prompt, never narrower than 300 pixels.
    int breite = promptPane_->fontMetrics().horizontalAdvance(kBereit);
    // The pane gets a fixed width, so that changing prompts do not push the distance pane about.
    // All actions must be made by now for their tips to count.
    for (const auto& [id, a] : aktionen_) breite = std::max(breite, promptPane_->fontMetrics().horizontalAdvance(a->statusTip()));
    const QMargins m = promptPane_->contentsMargins();
    // With no margins, a longest prompt of 400 pixels gives 408, and one of 250 gives 258, which
    // is raised to 300.
    promptPane_->setFixedWidth(std::max(300, breite + m.left() + m.right() + 2 * promptPane_->margin() + 8));
    distanzPane_ = new QLabel(leiste);
    distanzPane_->setMinimumWidth(200);
    leiste->addWidget(promptPane_, 0);
    // The stretch factor of 1 gives this pane all the width the prompt leaves.
    leiste->addWidget(distanzPane_, 1);
}

QMenu* CMainFrame::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    // Qt returns null when the window has neither tool bars nor dock windows.
    if (!menu) menu = new QMenu(this);
    menu->addSeparator();
    // \xFC is the letter ü in Windows-1252, which ToQt converts. The escape ends at the "l", as
    // that is no hex digit.
    QAction* a = menu->addAction(ToQt("Repositioniere Men\xFCleisten"));
    a->setStatusTip(ToQt(StatusPrompt(kMenueleistenRepositionieren)));
    connect(a, &QAction::triggered, this, [this] { OnCommand(kMenueleistenRepositionieren); });
    return menu;
}

void CMainFrame::RepositionBars()
{
    removeToolBar(symbolleiste_);
    addToolBar(Qt::TopToolBarArea, symbolleiste_);
    // removeToolBar also hides the bar, so it has to be shown again explicitly.
    symbolleiste_->show();
}

// ---------------------------------------------------------------------------------------------
// Command routing

bool CMainFrame::IsEnabled(int id) const
{
    // Decides by who answers for the command. Frame commands that work on document windows need an
    // active one; a view command needs an active view that has a handler for it. OnCommand relies
    // on this answer before it acts.
    switch (ZustaendigFuer(id)) {
    case Zustaendig::Keiner: return false;
    case Zustaendig::Anwendung: return true;
    case Zustaendig::Rahmen:
        switch (id) {
        case kSchliessen:
        case kFensterNeu:
        case kUeberlappend:
        case kNebeneinander:
        case kUebereinander:
        case kSymboleAnordnen: return ActiveChild() != nullptr;
        case kLetzteDatei: return !app_.LetzteDateien().isEmpty();
        default: return true;
        }
    case Zustaendig::Ansicht: {
        const CNivoraView* v = ActiveView();
        return v && v->HasHandler(id);
    }
    }
    return false;
}

void CMainFrame::UpdateCommandUI()
{
    const CNivoraView* v = ActiveView();
    for (auto& [id, a] : aktionen_) {
        a->setEnabled(IsEnabled(id));
        switch (id) {
        // isVisibleTo asks whether the bar would show if the frame did, so the mark is right even
        // before the frame is first shown. The null test covers the calls from the constructor,
        // before the bar is made. setChecked does not emit triggered, so no command starts here.
        case kSymbolleiste: a->setChecked(symbolleiste_ && symbolleiste_->isVisibleTo(this)); break;
        case kStatusleiste: a->setChecked(statusBar()->isVisibleTo(this)); break;
        case kDateiViewer: a->setChecked(dateiViewerSichtbar); break;
        case kRaster2m: a->setChecked(v && v->IsChecked(id)); break;
        default: break;
        }
    }
}

void CMainFrame::OnCommand(int id)
{
    // Checked again at the moment of the call, since the action's enabled state may date from
    // before the last change.
    if (!IsEnabled(id)) return;
    CChildFrame* kind = ActiveChild();
    switch (id) {
    case kOeffnen: app_.OnFileOpen(); break;
    case kInfo: app_.OnAbout(); break;
    case kNeu: app_.NewDocument(); break;
    case kSchliessen: CloseDocument(); break;
    case kBeenden: close(); break;
    case kSymbolleiste: symbolleiste_->setVisible(!symbolleiste_->isVisibleTo(this)); break;
    case kStatusleiste: statusBar()->setVisible(!statusBar()->isVisibleTo(this)); break;
    case kDateiViewer: ToggleFileViewer(); break;
    case kDruckereinrichtung: {
        QPageSetupDialog dlg(&app_.Drucker(), this);
        dlg.exec();
        break;
    }
    case kFensterNeu:
        if (kind) app_.NewWindow(*kind);
        break;
    case kUeberlappend: ArrangeCascade(); break;
    case kNebeneinander: ArrangeTiles(true); break;
    case kUebereinander: ArrangeTiles(false); break;
    case kSymboleAnordnen: ArrangeIcons(); break;
    case kMenueleistenRepositionieren: RepositionBars(); break;
    default:
        // View commands go on to the active view; an id that nobody above handles does nothing.
        if (ZustaendigFuer(id) == Zustaendig::Ansicht)
            if (CNivoraView* v = ActiveView()) v->OnCommand(id);
        break;
    }
    // A checkable action has already flipped its own mark when it triggers; this sets it to what
    // really holds after the command.
    UpdateCommandUI();
}

void CMainFrame::ToggleFileViewer()
{
    if (!dateiViewerSichtbar) dateiViewer_->Zeigen();
    else dateiViewer_->hide();
    // The flag holds what the user wants, not what is on screen: minimising the frame hides the
    // viewer but leaves the flag, so that restoring can bring it back.
    dateiViewerSichtbar = !dateiViewerSichtbar;
}

// The windows an arrangement moves: shown and not minimised.
QList<QMdiSubWindow*> CMainFrame::AnzuordnendeFenster() const
{
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized() && w->isVisible()) fenster.append(w);
    return fenster;
}

void CMainFrame::ArrangeTiles(bool nebeneinander)
{
    const QList<QMdiSubWindow*> fenster = AnzuordnendeFenster();
    if (fenster.isEmpty()) return;
    const QRect r = mdi_->viewport()->rect();
    const int n = static_cast<int>(fenster.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = fenster[i];
        // A maximised window has to return to its normal state before it can take a tile's
        // geometry.
        if (w->isMaximized()) w->showNormal();
        if (nebeneinander) {
            // Both edges come from the same formula, so neighbours meet without a gap and the
            // rounding rest is spread. For 1000 pixels and three windows the edges are 0, 333, 666
            // and 1000, the widths 333, 333 and 334.
            const int x0 = r.width() * i / n;
            const int x1 = r.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, r.height());
        } else {
            const int y0 = r.height() * i / n;
            const int y1 = r.height() * (i + 1) / n;
            w->setGeometry(0, y0, r.width(), y1 - y0);
        }
    }
}

void CMainFrame::FensterWechseln(int schritt)
{
    // As the area's Ctrl+Tab goes: by the order the windows were last active in, forward to
    // the one active before, back to the one active longest ago.
    QList<QMdiSubWindow*> fenster;
    // The list runs from the window active longest ago to the latest one. If A, B and C were
    // activated in turn and C is current, A and B remain: forward goes to B, back to A.
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (w->isVisible() && w != mdi_->currentSubWindow()) fenster.append(w);
    if (fenster.isEmpty()) return;
    mdi_->setActiveSubWindow(schritt > 0 ? fenster.last() : fenster.first());
}

void CMainFrame::ArrangeCascade()
{
    const QList<QMdiSubWindow*> fenster = AnzuordnendeFenster();
    if (fenster.isEmpty()) return;
    // Each window one title bar further down and right; all of the same size, as large as the
    // steps leave, but never smaller than two thirds of the area (the diagram must still read).
    const QRect r = mdi_->viewport()->rect();
    const int n = static_cast<int>(fenster.size());
    const int schritt = std::max(16, fenster.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                                         fenster.first()) + 4);
    // In an area 1200 wide with steps of 30, three windows get max(800, 1140) = 1140 pixels, while
    // twenty get max(800, 630) = 800.
    const int breite = std::max(r.width() * 2 / 3, r.width() - (n - 1) * schritt);
    const int hoehe = std::max(r.height() * 2 / 3, r.height() - (n - 1) * schritt);
    int x = 0, y = 0;
    for (QMdiSubWindow* w : fenster) {
        if (w->isMaximized()) w->showNormal();
        // Starts again at the edge when the next step would leave the area: with 1200, 800 and
        // steps of 30, x = 390 still fits and 420 goes back to 0. Across and down wrap
        // independently.
        if (x + breite > r.width()) x = 0;
        if (y + hoehe > r.height()) y = 0;
        w->setGeometry(x, y, breite, hoehe);
        w->raise();
        x += schritt;
        y += schritt;
    }
    // The active window stays in front.
    if (QMdiSubWindow* aktiv = mdi_->activeSubWindow()) aktiv->raise();
}

void CMainFrame::ArrangeIcons()
{
    const QRect r = mdi_->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isMinimized()) continue;
        // The minimised windows line up from the left, each starting where the one before ended,
        // with their lower edges on the bottom of the area.
        w->move(x, r.height() - w->height());
        x += w->width();
    }
}

// ---------------------------------------------------------------------------------------------
// Document windows

QList<CChildFrame*> CMainFrame::Children() const
{
    QList<CChildFrame*> kinder;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* k = qobject_cast<CChildFrame*>(w)) kinder.append(k);
    return kinder;
}

// Null when no document window is current; callers have to test for it.
CChildFrame* CMainFrame::ActiveChild() const
{
    // The current window stays current while another top-level window has the focus.
    return qobject_cast<CChildFrame*>(mdi_->currentSubWindow());
}

CNivoraView* CMainFrame::ActiveView() const
{
    CChildFrame* k = ActiveChild();
    return k ? k->View() : nullptr;
}

void CMainFrame::AddChild(CChildFrame* frame)
{
    mdi_->addSubWindow(frame);
    connect(frame, &QWidget::windowTitleChanged, this, [this, frame] {
        if (frame == ActiveChild()) UpdateFrameTitle();
    });
    // When destroyed is emitted the window is already half taken down and may still be listed.
    // Waiting for the event loop lets ChildrenChanged see only what is left; with the frame as
    // context, the call lapses if the frame goes first.
    connect(frame, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &CMainFrame::ChildrenChanged); });
    connect(frame->View(), &CNivoraView::zustandGeaendert, this, &CMainFrame::UpdateCommandUI);
    // The first window fills the area; later ones follow the active one.
    CChildFrame* vorher = aktiveKind_;
    if (!vorher || vorher->isMaximized()) frame->showMaximized();
    else frame->show();
    mdi_->setActiveSubWindow(frame);
    frame->View()->setFocus();
    // Called directly, so the menu bar for documents is in place as soon as the first window is
    // added.
    ChildrenChanged();
}

void CMainFrame::CloseDocument()
{
    CChildFrame* kind = ActiveChild();
    if (!kind) return;
    // Several windows can show one document. Holding it here keeps it alive, and the comparison
    // valid, until the last of them has been told to close.
    const std::shared_ptr<CNivoraDoc> doc = kind->Document();
    for (CChildFrame* k : Children())
        if (k->Document() == doc) k->close();
}

void CMainFrame::ChildrenChanged()
{
    // The file viewer lets the lines of closed documents go.
    std::vector<const CNivoraDoc*> offen;
    for (CChildFrame* k : Children()) offen.push_back(k->Document().get());
    dateiViewer_->Behalten(offen);
    const Menue menue = Children().isEmpty() ? Menue::OhneDokument : Menue::MitDokument;
    // Rebuilt only when the first document opens or the last one goes; in between the bar stays.
    if (menue != menue_) BuildMenu(menue);
    SubWindowActivated(mdi_->currentSubWindow());
}

void CMainFrame::SubWindowActivated(QMdiSubWindow*)
{
    CChildFrame* kind = ActiveChild();
    // The signal also comes when the application merely loses or regains the focus. The current
    // window is then still the same, so focus and view are left alone.
    if (kind != aktiveKind_) {
        aktiveKind_ = kind;
        if (kind) {
            // The keys go to the diagram, whatever had the focus before.
            kind->View()->setFocus(Qt::ActiveWindowFocusReason);
            kind->View()->OnActivate();
        }
        else {
            // With the last window gone, the viewer and the distance pane are emptied, as no view
            // is there to do it.
            UpdateFileViewer();
            ShowDistance(std::string(), std::string());
        }
        // Until the first document window the frame keeps the title set in the constructor; from
        // then on the title follows UpdateFrameTitle, even after all windows are closed.
        titelVerfolgt_ = true;
    }
    if (titelVerfolgt_) UpdateFrameTitle();
    UpdateCommandUI();
}

// The recent files are built into the menus, so the current bar is made again with the new names.
void CMainFrame::LetzteDateienGeaendert() { BuildMenu(menue_); }

void CMainFrame::UpdateFrameTitle()
{
    titelVerfolgt_ = true;
    QString titel = ToQt(shelltexte::kTitel);
    if (CChildFrame* kind = ActiveChild()) titel += QStringLiteral(" - ") + kind->windowTitle();
    // Setting the title raises a WindowTitleChange, which leads from changeEvent back here; the
    // comparison ends that circle on the second pass.
    if (windowTitle() != titel) setWindowTitle(titel);
}

// ---------------------------------------------------------------------------------------------
// Status bar and file viewer

std::string CMainFrame::DistanzText(const std::string& a, const std::string& b)
{
    // The inputs are whole tenths of a metre as text: "125" and "87" give "[ 12.5 ] [ 8.7 ]
    // Distanz 3.8m". The distance has no sign, so the order of the two does not matter.
    if (a.empty() && b.empty()) return "[ ] [ ]";
    const double x = Atoi(a) / 10.0;
    if (b.empty()) return Sprintf("[ %.1lf ] [ ]", x);
    const double y = Atoi(b) / 10.0;
    return Sprintf("[ %.1lf ] [ %.1lf ]  Distanz %.1lfm", x, y, std::fabs(x - y));
}

void CMainFrame::ShowDistance(const std::string& a, const std::string& b)
{
    distanzPane_->setText(ToQt(DistanzText(a, b)));
}

void CMainFrame::UpdateFileViewer()
{
    CNivoraView* v = ActiveView();
    if (!v) {
        dateiViewer_->KeineDatei(ToQt(shelltexte::kKeineDatei));
        return;
    }
    // The viewer keeps its content while a print runs; the case without a view is dealt with
    // before this.
    if (druckAktiv) return;
    // The viewer reads the run's lines itself, only those it shows.
    const std::shared_ptr<CNivoraDoc> doc = v->DocPtr();
    // The last argument points into the document, so it is good only as long as the document
    // lives; the shared pointer goes along with it.
    dateiViewer_->SetDokument(platform::qt::PfadText(doc->dokumentName), doc, &doc->messfahrt.zeilen);
}

void CMainFrame::DruckerUebernehmen(const QPrinter& von, QPrinter& nach)
{
    // Copies the settings in either direction: from the application's printer into a fresh one
    // before printing, and back to remember them. The target is chosen first, a PDF by its file
    // name and a real printer by its own name, and the page and copy settings are then applied to
    // it.
    if (von.outputFormat() == QPrinter::PdfFormat) {
        nach.setOutputFormat(QPrinter::PdfFormat);
        nach.setOutputFileName(von.outputFileName());
    } else {
        nach.setOutputFormat(QPrinter::NativeFormat);
        nach.setPrinterName(von.printerName());
    }
    nach.setFullPage(von.fullPage());
    nach.setPageLayout(von.pageLayout());
    nach.setCopyCount(von.copyCount());
    nach.setCollateCopies(von.collateCopies());
    nach.setDuplex(von.duplex());
    nach.setColorMode(von.colorMode());
}

void CMainFrame::SetDruckerQuer(bool quer)
{
    if (quer) app_.SetPrinterLandscape();
    else app_.SetPrinterPortrait();
}

void CMainFrame::DruckerVorbereiten(QPrinter& printer)
{
    DruckerUebernehmen(app_.Drucker(), printer);
}

void CMainFrame::DruckerMerken(const QPrinter& printer)
{
    DruckerUebernehmen(printer, app_.Drucker());
}

// ---------------------------------------------------------------------------------------------
// Window events

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        promptPane_->setText(tip.isEmpty() ? kBereit : tip);
        // Handled here and not passed on: QMainWindow would show the tip as a temporary message,
        // which covers the panes of the status bar.
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown the first time, the window asks to be the active one, so that keys, accelerators
    // and menu mnemonics reach it before the first click (a window manager may decline).
    if (erstesZeigen_) {
        erstesZeigen_ = false;
        activateWindow();
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The palette can change before the constructor has made the actions; there is nothing to
    // paint then.
    if (event->type() == QEvent::PaletteChange && !aktionen_.empty()) SymboleMalen();
    // A maximised document window puts its own title into ours; ours follows our rule.
    if (event->type() == QEvent::WindowTitleChange && titelVerfolgt_) UpdateFrameTitle();
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMinimized()) {
        // Marks that the frame was minimised. Other state changes, such as maximising, arrive here
        // as well and must not bring up the viewer.
        viewerVorMinimieren_ = true;
        dateiViewer_->hide();
    } else if (viewerVorMinimieren_) {
        viewerVorMinimieren_ = false;
        if (dateiViewerSichtbar) dateiViewer_->Zeigen();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    mdi_->closeAllSubWindows();
    QSettings& roh = app_.RohEinstellungen();
    // Written under the keys the constructor reads at the next start.
    roh.setValue(QStringLiteral("Fensterlayout/Geometrie"), saveGeometry());
    roh.setValue(QStringLiteral("Fensterlayout/Zustand"), saveState());
    dateiViewer_->hide();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Files from outside: drops, and a second start that handed over its files.

void CMainFrame::InDenVordergrund()
{
    // show() alone would leave a minimised window minimised. Leaving that state passes through
    // changeEvent, which also brings the file viewer back if it was wanted.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

QStringList CMainFrame::GezogeneDateien(const QMimeData& daten)
{
    QStringList dateien;
    if (!daten.hasUrls()) return dateien;
    for (const QUrl& url : daten.urls())
        if (url.isLocalFile()) dateien.append(url.toLocalFile());
    return dateien;
}

bool CMainFrame::AlsKopieAnnehmen(QDropEvent& event)
{
    // A viewer never takes a file away: whatever the source proposes (a file manager may
    // propose Move), the answer is Copy, and a source that offers no Copy is turned down.
    if (!(event.possibleActions() & Qt::CopyAction) || !event.mimeData() ||
        GezogeneDateien(*event.mimeData()).isEmpty()) {
        event.ignore();
        return false;
    }
    // The action has to be set before accept(); acceptProposedAction() would put back what the
    // source proposed.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends move and drop events only to a widget that accepted the enter event.
    AlsKopieAnnehmen(*event);
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    AlsKopieAnnehmen(*event);
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (!AlsKopieAnnehmen(*event)) return;
    // The paths are copied out now, because the mime data belongs to the event and cannot be
    // relied on once the handler has returned.
    const QStringList dateien = GezogeneDateien(*event->mimeData());
    // After the drop has ended: the source must not wait for our message boxes.
    QTimer::singleShot(0, this, [this, dateien] { app_.OpenDocumentFiles(dateien); });
}
