#pragma once
// Prompts of the desktop program: message boxes with the icon of their kind, the
// "Moment bitte ..." window while a file loads, and the first-load question.

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "platform/Prompts.h"

class QLabel;
class QWidget;

namespace platform::qt {

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr);
    ~QtPrompts() override;

    void SetParent(QWidget* parent) { parent_ = parent; }

    void Message(MessageKind kind, const std::string& text) override;
    // The same with a caption of its own (Windows-1252).
    void MessageMitTitel(MessageKind kind, const std::string& titel, const std::string& text);
    void Busy(bool on, const std::string& text) override;
    void FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis) override;

    static QMessageBox::Icon IconFor(MessageKind kind);
    // The box as it is shown: caption "Nivora" unless given, the text, the kind's icon, "OK".
    std::unique_ptr<QMessageBox> BuildBox(MessageKind kind, const std::string& titel,
                                          const std::string& text) const;

    // How a box is shown; exec() unless replaced (tests, runs without a user).
    std::function<void(QMessageBox&)> anzeigen;
    // The first-load dialog; unset: OK without changes.
    std::function<void(QWidget* parent, int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis)>
        erstesLaden;

    QWidget* BusyWindow() const;

private:
    QWidget* parent_;
    QPointer<QWidget> busy_;
    QLabel* busyText_ = nullptr;
};

}  // namespace platform::qt
