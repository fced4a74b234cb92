/*
 * Displays one excluded range with its start, end and remark, and offers two ways in: by index and
 * by station. The station route looks up an index and passes it to the index route, which builds a
 * model from the range and the direction of the run and shows the dialog modally. The dialog fills
 * its controls from its own copy of that model. Nothing flows back: the result of exec is dropped,
 * so both buttons mean the same for the document.
 */
#include "evaluation/ui/BereichOhneErkennungDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/NivoraDoc.h"
#include "evaluation/ui/DialogHilfen.h"

using dlghilfen::Named;
using dlghilfen::Q;

CBereichOhneErkennungDlg::CBereichOhneErkennungDlg(const CBereichOhneErkennungModell& modell, QWidget* parent)
    : QDialog(parent), modell_(modell)
{
    using M = CBereichOhneErkennungModell;
    setObjectName("193");
    setWindowTitle(Q(M::kTitel));

    // The numbers become object names, which Control searches for. They need to be unique within
    // this dialog but recur in others, such as 1138.
    auto* von = Named(new QLineEdit(Q(modell_.von), this), 1033);
    auto* bis = Named(new QLineEdit(Q(modell_.bis), this), 1032);
    auto* bemerkung = Named(new QPlainTextEdit(Q(modell_.bemerkung), this), 1000);
    for (QWidget* w : std::initializer_list<QWidget*>{von, bis, bemerkung}) w->setEnabled(M::kEingabenAktiv);
    auto* loeschen = Named(new QCheckBox(Q("Bereich wieder l\xF6schen"), this), 1138);
    loeschen->setVisible(M::kLoeschenSichtbar);
    auto* hinweis = new QLabel(Q(M::kHinweis), this);
    hinweis->setWordWrap(true);

    auto* stationen = new QGridLayout;
    auto* vonLabel = new QLabel(Q("von Station [m]:"), this);
    auto* bisLabel = new QLabel(Q("bis Station [m]:"), this);
    auto* bemerkungLabel = new QLabel(Q("Bemerkung (erscheint im \xDC" "berschreitungsprotokoll):"), this);
    vonLabel->setBuddy(von);
    bisLabel->setBuddy(bis);
    bemerkungLabel->setBuddy(bemerkung);
    von->setAccessibleName(Q("von Station [m]"));
    bis->setAccessibleName(Q("bis Station [m]"));
    bemerkung->setAccessibleName(Q("Bemerkung"));
    stationen->addWidget(vonLabel, 0, 0);
    stationen->addWidget(von, 0, 1);
    stationen->addWidget(bisLabel, 1, 0);
    stationen->addWidget(bis, 1, 1);
    // Column 2 holds no widget and takes the spare width, so the station fields stay next to their
    // labels.
    stationen->setColumnStretch(2, 1);

    auto* ok = dlghilfen::Button(this, "OK", 1);
    ok->setDefault(true);
    auto* abbrechen = dlghilfen::Button(this, "Abbrechen", 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stationen);
    layout->addWidget(bemerkungLabel);
    layout->addWidget(bemerkung, 1);
    layout->addWidget(loeschen);
    layout->addWidget(hinweis);
    layout->addLayout(dlghilfen::CentredRow({ok, abbrechen}));
    resize(420, 330);
}

// findChild also searches nested children and returns null when no widget has the number as its
// name.
QWidget* CBereichOhneErkennungDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void ShowBereichOhneErkennungDlg(QWidget* parent, CNivoraDoc& doc, int index)
{
    // Checked before the vector access below; with an empty vector even index 0 is rejected.
    if (index < 0 || index >= static_cast<int>(doc.bereicheOhneErkennung.size())) return;
    // The model passed in is a temporary. The dialog keeps a copy, so the original may be gone
    // before exec runs.
    CBereichOhneErkennungDlg dlg(CBereichOhneErkennungModell(doc.bereicheOhneErkennung[index],
                                                             doc.messfahrt.IsAscending()),
                                 parent);
    dlg.exec();
}

bool ShowBereichOhneErkennungDlgAt(QWidget* parent, CNivoraDoc& doc, int station)
{
    const int index = CBereichOhneErkennungModell::FindRange(doc.bereicheOhneErkennung, station);
    if (index < 0) return false;
    ShowBereichOhneErkennungDlg(parent, doc, index);
    // True means that a range was found, not that OK was pressed.
    return true;
}
