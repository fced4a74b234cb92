#include "tools/CliGuiApp.h"

#include "platform/qt/QtSetup.h"
#include "tools/CliMessages.h"

namespace cli {

namespace {

void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) PrintWarning("Qt: " + text.toStdString());
}

// Runs before the application object exists, which is when Qt looks at its environment.
int QuietQt()
{
    qInstallMessageHandler(QtMessage);
    platform::qt::UseOffscreenPlatformByDefault();
    return 0;
}

}  // namespace

CliGuiApp::CliGuiApp(int& argc, char** argv) : app_((QuietQt(), argc), argv)
{
    platform::qt::ResetNumericLocale();
#if defined(__linux__)
    // The input is read before anything is drawn: the font database fills in meanwhile.
    platform::qt::LoadBundledFontsInBackground();
#else
    // Windows: the faces are added from the program's folder, in the thread that draws.
    platform::qt::LoadBundledFonts();
#endif
}

CliGuiApp::~CliGuiApp()
{
    platform::qt::AwaitBundledFonts();
}

}  // namespace cli
