/*
 * Shows modal message boxes and a small wait window, and passes the first-load question on to a
 * callback. The wait window is built on first use, then hidden and shown again rather than
 * rebuilt. Both kinds of dialog hide it while they are open and bring it back only if it was
 * visible before.
 */
#include "platform/qt/widgets/QtPrompts.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/QtSurface.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {}

QtPrompts::~QtPrompts()
{
    // The QPointer is null if the parent widget has already deleted the window, so it is not
    // deleted twice.
    delete busy_.data();
}

QMessageBox::Icon QtPrompts::IconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

std::unique_ptr<QMessageBox> QtPrompts::BuildBox(MessageKind kind, const std::string& titel,
                                                  const std::string& text) const
{
    auto box = std::make_unique<QMessageBox>(IconFor(kind), titel.empty() ? QStringLiteral("Nivora") : ToQt(titel),
                                             ToQt(text), QMessageBox::Ok, parent_);
    // Plain text keeps Qt from reading a message with "<" or "&" in it as rich text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void QtPrompts::Message(MessageKind kind, const std::string& text)
{
    MessageMitTitel(kind, std::string(), text);
}

void QtPrompts::MessageMitTitel(MessageKind kind, const std::string& titel, const std::string& text)
{
    // A box must not hide behind the wait window.
    const bool warBeschaeftigt = busy_ && busy_->isVisible();
    if (warBeschaeftigt) busy_->hide();
    std::unique_ptr<QMessageBox> box = BuildBox(kind, titel, text);
    // The box dies when this method returns, so a replacement must not keep the reference.
    if (anzeigen) anzeigen(*box);
    else box->exec();
    // busy_ is tested again because events handled while the box is open may have destroyed the
    // window.
    if (warBeschaeftigt && busy_) busy_->show();
}

void QtPrompts::Busy(bool on, const std::string& text)
{
    if (!on) {
        if (busy_) busy_->hide();
        return;
    }
    if (!busy_) {
        // With these flags the frame is a window of its own even with a parent, which still owns
        // and deletes it.
        auto* w = new QFrame(parent_, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w->setFrameShape(QFrame::Box);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(w);
        // The label is a child of the window, so busyText_ is valid only while busy_ is not null.
        busyText_ = new QLabel(w);
        busyText_->setAlignment(Qt::AlignCenter);
        QFont f(QString::fromStdString(QtSurface::ResolveFace("MS Sans Serif")));
        f.setPointSize(14);
        busyText_->setFont(f);
        layout->addWidget(busyText_);
        busy_ = w;
    }
    busyText_->setText(ToQt(text));
    // 126 x 21 dialog units of an 8-point dialog font.
    busy_->resize(busy_->sizeHint().expandedTo(QSize(189, 34)));
    const QWidget* bezug = parent_ && parent_->isVisible() ? parent_ : nullptr;
    const QRect flaeche = bezug ? bezug->frameGeometry()
                          : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    // The size must be final here, since half of it is subtracted: 189 wide starts 94 left of the
    // centre.
    if (flaeche.isValid()) busy_->move(flaeche.center() - QPoint(busy_->width() / 2, busy_->height() / 2));
    busy_->show();
    busy_->repaint();
    // Loading runs on this thread: let the window appear before it starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrompts::FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis)
{
    // Reset first, so without a callback the caller gets false and an empty result.
    spiegeln = false;
    ergebnis.clear();
    if (!erstesLaden) return;
    const bool warBeschaeftigt = busy_ && busy_->isVisible();
    if (warBeschaeftigt) busy_->hide();
    erstesLaden(parent_, startOrig, endeOrig, spiegeln, ergebnis);
    if (warBeschaeftigt && busy_) busy_->show();
}

QWidget* QtPrompts::BusyWindow() const
{
    return busy_.data();
}

}  // namespace platform::qt
