// nivora: the desktop viewer.
//
//   nivora [FILE]                        opens a measurement
//   nivora /p FILE | /pt FILE PRINTER    prints its diagram pages and ends
//   nivora --screenshot OUT.png FILE     opens it, saves one picture of the main window, ends
//   nivora --version                     prints the version and ends

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "document/ui/MainFrame.h"
#include "document/ui/NivoraApp.h"
#include "platform/qt/QtSetup.h"

namespace {

int SaveScreenshot(CNivoraApp& nivora, const QString& pfad)
{
    CMainFrame* frame = nivora.MainFrame();
    if (!frame) return 1;
    frame->resize(1400, 900);
    frame->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QPixmap bild = frame->grab();
    if (bild.isNull() || !bild.save(pfad, "PNG")) {
        std::fprintf(stderr, "nivora: cannot write %s\n", pfad.toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "wrote %s\n", pfad.toUtf8().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application object: needs no display and never meets the single-instance guard.
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--version") == 0) {
            std::printf("nivora %d.%d.%d.%d\n", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                        NIVORA_VERSION_TWEAK);
            return 0;
        }
    }
    QApplication app(argc, argv);
    platform::qt::ResetNumericLocale();
    platform::qt::LoadBundledFonts();
    QApplication::setOrganizationName(QStringLiteral("Quendar GmbH"));
    QApplication::setApplicationName(QStringLiteral("Nivora"));
    // Lets Wayland desktops match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nivora.Nivora"));

    QStringList args = QApplication::arguments().mid(1);
    QString screenshot;
    const int i = static_cast<int>(args.indexOf(QStringLiteral("--screenshot")));
    if (i >= 0) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "usage: nivora --screenshot OUT.png FILE\n");
            return 2;
        }
        screenshot = args[i + 1];
        args.remove(i, 2);
    }

    AnwendungsOptionen optionen;
    if (!screenshot.isEmpty()) {
        // A picture for documentation: no guard against a running instance, nobody to answer.
        optionen.einzelInstanz = false;
        optionen.ohneBenutzer = true;
    }
    CNivoraApp nivora(optionen);
    if (!nivora.InitInstance(args)) return nivora.OhneFehlerBeendet() ? 0 : 1;
    if (!screenshot.isEmpty()) return SaveScreenshot(nivora, screenshot);
    return QApplication::exec();
}
