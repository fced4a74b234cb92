/*
 * Lays out one road section as a form whose values can be looked at but not stored. The
 * constructor copies the model and fills the position row, the note, the check box and a
 * table-driven block of value rows from it. The two pick buttons can replace the text of the
 * position field through TakePicked, without touching the model. Because accept does nothing, no
 * button leads to an accepted result.
 */
#include "evaluation/ui/BreiteAendernDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "evaluation/ui/DialogHilfen.h"

using dlghilfen::Named;
using dlghilfen::Q;

CBreiteAendernDlg::CBreiteAendernDlg(const CAbschnittsDialogModell& modell, QWidget* parent)
    : QDialog(parent), modell_(modell)
{
    using M = CAbschnittsDialogModell;
    const CAbschnittsDialogModell& m = modell_;
    setObjectName("162");
    setWindowTitle(Q(M::kTitel));

    // Position with the two picked stations beside it.
    position_ = Named(new QLineEdit(Q(m.position), this), 1073);
    position_->setReadOnly(m.positionReadOnly);
    position_->setEnabled(M::kEingabenAktiv);
    auto* station = new QLabel(Q("Station"), this);
    station->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QPushButton* pick[2];
    for (int i = 0; i < 2; ++i) {
        // Gives the ids 1128 and 1129 to the buttons for picked stations 0 and 1.
        pick[i] = Named(new QPushButton(Q(m.pick[i].text), this), 1128 + i);
        pick[i]->setEnabled(m.pick[i].enabled);
        pick[i]->setVisible(m.pickButtonsVisible);
        // A push button in a dialog is auto-default unless told otherwise and would become the
        // default button, the one Enter presses, while it has the focus.
        pick[i]->setAutoDefault(false);
        // i is captured by value, since the loop variable is gone when a click arrives.
        connect(pick[i], &QPushButton::clicked, this, [this, i] { TakePicked(i); });
    }
    auto* positionRaster = new QGridLayout;
    positionRaster->addWidget(station, 0, 1);
    auto* positionLabel = new QLabel(Q("Der Abschnitt beginnt an Position [m]:"), this);
    positionLabel->setBuddy(position_);
    position_->setAccessibleName(Q("Position [m]"));
    positionRaster->addWidget(positionLabel, 1, 0);
    positionRaster->addWidget(position_, 1, 1);
    positionRaster->addWidget(pick[0], 1, 2);
    positionRaster->addWidget(pick[1], 1, 3);
    positionRaster->setColumnStretch(4, 1);

    auto* hinweis = Named(new QLabel(Q(M::kHinweis), this), 1156);
    hinweis->setWordWrap(true);
    // The palette is copied, changed and set back, so just the text colour of this label differs.
    QPalette hp = hinweis->palette();
    hp.setColor(QPalette::WindowText, QColor(0, 0, 191));
    hinweis->setPalette(hp);

    auto* auswerten = Named(new QCheckBox(Q("diesen Streckenabschnitt auswerten"), this), 1065);
    auswerten->setChecked(m.auswerten);
    auswerten->setEnabled(M::kEingabenAktiv);

    struct Zeile {
        int labelId;
        const char* label;
        int editId;
        const std::string* text;
        bool leseOnly;
    };
    // The order here is the order on screen. The text pointers lead into modell_, and the last
    // flag separates the read-only rows from those governed by kEingabenAktiv.
    const Zeile zeilen[] = {
        {1131, "Breite [cm]:", 1074, &m.breite, false},
        {1132, "Grenzwert [mm]:", 1124, &m.grenzwert, false},
        {1133, "Faktor k:", 1126, &m.faktorK, false},
        {1134, "Einheitspreis [WE/m\xB2]:", 1127, &m.einheitspreis, false},
        {1135, "Fahrbahnoberfl\xE4" "che:", 1130, &m.fahrbahnoberflaeche, false},
        {1137, "Mittlere Geschwindigkeit", 1136, &m.mittlereGeschw, true},
        {1138, "VarK [%]", 1139, &m.varK, true},
    };
    auto* werte = new QGridLayout;
    int r = 0;
    for (const Zeile& z : zeilen) {
        auto* l = Named(new QLabel(Q(z.label), this), z.labelId);
        auto* e = Named(new QLineEdit(Q(*z.text), this), z.editId);
        if (z.leseOnly) {
            // Read-only instead of disabled keeps the text selectable, so these two values can
            // still be copied.
            e->setReadOnly(true);
        } else {
            l->setEnabled(M::kEingabenAktiv);
            e->setEnabled(M::kEingabenAktiv);
        }
        l->setBuddy(e);
        QString name = Q(z.label);
        // "Breite [cm]:" is announced as "Breite [cm]", while "VarK [%]" has no colon and stays
        // whole.
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        e->setAccessibleName(name);
        werte->addWidget(l, r, 0);
        werte->addWidget(e, r, 1);
        // The surface row, reached at r = 4, also gets a combo box in column 2, beside its text
        // field.
        if (z.editId == 1130) {
            auto* combo = Named(new QComboBox(this), 1172);
            for (const std::string& s : M::SurfaceEntries()) combo->addItem(Q(s));
            // The entries have to be in the box first: an index set on an empty box would select
            // nothing.
            combo->setCurrentIndex(m.surfaceSelection);
            combo->setEnabled(M::kEingabenAktiv);
            combo->setAccessibleName(Q("Fahrbahnoberfl\xE4" "che, Auswahl"));
            werte->addWidget(combo, r, 2);
        }
        ++r;
    }
    werte->setColumnStretch(3, 1);

    auto* ok = dlghilfen::Button(this, "OK", 1);
    ok->setEnabled(M::kOkAktiv);
    ok->setDefault(true);
    auto* abbrechen = dlghilfen::Button(this, "Abbrechen", 2);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(positionRaster);
    layout->addWidget(hinweis);
    layout->addWidget(auswerten);
    layout->addLayout(werte);
    layout->addStretch();
    layout->addLayout(dlghilfen::CentredRow({ok, abbrechen}));
}

QWidget* CBreiteAendernDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Replaces the slot that would close the dialog as accepted. Escape and "Abbrechen" go through
// reject and still work.
void CBreiteAendernDlg::accept() {}

void CBreiteAendernDlg::TakePicked(int which)
{
    // which is 0 or 1, as captured by the two button connections. setText works on a disabled or
    // read-only field as well, and modell_.position keeps its old value.
    position_->setText(Q(modell_.pick[which].station));
}
