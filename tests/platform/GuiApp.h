#pragma once
// Qt surfaces need fonts, and fonts need a QGuiApplication; tests that draw call this first.

void EnsureGuiApp();
