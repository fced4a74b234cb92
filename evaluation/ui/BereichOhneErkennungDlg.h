#pragma once
// One excluded range (193 "Bereich ohne Überschreitungsauswertung"), shown with its inputs
// disabled; OK and "Abbrechen" close it and nothing is stored.

#include <QDialog>

#include "document/AbschnittsDialogModell.h"

class CNivoraDoc;

class CBereichOhneErkennungDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBereichOhneErkennungDlg(const CBereichOhneErkennungModell& modell, QWidget* parent = nullptr);

    const CBereichOhneErkennungModell& Modell() const { return modell_; }
    // The control with the given resource id (1000, 1032, 1033, 1138, 1 OK, 2 Abbrechen), or null.
    QWidget* Control(int id) const;

private:
    CBereichOhneErkennungModell modell_;
};

// Shows excluded range `index` of the document modally; nothing when index is out of range.
void ShowBereichOhneErkennungDlg(QWidget* parent, CNivoraDoc& doc, int index);
// Alt-click at a station: the first excluded range covering it. False when none does.
bool ShowBereichOhneErkennungDlgAt(QWidget* parent, CNivoraDoc& doc, int station);
