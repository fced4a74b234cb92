/*
 * Prepares the process before pages are drawn: number format, display platform, arguments and the
 * bundled fonts. The fonts can load on a thread of their own; LoadBundledFontsInBackground stores
 * the future under the mutex and then raises a flag, and AwaitBundledFonts reads the flag first,
 * then waits for the future.
 */
#include "platform/qt/QtSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtGlobal>
#include <atomic>
#include <clocale>
#include <future>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace platform::qt {

void ResetNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

void UseOffscreenPlatformByDefault()
{
    // Qt reads the variable when the application object is created, so this must run before.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
#ifdef _WIN32
    int n = 0;
    if (LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        std::vector<std::string> args;
        for (int i = 0; i < n; ++i) args.push_back(QString::fromWCharArray(w[i]).toStdString());
        LocalFree(w);
        // If the count differs, the two lists do not match and argv is used.
        if (static_cast<int>(args.size()) == argc) return args;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

QString BundledFontFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

int LoadBundledFonts()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    // Taken before anything is added, so a bold file is not held to be already there because its
    // regular one was just loaded.
    const QStringList families = QFontDatabase::families();
    // Each face the pages use; one that the system has is never replaced.
    const QStringList noetig = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                                QStringLiteral("Liberation Mono")};
    bool fehlt = false;
    for (const QString& f : noetig) fehlt = fehlt || !families.contains(f, Qt::CaseInsensitive);
    if (!fehlt) return 0;
    int geladen = 0;
    const QDir ordner(BundledFontFolder());
    for (const QString& datei : ordner.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(ordner.filePath(datei));
        if (id < 0) continue;
        bool schonDa = false;
        for (const QString& f : QFontDatabase::applicationFontFamilies(id))
            schonDa = schonDa || families.contains(f, Qt::CaseInsensitive);
        // The family of a file is known only after loading it, so one the system has is taken out
        // again.
        if (schonDa) QFontDatabase::removeApplicationFont(id);
        else ++geladen;
    }
    return geladen;
}

namespace {

std::mutex fontsMutex;
std::future<int> fontsPending;   // its destructor waits too, should the program end early
std::atomic<bool> fontsStarted{false};

}  // namespace

void LoadBundledFontsInBackground()
{
    std::lock_guard<std::mutex> lock(fontsMutex);
    if (fontsPending.valid()) return;
    fontsPending = std::async(std::launch::async, LoadBundledFonts);
    fontsStarted.store(true, std::memory_order_release);
}

void AwaitBundledFonts()
{
    if (!fontsStarted.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(fontsMutex);
    // The wait holds the mutex, so a second caller blocks until the loading is done; get() empties
    // the future, and later calls pass through.
    if (fontsPending.valid()) fontsPending.get();
}

}  // namespace platform::qt
