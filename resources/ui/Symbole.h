#pragma once
// The program's symbol and the tool bar's symbols, drawn here in place of image files.

#include <QColor>
#include <QIcon>
#include <QPalette>

namespace symbole {

// The program's symbol in 16, 32, 48 and 64 pixels: main window, document windows, about box.
QIcon ProgrammSymbol();
// The tool-bar symbol of a command id, 24 x 24, in the colours of a palette; dateiViewer is
// the background of the file viewer's lines under that palette (its button shows a sheet of it).
QIcon SymbolleistenSymbol(int id, const QPalette& palette, const QColor& dateiViewer);

}  // namespace symbole
