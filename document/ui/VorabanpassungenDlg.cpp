/*
 * Builds the window for the first-load question and keeps it in step with a model. A toggle or an
 * edit passes the state of the three boxes, and for the start field its text, to the model; Show
 * then writes the model's state back into the controls. Those writes raise change signals
 * themselves, so zeigt_ marks them and the handlers return early. Closing with OK runs through
 * accept, where the model may refuse and the window stays open. ShowVorabanpassungenDlg wraps one
 * such run and reads the results from the model.
 */
#include "document/ui/VorabanpassungenDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace {

using platform::qt::FromQt;
using platform::qt::ToQt;

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own RGB order. Red 255,
// green 128, blue 0 gives 255 + 128 * 256 = 33023 (0x0080FF), and FromBgr splits that into 255,
// 128, 0 again. Alpha is dropped.
int ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor FromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The id becomes the object name, which is what Control searches for.
QLabel* Centred(QWidget* parent, int id)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    l->setObjectName(QString::number(id));
    return l;
}

// Umlauts are written as Windows-1252 bytes, and ToQt makes display text of them. A hex escape
// swallows every hex digit after it, so a letter from a to f directly behind one would need the
// literal split there.
const char* const kEinleitung =
    "Die Messfahrtdatei wird offensichtlich zum ersten Mal geladen. Deswegen erfolgt hier die "
    "Abfrage zu Datenanpassungen, die zu einem sp\xE4teren Zeitpunkt nicht mehr m\xF6glich sind. "
    "\n\nSollten Sie keine \xC4nderungen vornehmen wollen, klicken Sie einfach jetzt OK.";
const char* const kSpiegeln =
    "Abfolge der Messwerte \"spiegeln\". Der Startpunkt wird also zum Endpunkt und umgekehrt.";

}  // namespace

