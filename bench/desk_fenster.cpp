// Times the desktop program's windows (run under Xvfb or on a desktop).
//   desk_fenster start FILE            opens FILE, ends once its first page is painted; prints
//                                      the time from main() to that paint (and from the fork
//                                      under bench/interleave.py)
//   desk_fenster switch FILE1 FILE2 N  both open, file viewer shown: N switches between their
//                                      windows, each until the newly active view has painted
//   desk_fenster repaint FILE N        a 1920 x 1080 window at zoom level 4: page forward, zoom
//                                      step, strip toggle, each with its repaint, N times
// Times are medians in milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/VorabLesen.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "document/ui/NivoraApp.h"
#include "platform/qt/QtSetup.h"
#include "resources/Befehle.h"
#include "view/ui/NivoraView.h"
// As in the viewer (app/LargeBlocks.cpp).
#include "platform/LargeBlocks.h"

namespace {

QElapsedTimer uhr;

// Counts the paints of one widget.
struct Gemalt : QObject {
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++anzahl;
        return false;
    }
};

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// Waits until the view has painted once more than `vorher`.
void BisGemalt(const Gemalt& g, int vorher)
{
    while (g.anzahl <= vorher) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

AnwendungsOptionen Optionen(const QTemporaryDir& dir)
{
    AnwendungsOptionen o;
    o.einstellungsDatei = dir.filePath(QStringLiteral("settings.ini"));
    o.appDatenOrdner = dir.filePath(QStringLiteral("appdata"));
    o.einzelInstanz = false;
    o.ohneBenutzer = true;
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    uhr.start();
    // As the viewer starts (app/main.cpp): the file it opens first is read meanwhile.
    std::unique_ptr<CVorabLesen> vorab;
    if (argc == 3 && std::strcmp(argv[1], "start") == 0) vorab = CNivoraApp::VorabLesenStarten(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    platform::qt::ResetNumericLocale();
    platform::qt::LoadBundledFonts();
    const QStringList args = QApplication::arguments().mid(1);
    const QString art = args.value(0);
    QTemporaryDir dir;
    CNivoraApp nivora(Optionen(dir));
    nivora.SetVorabLesen(std::move(vorab));

    if (art == QLatin1String("start") && args.size() == 2) {
        if (!nivora.InitInstance({})) return 1;
        nivora.MainFrame()->resize(1400, 900);
        CChildFrame* kind = nivora.OpenDocumentFile(args[1]);
        if (!kind) return 1;
        Gemalt g;
        kind->View()->viewport()->installEventFilter(&g);
        BisGemalt(g, 0);
        std::printf("start to first painted page: %.1f ms\n", Ms(uhr.nsecsElapsed()));
        // From the fork of bench/interleave.py, which then counts this instead of the wall
        // time: the page is there before the process has ended.
        if (const char* t0 = std::getenv("INTERLEAVE_START_NS")) {
            const auto jetzt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("interleave-time: %.1f ms\n", Ms(jetzt.count() - std::atoll(t0)));
        }
        std::fflush(stdout);
        std::_Exit(0);   // as a user's close would not be timed
    }
    if (art == QLatin1String("switch") && args.size() == 4) {
        if (!nivora.InitInstance({})) return 1;
        CMainFrame& f = *nivora.MainFrame();
        f.resize(1400, 900);
        CChildFrame* a = nivora.OpenDocumentFile(args[1]);
        CChildFrame* b = nivora.OpenDocumentFile(args[2]);
        if (!a || !b) return 1;
        f.OnCommand(befehl::kDateiViewer);
        Gemalt ga, gb;
        a->View()->viewport()->installEventFilter(&ga);
        b->View()->viewport()->installEventFilter(&gb);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        std::vector<double> zeiten;
        const int n = args[3].toInt();
        for (int i = 0; i < n; ++i) {
            CChildFrame* ziel = i % 2 == 0 ? a : b;
            Gemalt& g = ziel == a ? ga : gb;
            const int vorher = g.anzahl;
            QElapsedTimer t;
            t.start();
            f.MdiArea()->setActiveSubWindow(ziel);
            BisGemalt(g, vorher);
            zeiten.push_back(Ms(t.nsecsElapsed()));
            for (int k = 0; k < 5; ++k) QApplication::processEvents();
        }
        std::printf("switch to a window and its first paint: median %.2f ms, max %.2f ms (%d switches)\n",
                    Median(zeiten), *std::max_element(zeiten.begin(), zeiten.end()), n);
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (art == QLatin1String("repaint") && args.size() == 3) {
        if (!nivora.InitInstance({})) return 1;
        CMainFrame& f = *nivora.MainFrame();
        f.resize(1920, 1080);
        CChildFrame* kind = nivora.OpenDocumentFile(args[1]);
        if (!kind) return 1;
        CNivoraView& v = *kind->View();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        v.SetZoomLevel(4);
        const int n = args[2].toInt();
        struct Schritt {
            const char* name;
            std::function<void()> tun;
            std::vector<double> zeiten;
        } schritte[] = {
            {"page forward", [&] {
                 CDiagrammLayout& layout = v.Ansicht().Layout();
                 if (layout.AktuelleSeite() >= layout.SeitenAnzahl()) layout.GoToPage(1);
                 v.OnCommand(befehl::kSeiteWeiter);
             }, {}},
            {"zoom step (4 -> 3 -> 4)", [&] { v.SetZoomLevel(v.Ansicht().Layout().ZoomStufe() == 4 ? 3 : 4); }, {}},
            {"strip toggle", [&] { v.OnCommand(befehl::kStreifenUmschalten); }, {}},
        };
        for (int i = 0; i < n; ++i) {
            for (Schritt& s : schritte) {
                QElapsedTimer t;
                t.start();
                s.tun();
                v.viewport()->repaint();   // the paint the command asked for, now
                s.zeiten.push_back(Ms(t.nsecsElapsed()));
                QApplication::processEvents();
            }
        }
        std::printf("viewport %dx%d, zoom level %d\n", v.viewport()->width(), v.viewport()->height(), 4);
        for (const Schritt& s : schritte)
            std::printf("%s with repaint: median %.2f ms, max %.2f ms (%d times)\n", s.name, Median(s.zeiten),
                        *std::max_element(s.zeiten.begin(), s.zeiten.end()), n);
        std::fflush(stdout);
        std::_Exit(0);
    }
    std::fprintf(stderr, "usage: desk_fenster start FILE | switch FILE1 FILE2 N | repaint FILE N\n");
    return 2;
}
