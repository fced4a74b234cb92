/*
 * Shows the evaluation rows of a document in a self-drawing list and copies rows to the clipboard
 * as text. The constructor builds the row model from the document once and gives the list a
 * pointer to it, so the model has to outlive the list. Ctrl+C reaches the copy routine by two
 * routes: through the event filter while the list has the focus, and through the dialog's key
 * handler when another control leaves the key unhandled. The document's exceedances stay
 * referenced and must outlive the dialog.
 */
#include "evaluation/ui/AuswertungDlg.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsCsv.h"
#include "evaluation/ui/DialogHilfen.h"
#include "evaluation/ui/ExListCtrl.h"

using dlghilfen::Q;

CAuswertungDlg::CAuswertungDlg(CNivoraDoc& doc, platform::SettingsStore* settings, QWidget* parent)
    : QDialog(parent), verwaltung_(doc.ueberschreitungen)
{
    using M = CAuswertungsDialogModell;
    setObjectName("159");
    setWindowTitle(Q(M::kTitel));
    modell_.Build(doc.ueberschreitungen, doc.bereicheOhneErkennung);

    liste_ = new CExListCtrl(this);
    liste_->setAccessibleName(windowTitle());
    liste_->setObjectName("1067");
    // Columns come before Setup, which applies stored widths and order to columns that already
    // exist.
    liste_->InsertColumns();
    liste_->Setup(settings, M::kProfilSection, M::kProfilEntry);
    liste_->SetModell(&modell_);
    // The list would copy its current cell on Ctrl+C; the dialog copies rows instead.
    liste_->installEventFilter(this);

    auto* hinweise = new QVBoxLayout;
    hinweise->setSpacing(2);
    hinweise->addWidget(new QLabel(Q(M::kHinweis1), this));
    hinweise->addWidget(new QLabel(Q(M::kHinweis2), this));
    // The literal is split after \xDF because the following 'e' is a hex digit and would be read
    // as part of the escape.
    auto* schliessen = new QPushButton(Q("Schlie\xDF" "en"), this);
    schliessen->setObjectName("1");
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto* unten = new QHBoxLayout;
    unten->addLayout(hinweise, 1);
    unten->addWidget(schliessen, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(liste_, 1);
    layout->addLayout(unten);
    // 467 x 282 dialog units of an 8-point dialog font.
    resize(700, 458);
}

void CAuswertungDlg::CopyRows()
{
    // The selection model promises no order, so the rows are sorted to come out as they stand in
    // the list.
    std::vector<int> rows;
    for (const QModelIndex& i : liste_->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    const std::string text = CAuswertungsCsv(CAuswertungsCsv::Art::Tabulator).DialogRows(modell_, verwaltung_, rows);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool CAuswertungDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            // Accepting the ShortcutOverride makes Qt deliver the keystroke as a KeyPress instead
            // of running a shortcut. The copy waits for that second event, so one keystroke copies
            // once.
            event->accept();
            if (event->type() == QEvent::KeyPress) CopyRows();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAuswertungDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyRows();
        return;
    }
    QDialog::keyPressEvent(event);
}

CAuswertungDlg::~CAuswertungDlg()
{
    // The list stores its columns while the rows it draws from still exist.
    delete liste_;
}

void ShowAuswertungDlg(QWidget* parent, CNivoraDoc& doc, platform::SettingsStore* settings)
{
    CAuswertungDlg dlg(doc, settings, parent);
    dlg.exec();
}
