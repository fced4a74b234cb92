/*
 * Creates the one QGuiApplication on the first call and leaves it for later ones; argc and argv
 * are static because Qt keeps referring to them.
 */
#include "GuiApp.h"

#include <QGuiApplication>

#include "platform/qt/QtSetup.h"

void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        platform::qt::UseOffscreenPlatformByDefault();
        auto* a = new QGuiApplication(argc, argv);   // lives until the process ends
        platform::qt::ResetNumericLocale();
        return a;
    }();
    (void)app;
}
