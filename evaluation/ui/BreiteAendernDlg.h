#pragma once
// One section (162 "Streckenabschnitt bearbeiten"), shown with every input disabled; only
// "Abbrechen" closes it and nothing is stored.

#include <QDialog>

#include "document/AbschnittsDialogModell.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CBreiteAendernDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBreiteAendernDlg(const CAbschnittsDialogModell& modell, QWidget* parent = nullptr);

    const CAbschnittsDialogModell& Modell() const { return modell_; }
    // The control with the given resource id (1065, 1073, 1074, 1124, 1126 ... 1139, 1156, 1172,
    // 1 OK, 2 Abbrechen), or null.
    QWidget* Control(int id) const;

    void accept() override;   // OK is disabled; nothing is ever taken over

private:
    void TakePicked(int which);

    CAbschnittsDialogModell modell_;
    QLineEdit* position_ = nullptr;
};
