#pragma once
// The section list (161 "Streckenabschnitte bearbeiten"). OK hands the section text it was
// given, unchanged, to the document; the sections themselves are only displayed.

#include <QDialog>

#include "document/AbschnittsDialogModell.h"

class CNivoraDoc;
class CPersListCtrl;
class QHeaderView;
class QPushButton;
class QString;
namespace platform { class SettingsStore; }

class CBreitenaendernDlg : public QDialog {
    Q_OBJECT
public:
    CBreitenaendernDlg(const CNivoraDoc& doc, platform::SettingsStore* settings,
                       QWidget* parent = nullptr);
    ~CBreitenaendernDlg() override;

    const CAbschnittsListeModell& Modell() const { return modell_; }
    CPersListCtrl* Liste() const { return liste_; }
    QPushButton* Button(int id) const;   // 1072, 1074, 1075, 1 or 2

    // The width a header section needs to show a title whole.
    static int KopfBreite(const QHeaderView& kopf, const QString& text);

    // "Bearbeiten" / double-click: the section dialog for the selected row, if any.
    void OnBearbeiten();

signals:
    // The section dialog is about to open (for tests, which close it again).
    void abschnittsDialogOeffnet(QDialog* dlg);

private:
    const CNivoraDoc& doc_;
    CAbschnittsListeModell modell_;
    CPersListCtrl* liste_ = nullptr;
    QPushButton* neu_ = nullptr;
    QPushButton* bearbeiten_ = nullptr;
    QPushButton* loeschen_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
};

// Opens the section list modally (command 32815); on OK the document's ApplySectionList gets
// the current "ABSCHNITTE" text. True when closed by OK.
bool ShowAbschnittsListeDlg(QWidget* parent, CNivoraDoc& doc, platform::SettingsStore* settings = nullptr);