// Creates the controls, fills them from the model and connects the signals last. The numeric
// object names must stay as they are, because Control finds the controls by them.
CVorabanpassungenDlg::CVorabanpassungenDlg(int startOrig, int endeOrig, QWidget* parent)
    : QDialog(parent), modell_(startOrig, endeOrig)
{
    setWindowTitle(ToQt("Datenanpassungen"));
    setObjectName("173");

    auto* einleitung = new QLabel(ToQt(kEinleitung), this);
    einleitung->setWordWrap(true);

    auto* gruppe = new QGroupBox(ToQt("Kilometrierung"), this);
    startOrig_ = Centred(gruppe, 1141);
    endeOrig_ = Centred(gruppe, 1142);
    startAngepasst_ = Centred(gruppe, 1143);
    endeAngepasst_ = Centred(gruppe, 1144);
    spaltentitel_ = Centred(gruppe, 1148);
    // A label leaves its background unpainted by default; without auto-fill the colour that Show
    // puts into the palette would not appear.
    for (QLabel* l : {startAngepasst_, endeAngepasst_}) {
        l->setAutoFillBackground(true);
        l->setMinimumWidth(110);
    }
    auto* titelOrig = new QLabel(ToQt("lt. Messfahrtdatei"), gruppe);
    titelOrig->setAlignment(Qt::AlignCenter);

    anpassen_ = new QCheckBox(ToQt("Kilometrierung anpassen"), gruppe);
    anpassen_->setObjectName("1139");
    startLabel_ = new QLabel(ToQt("Start [m]:"), gruppe);
    startLabel_->setObjectName("1146");
    endeLabel_ = new QLabel(ToQt("Ende [m]:"), gruppe);
    endeLabel_->setObjectName("1147");
    for (QLabel* l : {startLabel_, endeLabel_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    startNeu_ = new QLineEdit(gruppe);
    startNeu_->setObjectName("1145");
    // Leaving the field is seen through eventFilter, as textChanged reports edits only.
    startNeu_->installEventFilter(this);
    endeNeu_ = new QLineEdit(gruppe);
    endeNeu_->setObjectName("1040");
    // The end is shown from the model and never read back, so the user may select it but not type
    // in it.
    endeNeu_->setReadOnly(true);
    aufsteigend_ = new QCheckBox(ToQt("Aufsteigend"), gruppe);
    aufsteigend_->setObjectName("1138");

    // Labels lead to their inputs; the values have names a screen reader can say.
    startLabel_->setBuddy(startNeu_);
    endeLabel_->setBuddy(endeNeu_);
    startNeu_->setAccessibleName(ToQt("Neuer Start [m]"));
    endeNeu_->setAccessibleName(ToQt("Neues Ende [m]"));
    startOrig_->setAccessibleName(ToQt("Start [m] lt. Messfahrtdatei"));
    endeOrig_->setAccessibleName(ToQt("Ende [m] lt. Messfahrtdatei"));
    startAngepasst_->setAccessibleName(ToQt("Start [m] nach Anpassung"));
    endeAngepasst_->setAccessibleName(ToQt("Ende [m] nach Anpassung"));

    auto* raster = new QGridLayout;
    raster->addWidget(titelOrig, 0, 1);
    raster->addWidget(spaltentitel_, 0, 2);
    raster->addWidget(new QLabel(ToQt("Start [m]:"), gruppe), 1, 0);
    raster->addWidget(startOrig_, 1, 1);
    raster->addWidget(startAngepasst_, 1, 2);
    raster->addWidget(new QLabel(ToQt("Ende [m]:"), gruppe), 2, 0);
    raster->addWidget(endeOrig_, 2, 1);
    raster->addWidget(endeAngepasst_, 2, 2);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);

    auto* neu = new QGridLayout;
    neu->addWidget(anpassen_, 0, 0, 1, 3);
    neu->addWidget(startLabel_, 1, 0);
    neu->addWidget(startNeu_, 1, 1);
    neu->addWidget(endeLabel_, 2, 0);
    neu->addWidget(endeNeu_, 2, 1);
    neu->addWidget(aufsteigend_, 2, 2);
    neu->setColumnStretch(3, 1);

    auto* gruppeLayout = new QVBoxLayout(gruppe);
    gruppeLayout->addLayout(raster);
    gruppeLayout->addSpacing(8);
    gruppeLayout->addLayout(neu);

    spiegeln_ = new QCheckBox(ToQt(kSpiegeln), this);
    spiegeln_->setObjectName("1140");

    ok_ = new QPushButton(ToQt("OK"), this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    abbrechen_ = new QPushButton(ToQt("Abbrechen"), this);
    abbrechen_->setObjectName("2");
    // Hidden, yet cancelling remains possible: Escape and the window's close button reach reject
    // through QDialog.
    abbrechen_->hide();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen_);
    knoepfe->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(einleitung);
    layout->addWidget(gruppe);
    layout->addWidget(spiegeln_);
    layout->addStretch();
    layout->addLayout(knoepfe);
    // 357 x 252 dialog units of an 8-point dialog font.
    resize(536, 410);

    // The first fill needs all controls to exist, and it comes before the connections so that it
    // triggers no handler.
    Show();

    connect(anpassen_, &QCheckBox::toggled, this, [this] { OnAnpassen(); });
    connect(aufsteigend_, &QCheckBox::toggled, this, [this] { OnAufsteigend(); });
    connect(spiegeln_, &QCheckBox::toggled, this, [this] { OnSpiegeln(); });
    connect(startNeu_, &QLineEdit::textChanged, this, [this](const QString& t) { OnStartEdited(t); });
    // accept and reject are virtual, so these connections end in the overrides below, not in the
    // QDialog versions.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
}

// The search is recursive, so it also finds controls inside the group box.
QWidget* CVorabanpassungenDlg::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

// Reads the controls, not the model: in a toggle handler the box already has its new state while
// the model still has the old one. The order must match the fields of Haekchen.
CVorabanpassungenModell::Haekchen CVorabanpassungenDlg::Boxes() const
{
    return {anpassen_->isChecked(), aufsteigend_->isChecked(), spiegeln_->isChecked()};
}

void CVorabanpassungenDlg::OnAnpassen()
{
    // Set while Show writes; going on would feed the model its own output and call Show again from
    // within Show.
    if (zeigt_) return;
    modell_.OnAnpassenChanged(Boxes());
    Show();
}

void CVorabanpassungenDlg::OnAufsteigend()
{
    if (zeigt_) return;
    modell_.OnAufsteigendChanged(Boxes());
    Show();
}

void CVorabanpassungenDlg::OnSpiegeln()
{
    if (zeigt_) return;
    modell_.OnSpiegelnChanged(Boxes());
    Show();
}

// Runs on every keystroke, so the model sees unfinished numbers too.
void CVorabanpassungenDlg::OnStartEdited(const QString& text)
{
    if (zeigt_) return;
    modell_.OnStartChanged(Boxes(), FromQt(text));
    Show();
}

// A focus event carries no text, so the field is read here.
void CVorabanpassungenDlg::OnStartLeft()
{
    modell_.OnStartKillFocus(Boxes(), FromQt(startNeu_->text()));
    Show();
}

bool CVorabanpassungenDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class result is returned, so the line edit still
    // handles its own loss of focus.
    if (watched == startNeu_ && event->type() == QEvent::FocusOut) OnStartLeft();
    return QDialog::eventFilter(watched, event);
}

