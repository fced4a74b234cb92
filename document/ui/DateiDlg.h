#pragma once
// The file viewer: a modeless tool window with the lines of the active measurement file,
// read only, in a fixed-pitch font on grey. The lines come through a model over the run's
// line list, one list view per open document, so that switching documents only switches the
// list shown; while the window is hidden only the document to show is noted.

#include <QColor>
#include <QDialog>
#include <QPalette>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class CNivoraDoc;
class CZeilenListe;
class CZeilenModell;
class QListView;
class QStackedWidget;

class CNMDateiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNMDateiDlg(QWidget* parent = nullptr);
    ~CNMDateiDlg() override;

    // Title and the lines of a document (held alive while its list exists).
    void SetDokument(const QString& titel, std::shared_ptr<const CNivoraDoc> doc, const CZeilenListe* zeilen);
    // Title and the only row: no document.
    void KeineDatei(const QString& text);
    // The lists of documents not named here are let go.
    void Behalten(const std::vector<const CNivoraDoc*>& offen);

    // The list shown and its rows (once the window is shown: a document noted while hidden).
    QListView* Liste() const;
    int ZeilenAnzahl() const;
    QString Zeile(int i) const;
    // Whether the viewer holds a list of this document.
    bool HatListe(const CNivoraDoc* doc) const { return listen_.count(doc) > 0; }

    // Shows the window; the first time at the bottom right of the screen, 4 pixels from its
    // right and bottom edges, keeping its size.
    void Zeigen();
    // The background of the lines under a palette.
    static QColor Hintergrund(const QPalette& palette);

signals:
    // The user closed the window with its close box.
    void geschlossen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    struct Seite {
        QListView* view = nullptr;
        CZeilenModell* modell = nullptr;
    };
    Seite NeueListe();
    void Anwenden();
    void Einfaerben(QListView& view) const;

    QStackedWidget* stapel_;
    Seite keine_;   // the one-row list without a document
    std::map<const CNivoraDoc*, Seite> listen_;
    // What to show next; applied when the window is shown.
    std::shared_ptr<const CNivoraDoc> doc_;
    const CZeilenListe* zeilen_ = nullptr;
    bool offen_ = false;   // doc_ not applied yet
    bool schonGezeigt_ = false;
};
