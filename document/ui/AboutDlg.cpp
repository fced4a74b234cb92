/*
 * Builds a modal box with a heading, a read-only contact text and two links above an OK button.
 * The constructor creates the widgets as children of the dialog, so they are destroyed with it,
 * and arranges them in nested layouts. The contact text gets a provisional height there; showEvent
 * raises it where the laid-out lines need more in the font in use.
 */
#include "document/ui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "resources/Befehle.h"
#include "resources/Hersteller.h"
#include "resources/ui/Symbole.h"

namespace {

using platform::qt::ToQt;

// Blue (0xFF0000 as 0x00BBGGRR), underlined, with the hand cursor.
QLabel* Link(const QString& text, const QString& ziel, QWidget* parent)
{
    // Both values go into HTML and are escaped, so a & or < in them stays text. The two-argument
    // arg fills both places in one pass, so a percent sign in the first value is not taken for a
    // placeholder.
    auto* l = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline\">%2</a>")
                             .arg(ziel.toHtmlEscaped(), text.toHtmlEscaped()),
                         parent);
    l->setTextFormat(Qt::RichText);
    // Qt opens the target itself, so no slot for linkActivated is needed.
    l->setOpenExternalLinks(true);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QLabel* RechtsLabel(const char* text, QWidget* parent)
{
    auto* l = new QLabel(ToQt(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(shelltexte::kInfoTitel));
    setModal(true);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbole::ProgrammSymbol().pixmap(48, 48));
    auto* name = new QLabel(ToQt(shelltexte::kTitel), this);
    QFont fett = name->font();
    fett.setBold(true);
    name->setFont(fett);
    auto* zweck = new QLabel(ToQt(shelltexte::kInfoProgramm), this);

    kontakt_ = new QPlainTextEdit(this);
    kontakt_->setAccessibleName(QStringLiteral("Kontakt"));
    kontakt_->setReadOnly(true);
    kontakt_->setPlainText(ToQt(hersteller::kName) + QLatin1Char('\n') + ToQt(hersteller::kTelefon) + QLatin1Char('\n') +
                           ToQt(hersteller::kFax) + QLatin1Char('\n') + ToQt(hersteller::kEMail));
    // All four lines: the text's margin and the frame come on top of the lines.
    kontakt_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kontakt_->setFixedHeight(kontakt_->fontMetrics().lineSpacing() * 5);

    const QString adresse = ToQt(hersteller::kEMailAdresse);
    const QString web = ToQt(hersteller::kWebAdresse);
    // The scheme is added only to the target; the label shows the bare address.
    email_ = Link(adresse, QStringLiteral("mailto:") + adresse, this);
    web_ = Link(web, QStringLiteral("https://") + web, this);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(symbol, 0, Qt::AlignTop);
    auto* kopfTexte = new QVBoxLayout;
    kopfTexte->addWidget(name);
    kopfTexte->addWidget(zweck);
    kopf->addLayout(kopfTexte, 1);

    auto* raster = new QGridLayout;
    // Each label leads to what it names.
    QLabel* entwicklung = RechtsLabel(shelltexte::kInfoEntwicklung, this);
    QLabel* eMail = RechtsLabel(shelltexte::kInfoEMail, this);
    QLabel* website = RechtsLabel(shelltexte::kInfoWebsite, this);
    entwicklung->setBuddy(kontakt_);
    eMail->setBuddy(email_);
    website->setBuddy(web_);
    raster->addWidget(entwicklung, 0, 0, Qt::AlignTop);
    raster->addWidget(kontakt_, 0, 1);
    raster->addWidget(eMail, 1, 0);
    raster->addWidget(email_, 1, 1);
    raster->addWidget(website, 2, 0);
    raster->addWidget(web_, 2, 1);
    raster->setColumnStretch(1, 1);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addSpacing(8);
    layout->addLayout(raster);
    // Takes up spare height, so the button stays at the bottom when the box is enlarged.
    layout->addStretch(1);
    layout->addWidget(knoepfe);
    // 292 x 208 dialog units.
    resize(438, 338);
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sized to the four lines as they are laid out in the font they are shown with.
    QTextCursor ende(kontakt_->document());
    ende.movePosition(QTextCursor::End);
    // documentMargin is a real number and is rounded up, so the last line does not lose a pixel.
    const int unten = kontakt_->cursorRect(ende).bottom() + kontakt_->verticalScrollBar()->value() +
                      static_cast<int>(std::ceil(kontakt_->document()->documentMargin()));
    // The frame counts at top and bottom, with 2 pixels to spare: a lower edge of 74 and a frame
    // of 1 give 78.
    const int hoehe = unten + 2 * kontakt_->frameWidth() + 2;
    // Only ever grows the field, so showing the dialog again cannot shrink it.
    if (kontakt_->height() < hoehe) kontakt_->setFixedHeight(hoehe);
    kontakt_->verticalScrollBar()->setValue(0);
}
