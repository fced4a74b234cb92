#pragma once
// The desktop program for widget tests: one QApplication on the offscreen platform, and an
// application object with settings and application data in a temporary folder, whose
// messages are recorded instead of shown.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ui/NivoraApp.h"

class CChildFrame;
class CMainFrame;
class CNivoraView;

void EnsureUiApp();

// The example measurements, and a file's path as a QString.
QString Example(const char* name);
// The environment of a run of the built program on the offscreen platform, with its settings,
// application data and single-instance guard in dir.
QProcessEnvironment ProgrammUmgebung(const QTemporaryDir& dir);
// Pages of a PDF as Qt writes them (uncompressed page objects); -1 without the file.
int PdfPages(const QString& pfad);

struct AufgezeichneteMeldung {
    QMessageBox::Icon icon;
    QString titel;
    QString text;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh application with the settings file and data folder of this test, started.
    // Any earlier one of the test is ended first (its views write their settings).
    void Start(AnwendungsOptionen optionen = {});
    void Stop();

    CMainFrame& Frame();
    // Opens a file and lets the window appear and paint once.
    CChildFrame* Open(const QString& path);
    CNivoraView& View(CChildFrame* frame);
    // Paints the view now, so that its hit areas and title are those of the current page.
    static void Paint(CNivoraView& view);
    static void ProcessEvents();

    QString SettingsFile() const { return dir_.filePath(QStringLiteral("settings.ini")); }
    QString AppData() const { return dir_.filePath(QStringLiteral("appdata")); }
    QString TempPath(const QString& name) const { return dir_.filePath(name); }
    QString GuardFolder() const { return dir_.filePath(QStringLiteral("laufzeit")); }

    QTemporaryDir dir_;
    std::unique_ptr<CNivoraApp> app_;
    std::vector<AufgezeichneteMeldung> meldungen_;
    bool erstesLadenVerdrahtet_ = false;   // the application had the first-load window
    // Runs while a message box is "open" (after it was recorded).
    std::function<void()> beiMeldung_;
};
