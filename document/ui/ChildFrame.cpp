/*
 * Puts a view into an MDI window and passes the view's own keys on to it when the frame has the
 * focus.
 */
#include "document/ui/ChildFrame.h"

#include <QApplication>
#include <QKeyEvent>

#include "document/NivoraDoc.h"
#include "platform/qt/QtText.h"
#include "resources/ui/Symbole.h"
#include "view/ui/NivoraView.h"

CChildFrame::CChildFrame(const AnsichtUmgebung& umgebung, std::shared_ptr<CNivoraDoc> doc, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(symbole::ProgrammSymbol());
    // doc_ is used from here on, as the parameter was moved from and is empty.
    view_ = new CNivoraView(umgebung, doc_, this);
    setWidget(view_);
    setWindowTitle(platform::qt::PfadText(doc_->dokumentName));
}

bool CChildFrame::event(QEvent* event)
{
    // The page keys and Scroll Lock work also when the frame itself, not its view, has the focus.
    if (event->type() == QEvent::ShortcutOverride && CNivoraView::IstAnsichtsTaste(*static_cast<QKeyEvent*>(event))) {
        // Accepting makes Qt send the key as an ordinary KeyPress, handled below, instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && CNivoraView::IstAnsichtsTaste(*static_cast<QKeyEvent*>(event))) {
        QApplication::sendEvent(view_, event);
        return true;
    }
    return QMdiSubWindow::event(event);
}

CChildFrame::~CChildFrame() = default;
