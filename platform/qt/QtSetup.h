#pragma once
// Process set-up shared by the desktop program and nivora-cli.

namespace platform::qt {

// Qt sets the C locale from the environment on Unix; numbers in files and pages must not
// follow it. Call right after creating the Qt application object.
void ResetNumericLocale();

// nivora-cli runs without a display: select the offscreen platform unless one was chosen.
void UseOffscreenPlatformByDefault();

}  // namespace platform::qt
