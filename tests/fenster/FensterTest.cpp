// The desktop program through real, shown windows (run under Xvfb): keys delivered by the
// window system to an exposed window, print dialogs opened one after the other and accepted as
// a user would, previews, and switching windows with a large run open.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "UiFixture.h"
#include "bench/MeasurementGen.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/DateiDlg.h"
#include "document/ui/MainFrame.h"
#include "base/Util.h"
#include "base/Text.h"
#include "platform/qt/QtText.h"
#include "resources/Befehle.h"
#include "view/ui/NivoraView.h"

using namespace befehl;

namespace {

// Runs `tun` on the next modal dialog of type T once it is shown, from inside its own event
// loop. Returns a flag that tells whether one was seen.
template <class T>
std::shared_ptr<bool> BeimNaechstenDialog(std::function<void(T*)> tun)
{
    // Shared ownership, because the timer's handler and the caller both hold the flag: the handler
    // sets it inside the dialog's loop, the caller reads it once the command has returned.
    auto gesehen = std::make_shared<bool>(false);
    // The command under test blocks its caller for as long as the modal dialog runs. A timer still
    // fires in the dialog's own event loop, so polling every 20 ms gets code in there. It must
    // therefore be started before the command.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Captured by value, since this function has returned long before the timer fires.
    QObject::connect(timer, &QTimer::timeout, [timer, tun, gesehen] {
        // The cast yields null for a modal widget of another type as well as for none, so a
        // message box in between is left alone and polling goes on.
        T* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        // Stopped before `tun` runs: `tun` may process events itself, and a further timeout would
        // then call it a second time on the same dialog.
        timer->stop();
        // Deleted later and not at once, because this code runs inside the timer's own signal.
        timer->deleteLater();
        *gesehen = true;
        tun(dlg);
    });
    timer->start();
    // A command that shows no dialog leaves the timer behind; it goes with the next test's
    // events at the latest.
    QTimer::singleShot(5000, timer, [timer] {
        // The timer is also the context object of this call, so nothing happens here if it was
        // already deleted after meeting its dialog.
        timer->stop();
        timer->deleteLater();
    });
    return gesehen;
}

// Fixture for tests that need the main window on a real display. It starts the program, shows the
// window at a fixed size and waits for the exposure before the test body begins.
class Fenster : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so under another platform
        // plugin each test of this fixture fails here with the hint.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under Xvfb";
        Start();
        Frame().resize(1400, 900);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }

    // The assertion returns from this helper only; the calling test records the failure and
    // carries on.
    void Aktivieren(QWidget& fenster)
    {
        fenster.activateWindow();
        fenster.raise();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    }

    CMainFrame& F() { return Frame(); }
};

// ---------------------------------------------------------------------------------------------
// Page keys

TEST_F(Fenster, PageKeysTurnPagesAtEveryZoomWhereverTheFocusIsInTheDocumentWindow)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraView& v = *kind->View();
    // The key sequence below counts on exactly two pages: one PageDown from page 1 already reaches
    // the last.
    ASSERT_EQ(v.Ansicht().Layout().SeitenAnzahl(), 2);
    QWidget anderes;   // another top-level window that can take the activation away
    anderes.resize(200, 100);
    anderes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anderes));

    // Which widget gets the focus before the keys are sent: the view itself or the document window
    // around it. The page keys have to work from both.
    enum class Fokus { Ansicht, Rahmen };
    struct Fall {
        int zoom;
        bool aktiv;   // the main window is the active window
        Fokus fokus;
    } faelle[] = {
        {5, true, Fokus::Ansicht},  {4, true, Fokus::Ansicht},  {-2, true, Fokus::Ansicht},
        {4, true, Fokus::Rahmen},   {-2, true, Fokus::Rahmen},  {5, false, Fokus::Ansicht},
        {4, false, Fokus::Ansicht}, {-2, false, Fokus::Ansicht}, {4, false, Fokus::Rahmen},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "zoom " << f.zoom << (f.aktiv ? " active" : " inactive")
                                        << (f.fokus == Fokus::Rahmen ? " focus on the frame" : ""));
        // Each case starts from page 1 with the scroll bar at the top, whatever zoom and position
        // the case before left behind.
        v.SetZoomLevel(f.zoom);
        v.Ansicht().Layout().GoToPage(1);
        v.verticalScrollBar()->setValue(0);
        // For the inactive cases the other window takes the activation, while the keys below still
        // go to the main window's handle.
        Aktivieren(f.aktiv ? static_cast<QWidget&>(F()) : anderes);
        if (f.fokus == Fokus::Ansicht) v.setFocus();
        else kind->setFocus();
        ProcessEvents();
        // Through the window system, as a key of the keyboard arrives.
        QTest::keyClick(F().windowHandle(), Qt::Key_PageDown);
        ProcessEvents();
        EXPECT_EQ(v.Ansicht().Layout().AktuelleSeite(), 2);
        // The page has changed but the scroll position has not, which tells turning a page from
        // scrolling down within it.
        EXPECT_EQ(v.verticalScrollBar()->value(), 0);
        // From page 2 of 2 the keys should lead to 2 and then 1. A page number that ran on to 3
        // would end at 2 and fail.
        QTest::keyClick(F().windowHandle(), Qt::Key_PageDown);   // the last page stays
        QTest::keyClick(F().windowHandle(), Qt::Key_PageUp);
        ProcessEvents();
        EXPECT_EQ(v.Ansicht().Layout().AktuelleSeite(), 1);
        EXPECT_EQ(v.verticalScrollBar()->value(), 0);
    }

    // Scrolling stays with the arrow keys.
    Aktivieren(F());
    v.SetZoomLevel(-2);
    v.setFocus();
    // Precondition for the arrow key: without a scroll range the value could not move, and the
    // check below would say nothing about the key.
    ASSERT_GT(v.verticalScrollBar()->maximum(), 0);
    QTest::keyClick(F().windowHandle(), Qt::Key_Down);
    ProcessEvents();
    EXPECT_GT(v.verticalScrollBar()->value(), 0);
    EXPECT_EQ(v.Ansicht().Layout().AktuelleSeite(), 1);
}

