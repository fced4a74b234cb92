#pragma once
// The window of the first-load question (dialog 173 "Datenanpassungen"). It holds no logic of
// its own: every event goes to CVorabanpassungenModell and the controls show what it says.

#include <QDialog>
#include <functional>
#include <string>

#include "document/VorabanpassungenModell.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CVorabanpassungenDlg : public QDialog {
    Q_OBJECT
public:
    CVorabanpassungenDlg(int startOrig, int endeOrig, QWidget* parent = nullptr);

    const CVorabanpassungenModell& Modell() const { return modell_; }
    // The control with the given resource id (1138 ... 1148, 1040, 1 OK, 2 Abbrechen), or null.
    QWidget* Control(int id) const;

    // Shows the message of a refused OK (UTF-8); unset: a message box.
    std::function<void(const QString& text)> melden;

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAnpassen();
    void OnAufsteigend();
    void OnSpiegeln();
    void OnStartEdited(const QString& text);
    void OnStartLeft();
    CVorabanpassungenModell::Haekchen Boxes() const;
    void Show();   // model -> controls

    CVorabanpassungenModell modell_;
    bool zeigt_ = false;   // controls being written: their change signals are not events
    QLabel* startOrig_ = nullptr;      // 1141
    QLabel* endeOrig_ = nullptr;       // 1142
    QLabel* startAngepasst_ = nullptr; // 1143
    QLabel* endeAngepasst_ = nullptr;  // 1144
    QLabel* spaltentitel_ = nullptr;   // 1148
    QCheckBox* anpassen_ = nullptr;    // 1139
    QLabel* startLabel_ = nullptr;     // 1146
    QLabel* endeLabel_ = nullptr;      // 1147
    QLineEdit* startNeu_ = nullptr;    // 1145
    QLineEdit* endeNeu_ = nullptr;     // 1040
    QCheckBox* aufsteigend_ = nullptr; // 1138
    QCheckBox* spiegeln_ = nullptr;    // 1140
    QPushButton* ok_ = nullptr;        // 1
    QPushButton* abbrechen_ = nullptr; // 2, hidden
};

// Asks the question modally for a run read from startOrig to endeOrig (dm). spiegeln is the
// mirror box however the window was closed; ergebnis is "START;DIR" after OK with a changed
// kilometrage, else empty. True when closed by OK.
bool ShowVorabanpassungenDlg(QWidget* parent, int startOrig, int endeOrig, bool& spiegeln,
                             std::string& ergebnis);
