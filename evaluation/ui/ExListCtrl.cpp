/*
 * Paints list rows straight from the dialog model instead of from item texts. SetModell creates
 * one blank item per model row, which gives the tree its row count and selection, and drawRow asks
 * the model for the contents whenever a row is painted. A change in the number of model rows
 * therefore needs a new SetModell call.
 */
#include "evaluation/ui/ExListCtrl.h"

#include <QHeaderView>
#include <QPainter>

#include "evaluation/AuswertungsDialogModell.h"
#include "evaluation/ui/DialogHilfen.h"

namespace {

using dlghilfen::Q;

// Single line, vertically centred, ellipsis at the end, 3 pixels in from the left edge.
void CellText(QPainter* p, const QRect& zelle, const QString& text)
{
    // The right edge stays, so the width shrinks by 3: a 60-pixel cell leaves 57 for text, and one
    // of 3 or less draws nothing.
    const QRect r = zelle.adjusted(3, 0, 0, 0);
    if (r.width() <= 0) return;
    p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                p->fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

}  // namespace

CExListCtrl::CExListCtrl(QWidget* parent) : CPersListCtrl(parent) {}

void CExListCtrl::InsertColumns()
{
    for (const auto& s : CAuswertungsDialogModell::kSpalten) InsertColumn(s.titel, Qt::AlignLeft, s.breite);
}

void CExListCtrl::SetModell(const CAuswertungsDialogModell* modell)
{
    modell_ = modell;
    clear();
    // A null model leaves the list empty, and drawRow paints nothing.
    if (!modell_) return;
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < modell_->Count(); ++i) items.append(new QTreeWidgetItem);
    addTopLevelItems(items);
}

void CExListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!modell_) return;
    const int row = index.row();
    const QRect zeile = option.rect;
    painter->save();
    // A sum row ignores columns and selection: its text starts at the row's left edge and may use
    // the whole width.
    if (modell_->IstSumme(row)) {
        painter->fillRect(zeile, Qt::black);
        painter->setPen(Qt::white);
        CellText(painter, zeile, Q(modell_->SummenText(row)));
        painter->restore();
        return;
    }
    const bool gewaehlt = selectionModel() && selectionModel()->isRowSelected(row, index.parent());
    const bool zaehlt = modell_->Beruecksichtigt(row);
    // The QRgb constants carry no alpha. QColor ignores that part of a QRgb, so the colours are
    // opaque.
    painter->fillRect(zeile, gewaehlt ? QColor(kAuswahl) : QColor(Qt::white));
    painter->setPen(gewaehlt ? QColor(Qt::white) : zaehlt ? QColor(Qt::black) : QColor(kNichtBeruecksichtigt));
    const int spalten = std::min(columnCount(), 10);
    for (int c = 0; c < spalten && c < CAuswertungsDialogModell::kSpaltenAnzahl; ++c) {
        const int breite = header()->sectionSize(c);
        if (breite <= 0 || header()->isSectionHidden(c)) continue;
        // The header gives the place of logical column c on screen, so moved columns and
        // horizontal scrolling are followed.
        const QRect zelle(header()->sectionViewportPosition(c), zeile.top(), breite, zeile.height());
        CellText(painter, zelle, Q(modell_->CellText(row, c)));
    }
    if (!zaehlt) {
        // Drawn after the texts so that the line lies over them: a top of 40 and a height of 17
        // put it at 48.
        const int mitte = zeile.top() + zeile.height() / 2;
        painter->fillRect(QRect(zeile.left(), mitte, zeile.width(), 1),
                          gewaehlt ? QColor(Qt::white) : QColor(kNichtBeruecksichtigt));
    }
    painter->restore();
}
