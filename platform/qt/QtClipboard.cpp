#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "platform/qt/QtText.h"

namespace platform::qt {

bool QtClipboard::SetText(const std::string& cp1252)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QString text = ToQt(cp1252);
    clipboard->setText(text, QClipboard::Clipboard);
    // The system may refuse without saying so; read back to know.
    return clipboard->text(QClipboard::Clipboard) == text;
}

}  // namespace platform::qt
