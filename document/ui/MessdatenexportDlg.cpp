/*
 * Builds the window for exporting measured values and moves the user's choices between its
 * controls and an export model. The model is loaded once at the end of construction and shown;
 * from then on values go from the controls to the model and back, and a flag keeps the second
 * direction from setting off the first. Either export button first copies the controls into the
 * model, then lets the model do the export and keeps its outcome. The free function at the end
 * runs the dialog modally.
 */
#include "document/ui/MessdatenexportDlg.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "document/NivoraDoc.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtText.h"
#include "resources/ExportTexte.h"

namespace {

using platform::qt::ToQt;

// The id in decimal becomes the object name, which is what Control searches for: 1114 is found as
// "1114".
QRadioButton* Radio(const char* text, int id, QWidget* parent)
{
    auto* r = new QRadioButton(ToQt(text), parent);
    r->setObjectName(QString::number(id));
    return r;
}

}  // namespace

CMessdatenexportDlg::CMessdatenexportDlg(const CNivoraDoc& doc, platform::Prompts& prompts,
                                         platform::SettingsStore* settings, platform::Clipboard* clipboard,
                                         QWidget* parent)
    : QDialog(parent), modell_(doc, prompts, settings), zwischenablage_(clipboard)
{
    // With no clipboard from the caller the dialog makes and owns one, so the pointer is set by
    // the time OnInZwischenablage dereferences it. A clipboard passed in stays the caller's and
    // must outlive the dialog.
    if (!zwischenablage_) {
        eigeneZwischenablage_ = std::make_unique<platform::qt::QtClipboard>();
        zwischenablage_ = eigeneZwischenablage_.get();
    }
    setObjectName(QStringLiteral("168"));
    setWindowTitle(ToQt(exporttexte::kTitel));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    auto* dezimal = new QGroupBox(ToQt(exporttexte::kGruppeDezimal), this);
    komma_ = Radio(exporttexte::kKomma, 1114, dezimal);
    punkt_ = Radio(exporttexte::kPunkt, 1115, dezimal);
    auto* dezimalLayout = new QVBoxLayout(dezimal);
    dezimalLayout->addWidget(komma_);
    dezimalLayout->addWidget(punkt_);
    // A button group is exclusive by default, so checking one button unchecks the other.
    // Uebernehmen relies on this and asks only punkt_.
    auto* dezimalGruppe = new QButtonGroup(this);
    dezimalGruppe->addButton(komma_);
    dezimalGruppe->addButton(punkt_);

    auto* trenner = new QGroupBox(ToQt(exporttexte::kGruppeTrenner), this);
    tab_ = Radio(exporttexte::kTabulator, 1120, trenner);
    semikolon_ = Radio(exporttexte::kSemikolon, 1304, trenner);
    trennKomma_ = Radio(exporttexte::kKomma, 1305, trenner);
    anderes_ = Radio(exporttexte::kAnderes, 1306, trenner);
    eigenes_ = new QLineEdit(trenner);
    eigenes_->setObjectName(QStringLiteral("1121"));
    // The field has no label of its own, so the radio button's text without its colon names it for
    // screen readers.
    eigenes_->setAccessibleName(ToQt(exporttexte::kAnderes).remove(QLatin1Char(':')));
    auto* trennerLayout = new QVBoxLayout(trenner);
    trennerLayout->addWidget(tab_);
    trennerLayout->addWidget(semikolon_);
    trennerLayout->addWidget(trennKomma_);
    auto* anderesZeile = new QHBoxLayout;
    anderesZeile->addWidget(anderes_);
    anderesZeile->addWidget(eigenes_);
    trennerLayout->addLayout(anderesZeile);
    auto* trennerGruppe = new QButtonGroup(this);
    for (QRadioButton* r : {tab_, semikolon_, trennKomma_, anderes_}) {
        trennerGruppe->addButton(r);
        // Choosing a separator takes the values over and enables 1121 or not.
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            // A switch raises toggled twice, for the button going off and for the one going on.
            // Only the second counts, so the values are taken over once.
            if (!an || zeigt_) return;
            Uebernehmen();
            Zeigen();
        });
    }

    auto* inDatei = new QPushButton(ToQt(exporttexte::kInDatei), this);
    inDatei->setObjectName(QStringLiteral("1116"));
    auto* inZwischenablage = new QPushButton(ToQt(exporttexte::kInZwischenablage), this);
    inZwischenablage->setObjectName(QStringLiteral("1117"));
    auto* schliessen = new QPushButton(ToQt(exporttexte::kSchliessen), this);
    schliessen->setObjectName(QStringLiteral("1"));
    // Enter closes the dialog unless another button has the focus.
    schliessen->setDefault(true);
    connect(inDatei, &QPushButton::clicked, this, &CMessdatenexportDlg::OnInDatei);
    connect(inZwischenablage, &QPushButton::clicked, this, &CMessdatenexportDlg::OnInZwischenablage);
    // Closing keeps no settings.
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(inDatei);
    knoepfe->addWidget(inZwischenablage);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    auto* links = new QVBoxLayout;
    links->addWidget(dezimal);
    links->addWidget(trenner);
    auto* oben = new QHBoxLayout(this);
    oben->addLayout(links);
    oben->addLayout(knoepfe);

    // Comes last: Zeigen writes to controls that must all exist, and it shows what Laden has put
    // into the model.
    modell_.Laden();
    Zeigen();
}