TEST_F(Fenster, AnOpenedOrActivatedDocumentWindowGivesTheFocusToItsView)
{
    // Qt reports a focus widget for the application only while one of its windows is active, so
    // the activation comes before the first focus check.
    Aktivieren(F());
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), erste->View());
    CChildFrame* zweite = Open(Example("f3-birkenweg.txt"));
    ASSERT_NE(zweite, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), zweite->View());

    // The focus elsewhere in the main window, then the first window activated.
    F().MdiArea()->setFocus();
    F().MdiArea()->setActiveSubWindow(erste);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), erste->View());
    // The key shows that the focus is more than a reported value: it turns the page of the
    // activated document and leaves the other one on page 1.
    QTest::keyClick(F().windowHandle(), Qt::Key_PageDown);
    ProcessEvents();
    EXPECT_EQ(erste->View()->Ansicht().Layout().AktuelleSeite(), 2);
    EXPECT_EQ(zweite->View()->Ansicht().Layout().AktuelleSeite(), 1);
}

// ---------------------------------------------------------------------------------------------
// Print dialogs

TEST_F(Fenster, EveryPrintDialogStartsWithAllPagesOfItsKind)
{
    Aktivieren(F());
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraView& v = *kind->View();
    // At this scale the run takes three pages, enough for a partial range such as 2-3 to differ
    // from the full one.
    v.Doc().bearbeitungsstand.SetMassstab(200);   // three diagram pages
    Paint(v);
    ASSERT_EQ(v.Ansicht().Layout().SeitenAnzahl(), 3);
    const QString pdf = TempPath(QStringLiteral("druck.pdf"));
    // Accepting the dialog then writes a file whose pages can be counted.
    app_->Drucker().setOutputFileName(pdf);

    // One print command and what the user does in its dialog. The order of the entries matters:
    // the full run after 2-3 and the runs after 3-3 would show a range or a page count carried
    // over from the previous dialog or the other kind of printout.
    struct Lauf {
        int befehl;
        int von;   // 0: the dialog accepted as it opens
        int bis;
        int seiten;   // pages printed; -1: all evaluation pages
    } laeufe[] = {
        {kDiagrammDrucken, 2, 3, 2}, {kDiagrammDrucken, 0, 0, 3},  {kAuswertungDrucken, 0, 0, -1},
        {kDiagrammDrucken, 3, 3, 1}, {kDrucken, 0, 0, 3},          {kDiagrammDrucken, 0, 0, 3},
    };
    for (const Lauf& l : laeufe) {
        SCOPED_TRACE(testing::Message() << "command " << l.befehl << " range " << l.von << "-" << l.bis);
        // Otherwise a command that printed nothing would be judged by the file of the run before.
        QFile::remove(pdf);
        bool alleSeiten = false;
        // Start values that no correct dialog shows, so the checks fail if the handler leaves
        // without reading the fields.
        int vonAngezeigt = -1, bisAngezeigt = -1;
        auto gesehen = BeimNaechstenDialog<QPrintDialog>([&](QPrintDialog* dlg) {
            auto* alle = dlg->findChild<QRadioButton*>(QStringLiteral("printAll"));
            auto* bereich = dlg->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* von = dlg->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* bis = dlg->findChild<QSpinBox*>(QStringLiteral("to"));
            // These are object names inside Qt's own dialog. If one is not found the dialog is
            // still closed, because the command would otherwise wait in it forever.
            if (!alle || !bereich || !von || !bis) {
                dlg->reject();
                return;
            }
            // Read before anything is changed, as the test is about the state in which the dialog
            // opens.
            alleSeiten = alle->isChecked();
            vonAngezeigt = von->value();
            bisAngezeigt = bis->value();
            if (l.von > 0) {
                bereich->setChecked(true);
                von->setValue(l.von);
                bis->setValue(l.bis);
            }
            dlg->accept();
        });
        F().OnCommand(l.befehl);
        ASSERT_TRUE(*gesehen);
        // The number of evaluation pages is taken from the document; for the diagram it is given,
        // for instance 2 for the range 2-3.
        const int erwartet = l.seiten < 0 ? v.Doc().auswertungsDruck.PageCount() : l.seiten;
        EXPECT_TRUE(alleSeiten);
        EXPECT_EQ(vonAngezeigt, 1);
        EXPECT_EQ(bisAngezeigt, l.seiten < 0 ? erwartet : 3);
        EXPECT_EQ(PdfPages(pdf), erwartet);
        // The keys reach the main window again (there is no window manager to hand it back).
        EXPECT_TRUE(QTest::qWaitForWindowActive(&F()));
    }
    EXPECT_TRUE(meldungen_.empty());
}

