#pragma once
// Text measurement with the real fonts, for tests of pages that fit their texts into the room
// they have: with the rough measure of a bare recording surface, texts that fit on paper would
// count as too wide. A build without the Qt layer measures with average glyph widths of the
// same faces instead, close enough for these tests.

#include "platform/RecordingSurface.h"

#if __has_include(<QGuiApplication>) && !defined(NIVORA_OHNE_QT)
#include <QGuiApplication>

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
#else
class MittlereMetrik : public platform::TextMetrics {
public:
    platform::Size Measure(const platform::Font& font, const std::string& utf8) override
    {
        const int h = font.height < 0 ? -font.height : font.height;
        const double em = h / 1.15;   // the cell of these faces is about 1.15 em
        double w = 0;
        for (unsigned char c : utf8) {
            if ((c & 0xC0) == 0x80) continue;
            w += c == ' ' ? 0.28 : (c >= '0' && c <= '9') ? 0.556 : 0.5;
        }
        return {static_cast<int>(w * em + 0.5), h};
    }
};
inline platform::TextMetrics& EchteMetrik()
{
    static MittlereMetrik metrik;
    return metrik;
}
#endif

inline platform::RecordingSurface::Options MitEchterMetrik()
{
    platform::RecordingSurface::Options o;
    o.metrics = &EchteMetrik();
    return o;
}
