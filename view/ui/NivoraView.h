#pragma once
// The diagram view of a document window. It owns the diagram layout (CDiagrammAnsicht),
// paints the current page with the screen page origin, and carries out the view's commands:
// pages, zoom, strips per page, 2-m grid, picking stations, printing and preview of diagram
// and evaluation pages, the processing-state file in a text editor, resetting list columns.
// The geometry and the pages come from the core; the widget only maps and paints.

#include <QAbstractScrollArea>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "platform/Surface.h"
#include "platform/qt/PageOutput.h"
#include "print/DruckAuftrag.h"
#include "view/DiagrammAnsicht.h"

class CAnsichtRahmen;
class CNivoraDoc;
struct AnwendungsKontext;
class QKeyEvent;
class QMenu;
class QPagedPaintDevice;
class QPrinter;

// The dialogs a view opens; the evaluation dialogs live elsewhere. Unset: the command is
// shown disabled (Alt-click opens nothing).
struct AnsichtDialoge {
    // "Auswertung anzeigen/bearbeiten", modal.
    std::function<void(QWidget* parent, CNivoraDoc& doc)> auswertung;
    // "Streckenabschnitte bearbeiten", modal, showing the document's sections and evaluated
    // range. True when confirmed with OK; the view then applies the section list.
    std::function<bool(QWidget* parent, CNivoraDoc& doc)> abschnitte;
    // One excluded range (index into bereicheOhneErkennung), modal.
    std::function<void(QWidget* parent, CNivoraDoc& doc, int bereich)> bereichOhneErkennung;
};

namespace platform { class Prompts; }
namespace platform::qt { class QtSettings; }

// What a view is given by the application around it; it reaches nothing else above it.
struct AnsichtUmgebung {
    AnwendungsKontext& kontext;             // translation table, version, defaults
    platform::qt::QtSettings& einstellungen;
    platform::Prompts& prompts;
    const AnsichtDialoge& dialoge;
    CAnsichtRahmen* rahmen = nullptr;       // the window around the view; may be null
};

class CNivoraView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CNivoraView(const AnsichtUmgebung& umgebung, std::shared_ptr<CNivoraDoc> doc, QWidget* parent = nullptr);
    ~CNivoraView() override;

    // Command routing: whether this view carries out a command, does it, its check mark.
    bool HasHandler(int id) const;
    bool OnCommand(int id);
    bool IsChecked(int id) const;

    // The view became the active one: file viewer and distance text of its document.
    void OnActivate();
    // Page Up / Page Down without modifiers: they turn pages wherever the focus is in the
    // document window, never scroll.
    static bool IstSeitenTaste(const QKeyEvent& event);
    // Scroll Lock without Shift, Ctrl, Alt or Meta: the processing-state file in the editor.
    static bool IstScrollLock(const QKeyEvent& event);
    // The keys the view takes before any shortcut: the page keys and Scroll Lock.
    static bool IstAnsichtsTaste(const QKeyEvent& event);

    CDiagrammAnsicht& Ansicht() { return ansicht_; }
    const CDiagrammAnsicht& Ansicht() const { return ansicht_; }
    CNivoraDoc& Doc() { return *doc_; }
    std::shared_ptr<CNivoraDoc> DocPtr() const { return doc_; }

    // Printing and preview produce evaluation pages instead of diagram pages.
    bool auswertungsModus = false;

    void PreviousPage();
    void NextPage();
    void ZoomIn();
    void ZoomOut();
    void ZoomCycle();
    void SetZoomLevel(int level);
    void ToggleStreifen();
    void ToggleRaster2m();

    // Left button at a viewport point (the modifiers as held).
    void Klick(const QPoint& punkt, Qt::KeyboardModifiers modifiers);
    // The first excluded range that holds a station (index into bereicheOhneErkennung), or -1.
    int ExcludedRangeAt(int station) const;
    // The view's context menu (deleted when closed) at a viewport point, or from the keyboard
    // at the station picked last: "Bereich ohne Überschreitungsauswertung anzeigen...", as
    // Alt+click does.
    QMenu* KontextMenue(const QPoint& punkt, bool perTastatur);

    enum class DruckWeg { Dialog, Direkt, Vorschau };
    // Print or preview in the current kind. Every job starts from a printer of its own with
    // all pages of the kind; a document without pages prints and previews nothing.
    // Jobs of more pages than CDruckAuftrag::kSeitenGrenze ask first.
    void Drucken(DruckWeg weg);
    // Jobs of more pages than this show their progress, once they take longer than the delay.
    int seitenOhneFortschritt = 20;
    int fortschrittNachMs = 300;
    // Asks a yes/no question (UTF-8); replaceable for tests. Unset: a message box.
    std::function<bool(const QString& text)> fragen;
    // The pages the last job drew (von > bis: none), and whether a preview was opened.
    struct Auftrag {
        int von = 0;
        int bis = -1;
        bool vorschau = false;
        bool abgebrochen = false;     // stopped with "Abbrechen"; bis is the last page drawn
        bool fehlgeschlagen = false;  // the device refused to print (the message was shown)
    };
    Auftrag letzterAuftrag;
    // Before the dialog or preview: zoom level 5 at factor 1.0; the page count of the kind.
    int PreparePrinting();
    // The pages von..bis of the current kind onto a device whose paint area is the logical
    // rectangle `bereich` (0.01 mm, top above bottom). False with a message when the device
    // refused to print.
    bool PrintPages(QPagedPaintDevice& device, const platform::qt::LogicalRect& bereich, int von, int bis);
    // The same pages onto a surface, as the device gets them; beobachter as the job's page observer.
    DruckErgebnis PrintPages(platform::Surface& surface, const SeitenRechteck& bereich, int von, int bis,
                             const std::function<bool(int)>& beobachter = {});
    // The paint area of a printer in logical units of its sheet.
    static platform::qt::LogicalRect PrintableRect(const QPrinter& printer);

    // Device pixels per logical unit (0.01 mm at the screen's nominal resolution).
    double Skala() const;
    // Viewport point to the view's logical coordinates (scroll position included), and back.
    platform::Point ToLogical(const QPoint& punkt) const;
    QPoint ToViewport(const platform::Point& logisch) const;

    // The text shown in the document window's title before every paint.
    QString TitleText() const;

    // Starts the plain-text editor on a file without waiting; replaceable for tests.
    std::function<bool(const QString& program, const QStringList& arguments)> prozessStarten;
    // The system's plain-text editor and its arguments for one file.
    static QString EditorProgramm();
    static QStringList EditorArgumente(const QString& datei);
    // The processing-state file of the document.
    QString BearbeitungsstandPfad() const;

signals:
    // Title, page, zoom or check marks changed: the frame updates its commands.
    void zustandGeaendert();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();
    void Repaint();
    void SetTitle(const QString& titel);
    void ShowStatus();
    void OpenSections();
    void OpenEvaluation();
    void OpenExcludedRange(int station);
    void OpenEditor();
    void ResetWindowLayout();

    bool Fragen(const QString& text);
    void ZurueckZumFenster();
    // A job of the current kind with the view's layout.
    std::unique_ptr<CDruckAuftrag> MakePrintJob();

    AnsichtUmgebung u_;
    CAnsichtRahmen* rahmen_;
    std::shared_ptr<CNivoraDoc> doc_;
    CDiagrammAnsicht ansicht_;
    std::unique_ptr<CDruckAuftrag> auftrag_;   // the job prepared before the dialog or preview
    bool ersteAnzeige_ = true;
};
