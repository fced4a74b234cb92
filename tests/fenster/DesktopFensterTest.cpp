// Keys and mouse clicks as the X server delivers them (sent with xdotool, not through Qt), with
// and without a window manager: Scroll Lock, Ctrl+F6, the view's context menu on an excluded
// range, and what a preview shows first.

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "UiFixture.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "resources/Befehle.h"
#include "view/ui/NivoraView.h"

using namespace befehl;

namespace {

// xdotool through the X server's test extension: what a keyboard or mouse would send, to
// whatever window has the focus or lies under the pointer.
bool Xdotool(const QStringList& argumente)
{
    // execute waits until xdotool has ended and gives its exit code, or a negative value when it
    // could not be started or crashed. Qt handles no events meanwhile, so the effect of the input
    // only appears in a later wait.
    return QProcess::execute(QStringLiteral("xdotool"), argumente) == 0;
}

// Fixture for input that takes the whole way through the X server. The program must really have
// the focus or lie under the pointer, so each test activates the frame before sending anything and
// then waits for the result.
class EchteEingaben : public UiTest {
protected:
    // The checks are fatal, so a test body does not run on another platform or without xdotool.
    // The frame gets a fixed place and size and must be exposed before input is sent to it.
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under Xvfb";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is missing";
        Start();
        Frame().resize(1400, 900);
        Frame().move(0, 0);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }

    // Ends the window manager before the base class clears up, so that the next test starts
    // without one again. If it does not stop within three seconds, destroying the QProcess kills
    // it.
    void TearDown() override
    {
        if (fensterManager_) {
            fensterManager_->terminate();
            fensterManager_->waitForFinished(3000);
            fensterManager_.reset();
        }
        UiTest::TearDown();
    }

    // A failed check only leaves this helper, not the calling test, but it still marks the test as
    // failed.
    void Aktivieren()
    {
        Frame().activateWindow();
        Frame().raise();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    // openbox over the windows already shown; false when it is not installed.
    bool FensterManagerStarten()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) return false;
        fensterManager_ = std::make_unique<QProcess>();
        fensterManager_->start(QStringLiteral("openbox"), {});
        if (!fensterManager_->waitForStarted(5000)) return false;
        // It takes over the shown windows and frames them.
        Warten(1500);
        // Asked again after the wait, because a manager that started and soon ended must count as
        // not running.
        return fensterManager_->state() == QProcess::Running;
    }

    // Lets the X server's events arrive and be handled.
    static void Warten(int ms = 150)
    {
        QTest::qWait(ms);
        ProcessEvents();
    }

    // Null as long as no window manager has been started; TearDown relies on that.
    std::unique_ptr<QProcess> fensterManager_;
};

TEST_F(EchteEingaben, ScrollLockFromTheKeyboardOpensTheProcessingStateFileOnce)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    QStringList gestartet;
    // Takes the place of the real start, so no editor opens. Each call is recorded with its
    // arguments and reported as successful.
    kind->View()->prozessStarten = [&](const QString& programm, const QStringList& argumente) {
        gestartet << programm + QLatin1Char(' ') + argumente.join(QLatin1Char(' '));
        return true;
    };
    Aktivieren();
    enum class Fokus { Ansicht, Rahmen };
    // The key has to work from either focus, and an event passed on from the view to its window
    // must not start the editor twice.
    for (Fokus f : {Fokus::Ansicht, Fokus::Rahmen}) {
        SCOPED_TRACE(f == Fokus::Ansicht ? "focus on the view" : "focus on the document window");
        gestartet.clear();
        if (f == Fokus::Ansicht) kind->View()->setFocus();
        else kind->setFocus();
        Warten();
        ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Scroll_Lock")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !gestartet.isEmpty(); }, 3000));
        Warten(300);   // a second start would come now
        const QString erwartet = CNivoraView::EditorProgramm() + QLatin1Char(' ') +
                                 CNivoraView::EditorArgumente(Example("f7-lindenallee.txt.zi4")).join(QLatin1Char(' '));
        // Comparing with a list of exactly one entry also fails on a second start.
        EXPECT_EQ(gestartet, QStringList{erwartet});
    }
}

TEST_F(EchteEingaben, CtrlF6SwitchesDocumentWindowsAsCtrlTabDoes)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    CChildFrame* zweite = Open(Example("f3-birkenweg.txt"));
    CChildFrame* dritte = Open(Example("f5-tannbach.dat"));
    ASSERT_TRUE(erste && zweite && dritte);
    Aktivieren();
    // Each key combination pressed three times from the third window, forward and back: Ctrl+F6
    // gives the windows Ctrl+Tab gives.
    // The same history each time: first, second, third window active in turn.
    auto nacheinander = [&] {
        // The switching order depends on which window was active before which, so the windows are
        // activated one by one with time for each change to take effect.
        for (CChildFrame* c : {erste, zweite, dritte}) {
            Frame().MdiArea()->setActiveSubWindow(c);
            Warten(50);
        }
        ASSERT_EQ(Frame().ActiveChild(), dritte);
    };
    std::vector<CChildFrame*> folgen[2];
    int k = 0;
    for (const char* tasten : {"ctrl+Tab", "ctrl+F6"}) {
        // The presses of the previous combination changed the history, so it is set up again;
        // otherwise the two sequences could not be compared.
        nacheinander();
        for (int i = 0; i < 3; ++i) {
            // Every press goes to another window.
            CChildFrame* vorher = Frame().ActiveChild();
            ASSERT_TRUE(Xdotool({QStringLiteral("key"), QString::fromLatin1(tasten)}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().ActiveChild() != vorher; }, 3000));
            Warten(50);
            folgen[k].push_back(Frame().ActiveChild());
        }
        ++k;
    }
    EXPECT_EQ(folgen[1], folgen[0]);
    // The first step goes to the window active just before the third, not to the first one opened.
    EXPECT_EQ(folgen[1][0], zweite);
    // Ctrl+Shift+F6 goes back to the window active longest ago.
    nacheinander();
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+F6")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().ActiveChild() != dritte; }, 3000));
    EXPECT_EQ(Frame().ActiveChild(), erste);
}

