#include "document/ui/DateiDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "document/NivoraDoc.h"
#include "document/ui/ZeilenModell.h"
#include "platform/qt/QtSurface.h"

CNMDateiDlg::CNMDateiDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setModal(false);
    setSizeGripEnabled(true);
    // 265 x 246 dialog units of an 8-point dialog font.
    resize(398, 400);

    modell_ = new CZeilenModell(this);
    liste_ = new QListView(this);
    // Every row the height of one line: the view lays out a million rows without asking each.
    liste_->setUniformItemSizes(true);
    liste_->setLayoutMode(QListView::SinglePass);
    liste_->setSelectionMode(QAbstractItemView::NoSelection);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->setTextElideMode(Qt::ElideNone);
    liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    liste_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    liste_->setFrameShape(QFrame::StyledPanel);
    QFont font(QString::fromStdString(platform::qt::QtSurface::ResolveFace("Courier New")));
    font.setPointSize(9);
    font.setBold(false);
    font.setStyleHint(QFont::TypeWriter);
    liste_->setFont(font);
    QPalette pal = liste_->palette();
    pal.setColor(QPalette::Base, QColor(0xBF, 0xBF, 0xBF));
    pal.setColor(QPalette::Text, Qt::black);
    liste_->setPalette(pal);
    liste_->setAutoFillBackground(true);
    liste_->setModel(modell_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(liste_);
}

CNMDateiDlg::~CNMDateiDlg() = default;

void CNMDateiDlg::SetDokument(const QString& titel, std::shared_ptr<const CNivoraDoc> doc, const CZeilenListe* zeilen)
{
    setWindowTitle(titel);
    doc_ = std::move(doc);
    zeilen_ = zeilen;
    text_.clear();
    offen_ = true;
    if (isVisible()) Anwenden();
    // Hidden: nothing is filled; the lines of another document are let go at once.
    else if (modell_->Zeilen() != zeilen_) modell_->SetText(QString());
}

void CNMDateiDlg::KeineDatei(const QString& text)
{
    setWindowTitle(text);
    doc_.reset();
    zeilen_ = nullptr;
    text_ = text;
    offen_ = true;
    // A closed document is let go at once, shown or not.
    Anwenden();
}

void CNMDateiDlg::Anwenden()
{
    if (!offen_) return;
    offen_ = false;
    if (zeilen_) {
        // The document stays alive through the model; the viewer keeps no other hold on it.
        modell_->SetZeilen(std::exchange(doc_, nullptr), zeilen_);
        liste_->scrollToTop();
    } else {
        modell_->SetText(text_);
    }
}

int CNMDateiDlg::ZeilenAnzahl() const
{
    return modell_->rowCount();
}

QString CNMDateiDlg::Zeile(int i) const
{
    return modell_->Zeile(i);
}

void CNMDateiDlg::showEvent(QShowEvent* event)
{
    Anwenden();
    QDialog::showEvent(event);
}

void CNMDateiDlg::Zeigen()
{
    show();
    if (!schonGezeigt_) {
        // After show: only then is the frame around the window known.
        schonGezeigt_ = true;
        const QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                            : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect r = screen->availableGeometry();
            const QRect rahmen = frameGeometry();
            move(r.x() + r.width() - 4 - rahmen.width(), r.y() + r.height() - 4 - rahmen.height());
        }
    }
    raise();
}

void CNMDateiDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit geschlossen();
}

void CNMDateiDlg::reject()
{
    hide();
    emit geschlossen();
}