CMessdatenexportDlg::~CMessdatenexportDlg() = default;

// The search is recursive, so controls inside the group boxes are found too.
QWidget* CMessdatenexportDlg::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

// The tab is the fallback when none of the three other separators is checked. The text of 1121 is
// stored whichever separator is chosen, so it survives a change to the semicolon and back.
void CMessdatenexportDlg::Uebernehmen()
{
    modell_.radioDezimalzeichen =
        punkt_->isChecked() ? CMessdatenexportModell::kDezimalPunkt : CMessdatenexportModell::kDezimalKomma;
    modell_.radioSeperator = semikolon_->isChecked()    ? CMessdatenexportModell::kTrennerSemikolon
                             : trennKomma_->isChecked() ? CMessdatenexportModell::kTrennerKomma
                             : anderes_->isChecked()    ? CMessdatenexportModell::kTrennerEigenes
                                                        : CMessdatenexportModell::kTrennerTab;
    modell_.SeperatorString = platform::qt::FromQt(eigenes_->text());
}

// Without the flag, checking a separator here would call Uebernehmen at once and replace a freshly
// loaded SeperatorString with the field's old text.
void CMessdatenexportDlg::Zeigen()
{
    // Controls being written: their change signals are not the user's choices.
    const bool vorher = std::exchange(zeigt_, true);
    (modell_.radioDezimalzeichen == CMessdatenexportModell::kDezimalPunkt ? punkt_ : komma_)->setChecked(true);
    // radioSeperator indexes this array directly, so the order must match the kTrenner constants
    // and the value must lie between 0 and 3.
    QRadioButton* trenner[] = {tab_, semikolon_, trennKomma_, anderes_};
    if (!trenner[modell_.radioSeperator]->isChecked()) trenner[modell_.radioSeperator]->setChecked(true);
    const QString text = ToQt(modell_.SeperatorString);
    // setText moves the cursor to the end and clears the undo history, so equal text is not
    // written again.
    if (eigenes_->text() != text) eigenes_->setText(text);
    eigenes_->setEnabled(modell_.EigenesZeichenAktiv());
    // Puts back the earlier value instead of false, so a nested call would not lift the guard of
    // the outer one.
    zeigt_ = vorher;
}

void CMessdatenexportDlg::OnInDatei()
{
    // The decimal buttons and the text field have no change handler of their own; this call brings
    // their latest state into the model.
    Uebernehmen();
    // The model asks for the path through this callback. It gets an empty string when the dialog
    // is cancelled or dateiWahl is not set.
    letztes_ = modell_.InDateiSpeichern([this](const std::string& vorschlag) {
        const QString gewaehlt =
            dateiWahl ? dateiWahl(this, StartOrdner(), ToQt(vorschlag)) : QString();
        return gewaehlt.toStdString();
    });
}

void CMessdatenexportDlg::OnInZwischenablage()
{
    Uebernehmen();
    letztes_ = modell_.InZwischenablage(*zwischenablage_);
}

QString CMessdatenexportDlg::StartOrdner()
{
#ifdef Q_OS_WIN
    return ToQt(exporttexte::kStartOrdner);
#else
    return QDir::homePath();
#endif
}

QString CMessdatenexportDlg::DateiDialog(QWidget* parent, const QString& startOrdner, const QString& vorschlag)
{
    QFileDialog dlg(parent, ToQt(exporttexte::kDateiTitel), startOrdner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(ToQt(exporttexte::kDateiFilter));
    dlg.setDefaultSuffix(ToQt(exporttexte::kDateiEndung));
    // Keeps the question before overwriting switched on, so an existing file is confirmed before
    // its path is returned.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.selectFile(vorschlag);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

// True says only that the dialog was shown, not that anything was exported. The null clipboard
// makes the dialog create its own.
bool ShowMessdatenexportDlg(QWidget* parent, const CNivoraDoc& doc, platform::Prompts& prompts,
                            platform::SettingsStore* settings, const ProgrammSchalter& schalter)
{
    if (!schalter.exportVerfuegbar) return false;
    CMessdatenexportDlg dlg(doc, prompts, settings, nullptr, parent);
    dlg.exec();
    return true;
}
