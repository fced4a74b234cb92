#pragma once
// The main window: document windows in an MDI area, the menu bar (menu 128 without a
// document, 129 with one), the tool bar, the status bar with the prompt and distance panes,
// the file viewer, and the routing of every command to the application, the frame or the
// active view. Menus and bars are built from the tables in resources/Befehle.h.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <map>
#include <string>

#include "view/ui/AnsichtRahmen.h"

class CChildFrame;
class CNMDateiDlg;
class CAnwendung;
class CNivoraView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMimeData;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QPrinter;
class QToolBar;
enum class Menue;

class CMainFrame : public QMainWindow, public CAnsichtRahmen {
    Q_OBJECT
public:
    explicit CMainFrame(CAnwendung& app);
    ~CMainFrame() override;

    // Pane 1 of the status bar: the two picked stations (dm as decimal texts, a the newest).
    void ShowDistance(const std::string& a, const std::string& b) override;
    static std::string DistanzText(const std::string& a, const std::string& b);   // Windows-1252
    // Title and lines of the file viewer from the active view.
    void UpdateFileViewer() override;
    void SetDruckAktiv(bool aktiv) override { druckAktiv = aktiv; }
    void SetDruckerQuer(bool quer) override;
    // The application's printer settings are what a job starts from and what it leaves.
    void DruckerVorbereiten(QPrinter& printer) override;
    void DruckerMerken(const QPrinter& printer) override;
    // Printer, output, paper, orientation, copies from one printer to another; not the range.
    static void DruckerUebernehmen(const QPrinter& von, QPrinter& nach);

    bool druckAktiv = false;            // set by the view while it prints
    bool dateiViewerSichtbar = false;

    QMdiArea* MdiArea() const { return mdi_; }
    QList<CChildFrame*> Children() const;
    CChildFrame* ActiveChild() const;
    CNivoraView* ActiveView() const;
    // Puts a new document window into the MDI area and activates it.
    void AddChild(CChildFrame* frame);
    // Closes every window of the active window's document (File Close).
    void CloseDocument();

    // Commands.
    QAction* Aktion(int id) const;
    bool IsEnabled(int id) const;
    void OnCommand(int id);
    void UpdateCommandUI();
    // 128 or 129: the menu shown.
    int MenueNummer() const { return static_cast<int>(menue_); }
    // The title after a document window was opened, activated or closed.
    void UpdateFrameTitle();
    // The recent-file list changed: the menu shows the new one.
    void LetzteDateienGeaendert();

    CNMDateiDlg& DateiViewer() const { return *dateiViewer_; }
    QLabel* PromptPane() const { return promptPane_; }
    QLabel* DistanzPane() const { return distanzPane_; }
    QToolBar* Symbolleiste() const { return symbolleiste_; }

    // Algorithms of the pop-up menus: removes the entries whose switch is off.
    static void FilterMenu(QMenu& menu);

    // Restores the window, raises it and asks for the focus (a second start handed over).
    void InDenVordergrund();
    // The local files of a drag (URLs of other schemes are left out).
    static QStringList GezogeneDateien(const QMimeData& daten);
    // Accepts a drag or drop of local files with the Copy action; false when it is turned down.
    static bool AlsKopieAnnehmen(QDropEvent& event);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;
    // Files dropped onto the window open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    // The tool-bar symbols in the colours of the current palette.
    void SymboleMalen();
    void CreateStatusBar();
    void BuildMenu(Menue menue);
    void FillRecentFiles(QMenu& menu, const QString& leerText);
    void FillWindowList(QMenu& menu);
    void ChildrenChanged();
    void SubWindowActivated(QMdiSubWindow* window);
    void ToggleFileViewer();
    QList<QMdiSubWindow*> AnzuordnendeFenster() const;
    void ArrangeTiles(bool nebeneinander);
    void ArrangeCascade();
    // Ctrl+F6 (1) and Ctrl+Shift+F6 (-1): the next or previous document window.
    void FensterWechseln(int schritt);
    void ArrangeIcons();
    void RepositionBars();

    CAnwendung& app_;
    QMdiArea* mdi_;
    std::map<int, QAction*> aktionen_;
    QToolBar* symbolleiste_ = nullptr;
    QLabel* promptPane_ = nullptr;
    QLabel* distanzPane_ = nullptr;
    CNMDateiDlg* dateiViewer_;
    QList<QAction*> fensterListe_;
    Menue menue_{};
    bool titelVerfolgt_ = false;
    bool viewerVorMinimieren_ = false;
    bool erstesZeigen_ = true;
    QPointer<CChildFrame> aktiveKind_;
};
