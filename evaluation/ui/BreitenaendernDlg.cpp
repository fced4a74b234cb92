/*
 * Lists the sections of a document and, on OK, hands a section text back to it. The constructor
 * takes a model from the document, adds the columns, lets the list apply its stored layout and
 * then copies the cell texts into items. Editing opens a second dialog for the selected row, whose
 * result is not used. ShowAbschnittsListeDlg runs the whole sequence and passes the model's text
 * to the document once the dialog is gone.
 */
#include "evaluation/ui/BreitenaendernDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <QVBoxLayout>

#include "document/NivoraDoc.h"
#include "evaluation/ui/BreiteAendernDlg.h"
#include "evaluation/ui/DialogHilfen.h"
#include "evaluation/ui/PersListCtrl.h"

namespace {

using dlghilfen::Q;

// Gives the horizontal part alone; vertical centring is added where the value is used. A value
// other than Rechts or Mitte ends up left-aligned.
Qt::Alignment Ausrichtung(CAbschnittsListeModell::Ausrichtung a)
{
    switch (a) {
    case CAbschnittsListeModell::Ausrichtung::Rechts: return Qt::AlignRight;
    case CAbschnittsListeModell::Ausrichtung::Mitte: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

int CBreitenaendernDlg::KopfBreite(const QHeaderView& kopf, const QString& text)
{
    // What the header needs for the text, as it measures a section itself.
    QStyleOptionHeader opt;
    // The style measures from this option, so it is given the header's state, the title and the
    // header's font before the size is asked for.
    opt.initFrom(&kopf);
    opt.text = text;
    opt.fontMetrics = kopf.fontMetrics();
    const QSize inhalt(kopf.fontMetrics().horizontalAdvance(text), kopf.fontMetrics().height());
    return kopf.style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, inhalt, &kopf).width() +
           2 * kopf.style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, &kopf);
}

CBreitenaendernDlg::CBreitenaendernDlg(const CNivoraDoc& doc, platform::SettingsStore* settings, QWidget* parent)
    : QDialog(parent), doc_(doc), modell_(CAbschnittsListeModell::FromDoc(doc))
{
    using M = CAbschnittsListeModell;
    setObjectName("161");
    setWindowTitle(Q(M::kTitel));

    liste_ = new CPersListCtrl(this);
    liste_->setAccessibleName(windowTitle());
    liste_->setObjectName("1067");
    // A built-in width never cuts its title; stored widths are the user's.
    for (const auto& s : M::kSpalten)
        liste_->InsertColumn(s.titel, Ausrichtung(s.ausrichtung), std::max(s.breite, KopfBreite(*liste_->header(), Q(s.titel))));
    // Has to follow the loop above, because stored widths and order are applied to existing
    // columns.
    liste_->Setup(settings, M::kProfilSection, M::kProfilEntry);
    // The list class lets columns be dragged and this dialog turns that off. A stored order has
    // already been applied by Setup.
    liste_->header()->setSectionsMovable(false);
    // Items go in by model row, so the index that SelectedRow returns can be used on modell_
    // directly.
    for (int r = 0; r < modell_.Count(); ++r) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < M::kSpaltenAnzahl; ++c) {
            item->setText(c, Q(modell_.CellText(r, c)));
            item->setTextAlignment(c, Ausrichtung(M::kSpalten[c].ausrichtung) | Qt::AlignVCenter);
        }
        liste_->addTopLevelItem(item);
    }

    neu_ = dlghilfen::Button(this, "Neu", 1072);
    bearbeiten_ = dlghilfen::Button(this, "Bearbeiten", 1074);
    loeschen_ = dlghilfen::Button(this, "L\xF6schen", 1075);
    ok_ = dlghilfen::Button(this, "OK", 1);
    abbrechen_ = dlghilfen::Button(this, "Abbrechen", 2);
    neu_->setEnabled(M::kNeuAktiv);
    bearbeiten_->setEnabled(M::kBearbeitenAktiv);
    loeschen_->setEnabled(M::kLoeschenAktiv);
    ok_->setDefault(true);
    // Keeps Enter with OK: an auto-default button would become the default one while focused.
    for (QPushButton* b : {neu_, bearbeiten_, loeschen_}) b->setAutoDefault(false);

    connect(bearbeiten_, &QPushButton::clicked, this, &CBreitenaendernDlg::OnBearbeiten);
    // The item passed by the signal is ignored; the handler works from the selection.
    connect(liste_, &QTreeWidget::itemDoubleClicked, this, [this] { OnBearbeiten(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(neu_);
    rechts->addWidget(bearbeiten_);
    rechts->addStretch();
    rechts->addWidget(loeschen_);
    auto* oben = new QHBoxLayout;
    oben->addWidget(liste_, 1);
    oben->addLayout(rechts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(dlghilfen::CentredRow({ok_, abbrechen_}));
    // 510 x 180 dialog units of an 8-point dialog font.
    resize(765, 292);
}

// The list is left to Qt's child deletion, after modell_ is gone. Its items hold their own texts,
// so saving the columns at that point needs no model.
CBreitenaendernDlg::~CBreitenaendernDlg() = default;

QPushButton* CBreitenaendernDlg::Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

void CBreitenaendernDlg::OnBearbeiten()
{
    // With no selection the row passed is -1. An empty result means there is nothing to open.
    const auto m = modell_.SectionDialog(liste_->SelectedRow(), doc_.bearbeitungsstand.RoadSurfaceName(),
                                         doc_.klickStationen.At(0), doc_.klickStationen.At(1));
    if (!m) return;
    CBreiteAendernDlg dlg(*m, this);
    // Sent before exec, because that call blocks until the dialog closes.
    emit abschnittsDialogOeffnet(&dlg);
    dlg.exec();
}

bool ShowAbschnittsListeDlg(QWidget* parent, CNivoraDoc& doc, platform::SettingsStore* settings)
{
    // Declared outside the inner block so that the text survives the dialog. The end of the block
    // destroys the dialog, which refers to doc, before ApplySectionList runs on the document.
    std::string text;
    {
        CBreitenaendernDlg dlg(doc, settings, parent);
        // Leaving here does not touch the document, but the list still stores its columns as the
        // dialog is destroyed.
        if (dlg.exec() != QDialog::Accepted) return false;
        text = dlg.Modell().ResultText();
    }
    doc.ApplySectionList(text);
    return true;
}
