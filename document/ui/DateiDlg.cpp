#include "document/ui/DateiDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/QtSurface.h"

CNMDateiDlg::CNMDateiDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setModal(false);
    setSizeGripEnabled(true);
    // 265 x 246 dialog units of an 8-point dialog font.
    resize(398, 400);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFrameShape(QFrame::StyledPanel);
    QFont font(QString::fromStdString(platform::qt::QtSurface::ResolveFace("Courier New")));
    font.setPointSize(9);
    font.setBold(false);
    font.setStyleHint(QFont::TypeWriter);
    text_->setFont(font);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, QColor(0xBF, 0xBF, 0xBF));
    pal.setColor(QPalette::Text, Qt::black);
    text_->setPalette(pal);
    text_->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
}

void CNMDateiDlg::SetInhalt(const QString& titel, const QString& text)
{
    setWindowTitle(titel);
    if (text == inhalt_) return;
    inhalt_ = text;
    text_->setPlainText(text);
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
