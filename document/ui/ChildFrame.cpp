#include "document/ui/ChildFrame.h"

#include "document/NivoraDoc.h"
#include "document/ui/NivoraApp.h"
#include "view/ui/NivoraView.h"

CChildFrame::CChildFrame(CNivoraApp& app, std::shared_ptr<CNivoraDoc> doc, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(CNivoraApp::ProgrammSymbol());
    view_ = new CNivoraView(app, doc_, this);
    setWidget(view_);
    setWindowTitle(CNivoraApp::PfadText(doc_->dokumentName));
}

CChildFrame::~CChildFrame() = default;
