#pragma once
// Process set-up shared by the desktop program and nivora-cli.

#include <QString>

namespace platform::qt {

// Qt sets the C locale from the environment on Unix; numbers in files and pages must not
// follow it. Call right after creating the Qt application object.
void ResetNumericLocale();

// nivora-cli runs without a display: select the offscreen platform unless one was chosen.
void UseOffscreenPlatformByDefault();

// The pages are measured and drawn with the Liberation faces (the metric twins of Arial, Times
// New Roman and Courier New), so that text widths are the same on every system. Where the
// system has none of them (Windows; Qt's headless platform there sees no system fonts at
// all), the ones shipped in the "fonts" folder beside the program are loaded. Call after
// creating the QGuiApplication; returns how many faces were loaded.
int LoadBundledFonts();
// The folder LoadBundledFonts reads.
QString BundledFontFolder();

}  // namespace platform::qt