// ---------------------------------------------------------------------------------------------
// Previews

TEST_F(Fenster, APreviewShowsOnlyItsOwnDocumentsPagesAndOpensLargeShowingTheWholePage)
{
    Aktivieren(F());
    ASSERT_NE(Open(Example("f5-tannbach.dat")), nullptr);
    // -1 stands for no preview seen, which differs from a preview with 0 pages.
    int seiten = -1;
    QSize groesse;
    // Starts with a mode other than the expected one, so that the check cannot pass on the initial
    // value.
    QPrintPreviewWidget::ZoomMode modus = QPrintPreviewWidget::CustomZoom;
    // Arms the handler for one preview. It has to be called before each command, and it resets the
    // page count so that no earlier preview answers for this one.
    auto ansehen = [&] {
        seiten = -1;
        return BeimNaechstenDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* dlg) {
            ProcessEvents();
            if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) {
                seiten = w->pageCount();
                modus = w->zoomMode();
            }
            groesse = dlg->size();
            // Ends the dialog's loop and lets the command return.
            dlg->close();
        });
    };
    auto gesehen = ansehen();
    F().OnCommand(kSeitenansicht);
    ASSERT_TRUE(*gesehen);
    EXPECT_GT(seiten, 0);
    EXPECT_EQ(modus, QPrintPreviewWidget::FitInView);
    const QRect schirm = F().screen()->availableGeometry();
    // At least eight tenths of the free screen in each direction: on 1280 x 1024 that is 1024 x
    // 819.
    EXPECT_GE(groesse.width(), schirm.width() * 8 / 10);
    EXPECT_GE(groesse.height(), schirm.height() * 8 / 10);

    // Documents without pages: neither kind shows a page (least of all the previous
    // document's), nothing is printed. A new empty document, and a run whose evaluated range
    // lies beyond its points.
    const QString ausserhalb = TempPath(QStringLiteral("ausserhalb.txt"));
    ASSERT_TRUE(QFile::copy(Example("f3-birkenweg.txt"), ausserhalb));
    {
        QFile zi4(ausserhalb + QStringLiteral(".zi4"));
        ASSERT_TRUE(zi4.open(QIODevice::WriteOnly));
        // Stations are in decimetres, so this range runs from 5 km to 6 km. The settings lie
        // beside a copy in the temporary folder, which leaves the example untouched.
        zi4.write("MANUVONBIS=50000;60000\r\n");
    }
    const auto neu = [&] { return app_->NewDocument() != nullptr; };
    const auto bereichAusserhalb = [&] { return Open(ausserhalb) != nullptr; };
    int nr = 0;
    // Both lambdas are wrapped in the same function type, since a braced list needs elements of
    // one type.
    for (const auto& oeffnen : {std::function<bool()>(neu), std::function<bool()>(bereichAusserhalb)}) {
        SCOPED_TRACE(testing::Message() << "document " << ++nr);
        ASSERT_TRUE(oeffnen());
        ProcessEvents();
        for (int befehl : {kSeitenansicht, kSeitenansichtAuswertung}) {
            SCOPED_TRACE(testing::Message() << "command " << befehl);
            meldungen_.clear();
            auto vorschau = ansehen();
            F().OnCommand(befehl);
            ProcessEvents();
            // Holds for both permitted outcomes: -1 if no preview opened, 0 if an empty one did.
            EXPECT_LE(seiten, 0) << "a preview of a document without pages shows pages";
            // Without a preview the user must be told why, by exactly one information message. The
            // list was cleared before the command, so the count belongs to it alone.
            if (!*vorschau) {
                ASSERT_EQ(meldungen_.size(), 1u);
                EXPECT_EQ(meldungen_[0].icon, QMessageBox::Information);
            }
        }
        // A name per document, so that the check for a missing file cannot meet the other
        // document's output.
        const QString pdf = TempPath(QStringLiteral("leer-%1.pdf").arg(nr));
        app_->Drucker().setOutputFileName(pdf);
        // If a print dialog does open it is accepted, so the missing file shows that nothing was
        // printed and not merely that the user cancelled.
        auto druck = BeimNaechstenDialog<QPrintDialog>([](QPrintDialog* dlg) { dlg->accept(); });
        F().OnCommand(kDiagrammDrucken);
        ProcessEvents();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// ---------------------------------------------------------------------------------------------
// Large runs

TEST_F(Fenster, SwitchingWindowsWithAMillionPointRunShowsItsLinesThroughAModel)
{
    Aktivieren(F());
    const QString gross = TempPath(QStringLiteral("f7-1m.txt"));
    {
        gen::Format7Spec spec;
        spec.points = 1000000;
        spec.headerLines = {"Messstelle: Prueffeld Nord", "Position;Abweichung;Breite;Bemerkung"};
        const std::string text = gen::Format7(spec);
        // Binary mode keeps the line ends exactly as generated.
        std::ofstream out(platform::qt::NativerPfad(gross), std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        ASSERT_TRUE(out.good());
    }
    CChildFrame* grossFenster = Open(gross);
    ASSERT_NE(grossFenster, nullptr);
    CChildFrame* klein = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(klein, nullptr);
    F().OnCommand(kDateiViewer);
    ProcessEvents();
    CNMDateiDlg& viewer = F().DateiViewer();
    ASSERT_TRUE(viewer.isVisible());

    // No text box holds a copy of the file.
    EXPECT_EQ(viewer.findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_EQ(viewer.findChild<QTextEdit*>(), nullptr);
    // The list the viewer shows.
    auto gezeigt = [&viewer]() -> QListView* {
        // The viewer may own more than one list, so the visible one is looked up anew after each
        // switch.
        for (QListView* l : viewer.findChildren<QListView*>())
            if (l->isVisible()) return l;
        return nullptr;
    };
    QListView* liste = nullptr;
    // Even steps activate the large run, odd ones the small, so each is shown three times and
    // every step is a real change of window.
    for (int i = 0; i < 6; ++i) {
        CChildFrame* kind = i % 2 == 0 ? grossFenster : klein;
        F().MdiArea()->setActiveSubWindow(kind);
        ProcessEvents();
        liste = gezeigt();
        ASSERT_NE(liste, nullptr);
        // With uniform sizes the view measures one row and applies it to the rest; otherwise it
        // would have to ask for the size of a million rows.
        EXPECT_TRUE(liste->uniformItemSizes());
        const CZeilenListe& zeilen = kind->View()->Doc().messfahrt.zeilen;
        ASSERT_EQ(liste->model()->rowCount(), static_cast<int>(zeilen.size()));
        const int letzte = static_cast<int>(zeilen.size()) - 1;
        // The last row would reveal a cut-off list. The expected text takes the same way as the
        // display: umlauts folded first, then Windows-1252 turned into UTF-8.
        EXPECT_EQ(liste->model()->index(letzte, 0).data().toString().toStdString(),
                  platform::FromCp1252(FoldUtf8Umlauts(std::string(zeilen[static_cast<std::size_t>(letzte)]))));
        EXPECT_TRUE(viewer.windowTitle().startsWith(kind == klein ? QStringLiteral("f7-lindenallee")
                                                                  : QStringLiteral("f7-1m")));
    }
    // The last row of the large run can be shown.
    F().MdiArea()->setActiveSubWindow(grossFenster);
    ProcessEvents();
    liste = gezeigt();
    ASSERT_NE(liste, nullptr);
    const QModelIndex letzte = liste->model()->index(liste->model()->rowCount() - 1, 0);
    // The rows are laid out in steps; the last can be scrolled to once they are.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Repeated in each poll, because a row that is not laid out yet has an empty rectangle,
        // which intersects nothing.
        liste->scrollTo(letzte);
        return liste->viewport()->rect().intersects(liste->visualRect(letzte));
    }, 10000));
    // The way back from position to row: the point where the last row is drawn must belong to that
    // row.
    EXPECT_EQ(liste->indexAt(liste->visualRect(letzte).center()), letzte);
    Paint(*grossFenster->View());
    EXPECT_TRUE(grossFenster->windowTitle().contains(QStringLiteral("Seite 1 von")));
}

}  // namespace
