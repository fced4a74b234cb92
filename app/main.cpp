// nivora: the desktop viewer. The command line: app/CommandLine.h.

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "app/CommandLine.h"

#include "document/VorabLesen.h"
#include "document/ui/MainFrame.h"
#include "document/ui/NivoraApp.h"
#include "platform/qt/QtSetup.h"
#include "base/Version.h"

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
        std::fprintf(stderr, "nivora: error: cannot write %s\n", pfad.toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "nivora: wrote %s\n", pfad.toUtf8().constData());
    return 0;
}

// A word InitInstance would take for a switch, when it is meant as a file.
QString AlsDatei(const std::string& datei)
{
    QString d = QString::fromLocal8Bit(datei.c_str());
    if (d.startsWith(QLatin1Char('-'))) return QStringLiteral("./") + d;
    if (d == QLatin1String("/p") || d == QLatin1String("/pt")) return QStringLiteral("/.") + d;
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application object: help and version need no display and never meet the
    // single-instance guard; a wrong word is refused before it could be opened or handed on.
    const app::CommandLine befehl = app::ParseCommandLine(argc, argv);
    switch (befehl.action) {
    case app::CommandLine::Action::Help: return app::PrintHelp();
    case app::CommandLine::Action::Version:
        std::printf("nivora %d.%d.%d.%d\n", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                    NIVORA_VERSION_TWEAK);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case app::CommandLine::Action::Wrong: return app::PrintUsageError(befehl.error);
    default: break;
    }
    const bool bild = befehl.action == app::CommandLine::Action::Screenshot;
    const bool drucken = befehl.action == app::CommandLine::Action::Print;
    AnwendungsOptionen optionen;
    if (bild) {
        // A picture for documentation: no guard against a running instance, nobody to answer.
        optionen.einzelInstanz = false;
        optionen.ohneBenutzer = true;
    }
    // The first file is read while the window system, the fonts and the settings start; not
    // when a running viewer will open it (printing never hands over).
    std::unique_ptr<CVorabLesen> vorab;
    if (!befehl.files.empty() && (drucken || !CNivoraApp::UebergibtWohl(optionen)))
        vorab = CNivoraApp::VorabLesenStarten(AlsDatei(befehl.files.front()));
    QApplication app(argc, argv);
    platform::qt::ResetNumericLocale();
    platform::qt::LoadBundledFonts();
    QApplication::setOrganizationName(QStringLiteral("Quendar GmbH"));
    QApplication::setApplicationName(QStringLiteral("Nivora"));
    // Lets Wayland desktops match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nivora.Nivora"));

    QStringList args;
    if (drucken) {
        args << QStringLiteral("/pt") << AlsDatei(befehl.files.front());
        if (!befehl.printer.empty()) args << QString::fromLocal8Bit(befehl.printer.c_str());
    } else {
        for (const std::string& d : befehl.files) args << AlsDatei(d);
    }
    CNivoraApp nivora(optionen);
    nivora.SetVorabLesen(std::move(vorab));
    if (!nivora.InitInstance(args)) return nivora.OhneFehlerBeendet() ? 0 : 1;
    if (bild) return SaveScreenshot(nivora, QString::fromLocal8Bit(befehl.screenshot.c_str()));
    return QApplication::exec();
}
