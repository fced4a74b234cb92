#pragma once
// "Info über Nivora": program icon, name and version, purpose, and the contact block.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QPlainTextEdit* Kontakt() const { return kontakt_; }
    QLabel* EMailLink() const { return email_; }
    QLabel* WebLink() const { return web_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* kontakt_;
    QLabel* email_;
    QLabel* web_;
};
