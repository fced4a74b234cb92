#pragma once
// Text measurement with the real fonts, for tests of pages that fit their texts into the room
// they have: with the rough measure of a bare recording surface, texts that fit on paper would
// count as too wide.

#include <QGuiApplication>

#include "platform/RecordingSurface.h"
#include "platform/qt/QtSetup.h"
#include "platform/qt/QtSurface.h"

inline platform::TextMetrics& EchteMetrik()
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        platform::qt::UseOffscreenPlatformByDefault();
        new QGuiApplication(argc, argv);   // lives until the process ends
        platform::qt::ResetNumericLocale();
    }
    static platform::qt::QtSurface metrik;
    return metrik;
}

inline platform::RecordingSurface::Options MitEchterMetrik()
{
    platform::RecordingSurface::Options o;
    o.metrics = &EchteMetrik();
    return o;
}
