#pragma once
// The Qt GUI layer of the commands that draw pages: created once per process that draws,
// on the offscreen platform unless another was chosen, with the C numeric locale.
// Qt's own notes about its environment ("QStandardPaths: XDG_RUNTIME_DIR not set ...") are
// not the program's messages and are not printed; a critical one is, as a warning.

#include <QGuiApplication>

namespace cli {

class CliGuiApp {
public:
    CliGuiApp(int& argc, char** argv);
    ~CliGuiApp();
    CliGuiApp(const CliGuiApp&) = delete;
    CliGuiApp& operator=(const CliGuiApp&) = delete;

private:
    QGuiApplication app_;
};

}  // namespace cli
