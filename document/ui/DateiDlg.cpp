#include "document/ui/DateiDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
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

    stapel_ = new QStackedWidget(this);
    keine_ = NeueListe();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stapel_);
}

CNMDateiDlg::~CNMDateiDlg() = default;

QColor CNMDateiDlg::Hintergrund(const QPalette& palette)
{
    // Grey on the palette's own terms: a quarter of the text colour in the base colour, which
    // is 0xBFBFBF for black on white and stays dark, under light text, on a dark palette.
    const QColor b = palette.color(QPalette::Base);
    const QColor t = palette.color(QPalette::Text);
    return QColor((b.red() * 3 + t.red()) / 4, (b.green() * 3 + t.green()) / 4, (b.blue() * 3 + t.blue()) / 4);
}

void CNMDateiDlg::Einfaerben(QListView& view) const
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Hintergrund(pal));
    view.setPalette(pal);
}

void CNMDateiDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    if (keine_.view) Einfaerben(*keine_.view);
    for (auto& [doc, seite] : listen_) Einfaerben(*seite.view);
}

CNMDateiDlg::Seite CNMDateiDlg::NeueListe()
{
    Seite l;
    l.modell = new CZeilenModell(this);
    l.view = new QListView(stapel_);
    // Every row the height of one line: the view lays out a million rows without asking each
    // for its size, and in steps, so that the first rows show at once.
    l.view->setUniformItemSizes(true);
    l.view->setLayoutMode(QListView::Batched);
    l.view->setBatchSize(50000);
    l.view->setSelectionMode(QAbstractItemView::NoSelection);
    l.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l.view->setTextElideMode(Qt::ElideNone);
    l.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l.view->setFrameShape(QFrame::StyledPanel);
    QFont font(QString::fromStdString(platform::qt::QtSurface::ResolveFace("Courier New")));
    font.setPointSize(9);
    font.setBold(false);
    font.setStyleHint(QFont::TypeWriter);
    l.view->setFont(font);
    l.view->setAccessibleName(QStringLiteral("Datei-Viewer"));
    Einfaerben(*l.view);
    l.view->setAutoFillBackground(true);
    l.view->setModel(l.modell);
    stapel_->addWidget(l.view);
    return l;
}

void CNMDateiDlg::SetDokument(const QString& titel, std::shared_ptr<const CNivoraDoc> doc, const CZeilenListe* zeilen)
{
    setWindowTitle(titel);
    doc_ = std::move(doc);
    zeilen_ = zeilen;
    offen_ = true;
    if (isVisible()) Anwenden();
}

void CNMDateiDlg::KeineDatei(const QString& text)
{
    setWindowTitle(text);
    doc_.reset();
    zeilen_ = nullptr;
    offen_ = false;
    keine_.modell->SetText(text);
    stapel_->setCurrentWidget(keine_.view);
}

void CNMDateiDlg::Behalten(const std::vector<const CNivoraDoc*>& offen)
{
    for (auto it = listen_.begin(); it != listen_.end();) {
        if (std::find(offen.begin(), offen.end(), it->first) != offen.end()) {
            ++it;
            continue;
        }
        if (stapel_->currentWidget() == it->second.view) stapel_->setCurrentWidget(keine_.view);
        delete it->second.view;
        delete it->second.modell;   // lets the document go
        it = listen_.erase(it);
    }
    if (doc_ && std::find(offen.begin(), offen.end(), doc_.get()) == offen.end()) {
        doc_.reset();
        zeilen_ = nullptr;
        offen_ = false;
    }
}

void CNMDateiDlg::Anwenden()
{
    if (!offen_ || !doc_) return;
    offen_ = false;
    auto it = listen_.find(doc_.get());
    if (it == listen_.end()) {
        // Made once per document, in constant time; the view lays it out when it is shown.
        Seite l = NeueListe();
        const CNivoraDoc* schluessel = doc_.get();
        l.modell->SetZeilen(doc_, zeilen_);
        it = listen_.emplace(schluessel, l).first;
    }
    doc_.reset();
    stapel_->setCurrentWidget(it->second.view);
}

QListView* CNMDateiDlg::Liste() const
{
    return qobject_cast<QListView*>(stapel_->currentWidget());
}

int CNMDateiDlg::ZeilenAnzahl() const
{
    const QListView* l = Liste();
    return l && l->model() ? l->model()->rowCount() : 0;
}

QString CNMDateiDlg::Zeile(int i) const
{
    const QListView* l = Liste();
    const auto* m = l ? qobject_cast<const CZeilenModell*>(l->model()) : nullptr;
    return m ? m->Zeile(i) : QString();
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
