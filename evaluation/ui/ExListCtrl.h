#pragma once
// The evaluation list: draws every row itself from the dialog model, sum rows black across
// the whole row, rows that do not count grey with a line through them.

#include "evaluation/ui/PersListCtrl.h"

class CAuswertungsDialogModell;

class CExListCtrl : public CPersListCtrl {
    Q_OBJECT
public:
    explicit CExListCtrl(QWidget* parent = nullptr);

    // The columns of the evaluation dialog with their built-in widths.
    void InsertColumns();
    // One item per model row; the model must outlive the list's use of it.
    void SetModell(const CAuswertungsDialogModell* modell);

    static constexpr QRgb kAuswahl = 0x0000FF;          // RGB 0, 0, 255
    static constexpr QRgb kNichtBeruecksichtigt = 0x7F7F7F;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CAuswertungsDialogModell* modell_ = nullptr;
};
