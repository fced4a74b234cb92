#pragma once
// The lines of a measurement file for a list view: each row is read from the run's line list
// when the view asks for it, so a model over a million lines is made in constant time and
// holds no copy of them. Rows show the line with UTF-8 umlauts folded into Windows-1252, as
// the file viewer must, converted for display. Without lines the model shows one text row.

#include <QAbstractListModel>
#include <QString>
#include <memory>

class CZeilenListe;

class CZeilenModell : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CZeilenModell(QObject* parent = nullptr);

    // The lines shown; halter keeps their owner alive as long as the model shows them.
    void SetZeilen(std::shared_ptr<const void> halter, const CZeilenListe* zeilen);
    // One row with this text instead of lines.
    void SetText(const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Row i as shown (empty outside the rows).
    QString Zeile(int i) const;
    const CZeilenListe* Zeilen() const { return zeilen_; }

private:
    std::shared_ptr<const void> halter_;
    const CZeilenListe* zeilen_ = nullptr;
    QString text_;
};
