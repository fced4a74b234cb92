#pragma once
// The frame of one document window inside the main frame: it holds the view and shares the
// document with the other windows on the same document.

#include <QMdiSubWindow>
#include <memory>

class CNivoraDoc;
class CNivoraView;
struct AnsichtUmgebung;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // umgebung: what the view is given (the application's settings, prompts, dialogs and frame).
    CChildFrame(const AnsichtUmgebung& umgebung, std::shared_ptr<CNivoraDoc> doc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CNivoraView* View() const { return view_; }
    std::shared_ptr<CNivoraDoc> Document() const { return doc_; }

protected:
    bool event(QEvent* event) override;

private:
    std::shared_ptr<CNivoraDoc> doc_;
    CNivoraView* view_;
};