// Signals from setText and setChecked arrive synchronously, so setting zeigt_ around the writes is
// enough to catch them.
void CVorabanpassungenDlg::Show()
{
    zeigt_ = true;
    const CVorabanpassungenModell& m = modell_;
    startOrig_->setText(ToQt(m.textStartOrig));
    endeOrig_->setText(ToQt(m.textEndeOrig));
    startAngepasst_->setText(ToQt(m.textStartAngepasst));
    endeAngepasst_->setText(ToQt(m.textEndeAngepasst));
    // The model works with packed colours, so the button colour is converted on the way in and its
    // answer on the way back.
    const QColor hintergrund = FromBgr(m.HintergrundFarbe(ToBgr(palette().color(QPalette::Button))));
    for (QLabel* l : {startAngepasst_, endeAngepasst_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, hintergrund);
        l->setPalette(p);
    }
    spaltentitel_->setText(ToQt(m.spaltentitel));
    // Rewriting an unchanged text would move the cursor while the user types.
    if (FromQt(startNeu_->text()) != m.textStartNeu) startNeu_->setText(ToQt(m.textStartNeu));
    endeNeu_->setText(ToQt(m.textEndeNeu));
    anpassen_->setChecked(m.anpassen);
    aufsteigend_->setChecked(m.aufsteigend);
    spiegeln_->setChecked(m.spiegeln);
    // The element type is spelled out because the pointers are of different classes and a plain
    // braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{startNeu_, endeNeu_, aufsteigend_, startLabel_, endeLabel_})
        w->setEnabled(m.eingabeAktiv);
    zeigt_ = false;
}

// Only the boxes are passed: the start text already reached the model with its last edit.
void CVorabanpassungenDlg::accept()
{
    if (!modell_.OnOK(Boxes())) {
        // A start out of range is refused; the window stays for it to be corrected.
        const QString text = ToQt(modell_.AusserhalbMeldung());
        if (melden) melden(text);
        else QMessageBox::warning(this, windowTitle(), text);
        // With the text selected, the next keystroke replaces the refused value.
        startNeu_->setFocus();
        startNeu_->selectAll();
        return;
    }
    QDialog::accept();
}

// The model is told first, so that its results are settled before exec returns to the caller.
void CVorabanpassungenDlg::reject()
{
    modell_.OnCancel();
    QDialog::reject();
}

// Both outputs are written on OK and on cancel alike, and are copied before the dialog and its
// model go out of scope.
bool ShowVorabanpassungenDlg(QWidget* parent, int startOrig, int endeOrig, bool& spiegeln,
                             std::string& ergebnis)
{
    CVorabanpassungenDlg dlg(startOrig, endeOrig, parent);
    const bool ok = dlg.exec() == QDialog::Accepted;
    spiegeln = dlg.Modell().spiegeln;
    ergebnis = dlg.Modell().ergebnis;
    return ok;
}
