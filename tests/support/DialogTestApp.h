#pragma once
// Helpers of the dialog tests: one application object for the whole suite, closing the next
// modal dialog from inside its own event loop, control texts, and pictures of the dialogs.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "base/Text.h"
#include "platform/qt/QtSetup.h"

namespace dlgtest {

inline QApplication* App()
{
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return a;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    platform::qt::UseOffscreenPlatformByDefault();
    static QApplication* app = new QApplication(argc, argv);
    platform::qt::ResetNumericLocale();
    return app;
}

// Windows-1252 bytes of a widget text.
inline std::string Cp(const QString& s) { return platform::ToCp1252(s.toStdString()); }

inline std::string Text(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return Cp(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return Cp(e->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return Cp(b->text());
    return "<?>";
}

// Once the event loop of the next modal dialog runs: `act` on it, then press button `id`
// (nothing pressed when id is 0).
template <class F>
void OnNextModal(F act, int id)
{
    QTimer::singleShot(0, [act, id] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        act(w);
        if (id == 0) return;
        if (auto* b = w->findChild<QAbstractButton*>(QString::number(id))) b->click();
    });
}
inline void PressOnNextModal(int id)
{
    OnNextModal([](QWidget*) {}, id);
}

// With NIVORA_DIALOG_BILDER set to a folder, the dialog's picture is kept there to be looked at.
inline QImage Picture(QWidget* w, const char* name)
{
    w->show();
    QImage bild = w->grab().toImage();
    if (const char* ordner = std::getenv("NIVORA_DIALOG_BILDER")) {
        QDir().mkpath(ordner);
        bild.save(QDir(ordner).filePath(QString(name) + ".png"));
    }
    return bild;
}

}  // namespace dlgtest
