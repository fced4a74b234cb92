#pragma once
// The file viewer: a modeless tool window with the raw text of the active measurement file,
// read only, in a fixed-pitch font on grey.

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class CNMDateiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNMDateiDlg(QWidget* parent = nullptr);

    // Title and text (UTF-8 already converted from the file's bytes).
    void SetInhalt(const QString& titel, const QString& text);
    const QString& Inhalt() const { return inhalt_; }
    QPlainTextEdit* TextBox() const { return text_; }

    // Shows the window; the first time at the bottom right of the screen, 4 pixels from its
    // right and bottom edges, keeping its size.
    void Zeigen();
    bool SchonGezeigt() const { return schonGezeigt_; }

signals:
    // The user closed the window with its close box.
    void geschlossen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QPlainTextEdit* text_;
    QString inhalt_;
    bool schonGezeigt_ = false;
};
