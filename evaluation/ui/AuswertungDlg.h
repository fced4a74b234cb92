#pragma once
// The evaluation dialog (159 "Auswertung Überschreitungen und Abzüge"): every exceedance with
// the excluded ranges between them and a sum row after each section. It only displays.

#include <QDialog>

#include "evaluation/AuswertungsDialogModell.h"

class CNivoraDoc;
class CExListCtrl;
class UeberschreitungsVerwaltung;
namespace platform { class SettingsStore; }

class CAuswertungDlg : public QDialog {
    Q_OBJECT
public:
    // settings: where the list keeps its column widths (null: the program's own settings).
    CAuswertungDlg(CNivoraDoc& doc, platform::SettingsStore* settings, QWidget* parent = nullptr);
    ~CAuswertungDlg() override;

    const CAuswertungsDialogModell& Modell() const { return modell_; }
    CExListCtrl* Liste() const { return liste_; }

    // Ctrl+C: the selected rows, or every row when none is selected, as tab-separated text
    // with a header line onto the clipboard; the columns are those of the exceedance CSV.
    void CopyRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const UeberschreitungsVerwaltung& verwaltung_;
    CAuswertungsDialogModell modell_;
    CExListCtrl* liste_ = nullptr;
};

// Opens the dialog modally for the document ("Auswertung anzeigen/bearbeiten").
void ShowAuswertungDlg(QWidget* parent, CNivoraDoc& doc, platform::SettingsStore* settings = nullptr);
