#pragma once
// The file viewer: a modeless tool window with the lines of the active measurement file,
// read only, in a fixed-pitch font on grey. The lines come through a model over the run's
// line list; while the window is hidden only the document to show is noted.

#include <QDialog>
#include <QString>
#include <memory>

class CNivoraDoc;
class CZeilenListe;
class CZeilenModell;
class QListView;

class CNMDateiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNMDateiDlg(QWidget* parent = nullptr);
    ~CNMDateiDlg() override;

    // Title and the lines of a document (held alive while they are shown).
    void SetDokument(const QString& titel, std::shared_ptr<const CNivoraDoc> doc, const CZeilenListe* zeilen);
    // Title and the only row: no document.
    void KeineDatei(const QString& text);

    // Rows as the viewer shows them (once it is shown: the document noted while hidden).
    int ZeilenAnzahl() const;
    QString Zeile(int i) const;
    QListView* Liste() const { return liste_; }
    CZeilenModell* Modell() const { return modell_; }

    // Shows the window; the first time at the bottom right of the screen, 4 pixels from its
    // right and bottom edges, keeping its size.
    void Zeigen();
    bool SchonGezeigt() const { return schonGezeigt_; }

signals:
    // The user closed the window with its close box.
    void geschlossen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Anwenden();

    QListView* liste_;
    CZeilenModell* modell_;
    // What to show next; applied when the window is shown.
    std::shared_ptr<const CNivoraDoc> doc_;
    const CZeilenListe* zeilen_ = nullptr;
    QString text_;
    bool offen_ = false;   // doc_/text_ not applied yet
    bool schonGezeigt_ = false;
};