TEST_F(EchteEingaben, TheContextMenuOpensAnExcludedRangeWithAndWithoutAWindowManager)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraView& v = *kind->View();
    std::vector<int> geoeffnet;
    // Records the index of the range instead of opening its dialog, which would hold up the test.
    app_->dialoge.bereichOhneErkennung = [&](QWidget*, CNivoraDoc&, int bereich) { geoeffnet.push_back(bereich); };
    ASSERT_FALSE(v.Doc().bereicheOhneErkennung.empty());
    Aktivieren();

    // The run without a manager has to come first, because openbox keeps running until TearDown
    // once it is started.
    for (bool mitManager : {false, true}) {
        SCOPED_TRACE(mitManager ? "under openbox" : "without a window manager");
        if (mitManager && !FensterManagerStarten()) GTEST_SKIP() << "openbox is not installed";
        Aktivieren();
        Paint(v);
        // A point of the first strip inside the first excluded range.
        const auto& b = v.Doc().bereicheOhneErkennung.front();
        const int mitte = (b.von + b.bis) / 2;
        QPoint wo;
        bool gefunden = false;
        for (int k = 0; k < v.Ansicht().TrefferFlaechen().Count() && !gefunden; ++k) {
            const CGetMouseDm::Flaeche& f = v.Ansicht().TrefferFlaechen().At(k);
            // The left and right edges may come in either order, hence min and max. The search
            // goes along the middle of the area in steps of 20 logical units.
            for (int x = std::min(f.left, f.right); x <= std::max(f.left, f.right) && !gefunden; x += 20) {
                int station = 0;
                // Goes to a viewport pixel, and the hit test below converts it back, so the point
                // tested is the one really clicked, rounding included.
                const QPoint p = v.ToViewport({x, (f.top + f.bottom) / 2});
                // Staying within 50 of the middle station keeps the click away from the borders of
                // the range. The point must also be visible, or the click would land on something
                // else.
                if (v.Ansicht().TrefferFlaechen().HitTest(v.ToLogical(p), station) && v.ExcludedRangeAt(station) == 0 &&
                    std::abs(station - mitte) < 50 && v.viewport()->rect().contains(p)) {
                    wo = p;
                    gefunden = true;
                }
            }
        }
        ASSERT_TRUE(gefunden) << "no point of the first excluded range on the page shown";
        // Worked out in each pass, since the manager's frame can shift the view on the screen, and
        // xdotool takes screen coordinates.
        const QPoint global = v.viewport()->mapToGlobal(wo);
        geoeffnet.clear();
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}));
        Warten();
        ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("3")}));
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 3000))
            << "no context menu";
        // Down marks the first entry of the menu and Return chooses it; index 0 must then arrive
        // exactly once.
        ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !geoeffnet.empty(); }, 3000));
        EXPECT_EQ(geoeffnet, std::vector<int>{0});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // From the keyboard, at the station picked last: the menu key and Shift+F10.
        int station = 0;
        ASSERT_TRUE(v.Ansicht().TrefferFlaechen().HitTest(v.ToLogical(wo), station));
        // The keyboard gives no position, so the station of the clicked point is stored as the
        // last one picked and leads to the same range.
        v.Doc().klickStationen.Push(std::to_string(station));
        for (const char* taste : {"Menu", "shift+F10"}) {
            SCOPED_TRACE(taste);
            Aktivieren();
            v.setFocus();
            Warten();
            geoeffnet.clear();
            ASSERT_TRUE(Xdotool({QStringLiteral("key"), QString::fromLatin1(taste)}));
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 3000))
                << "no context menu";
            ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !geoeffnet.empty(); }, 3000));
            EXPECT_EQ(geoeffnet, std::vector<int>{0});
        }
    }
}

TEST_F(EchteEingaben, APreviewOpensShowingTheWholePageOfEitherKind)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    Aktivieren();
    for (int befehl : {kSeitenansicht, kSeitenansichtAuswertung}) {
        SCOPED_TRACE(testing::Message() << "command " << befehl);
        // Starts with a value other than the expected one, so the check passes only if the mode
        // was really read from the preview.
        QPrintPreviewWidget::ZoomMode modus = QPrintPreviewWidget::CustomZoom;
        bool gesehen = false;
        auto* timer = new QTimer;
        timer->setInterval(20);
        // The command returns only when the preview is closed, so the check has to run from a
        // timer inside the dialog's own event loop. Until the dialog is visible the handler does
        // nothing and is called again 20 ms later.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible()) return;
            // Stopped before events are processed, or the handler could be entered a second time.
            timer->stop();
            timer->deleteLater();
            ProcessEvents();
            if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) modus = w->zoomMode();
            gesehen = true;
            // Closing the dialog lets OnCommand return and the test go on.
            dlg->close();
        });
        timer->start();
        Frame().OnCommand(befehl);
        ASSERT_TRUE(gesehen);
        EXPECT_EQ(modus, QPrintPreviewWidget::FitInView);
    }
}

}  // namespace
