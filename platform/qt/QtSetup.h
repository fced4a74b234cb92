#pragma once
// Process set-up shared by the desktop program and nivora-cli.

#include <QString>
#include <string>
#include <vector>

namespace platform::qt {

// Qt sets the C locale from the environment on Unix; numbers in files and pages must not
// follow it. Call right after creating the Qt application object.
void ResetNumericLocale();

// nivora-cli runs without a display: select the offscreen platform unless one was chosen.
void UseOffscreenPlatformByDefault();

// The program's arguments in the program's form of a path (UTF-8). On Windows argv is in the
// ANSI code page, which cannot hold every name: the arguments come from the wide command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The pages are measured and drawn with the Liberation faces (the metric twins of Arial, Times
// New Roman and Courier New), so that text widths are the same on every system. Where the
// system has none of them (Windows; Qt's headless platform there sees no system fonts at
// all), the ones shipped in the "fonts" folder beside the program are loaded. Call after
// creating the QGuiApplication; returns how many faces were loaded.
int LoadBundledFonts();
// LoadBundledFonts on a thread of its own, for a program that has other work before it draws:
// filling Qt's font database (fontconfig reads its whole configuration) then costs no time
// of its own. AwaitBundledFonts waits for it; QtSurface does so before it first uses a face,
// and the program before the application object goes.
void LoadBundledFontsInBackground();
void AwaitBundledFonts();
// The folder LoadBundledFonts reads.
QString BundledFontFolder();

}  // namespace platform::qt
