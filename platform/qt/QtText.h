#pragma once
// Texts and paths between the core and Qt. The core holds texts as Windows-1252 bytes and
// paths in the file system's 8-bit encoding; widgets and Qt's file functions take QString.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "base/Text.h"

namespace platform::qt {

// A Windows-1252 text of the core for Qt, and a Qt text back to Windows-1252 (characters
// without a Windows-1252 byte become '?').
inline QString ToQt(const std::string& cp1252) { return QString::fromStdString(FromCp1252(cp1252)); }
inline std::string FromQt(const QString& text) { return ToCp1252(text.toStdString()); }

// A file-system path of the core for display or Qt's file functions, and the other way.
inline QString PfadText(const std::string& pfad) { return QFile::decodeName(QByteArray::fromStdString(pfad)); }
inline std::string NativerPfad(const QString& pfad) { return QFile::encodeName(pfad).toStdString(); }

}  // namespace platform::qt
