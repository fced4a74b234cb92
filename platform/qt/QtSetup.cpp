#include "platform/qt/QtSetup.h"

#include <QByteArray>
#include <QtGlobal>
#include <clocale>

namespace platform::qt {

void ResetNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

void UseOffscreenPlatformByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

}  // namespace platform::qt
