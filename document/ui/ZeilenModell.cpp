/*
 * Serves rows from either a borrowed line list or a single text; setting one clears the other
 * inside a model reset, so views discard their old rows. zeilen_ decides which source counts, and
 * data goes through Zeile, which converts the line anew on each request.
 */
#include "document/ui/ZeilenModell.h"

#include <climits>
#include <string>

#include "base/Util.h"
#include "measurement/ZeilenListe.h"
#include "platform/qt/QtText.h"

CZeilenModell::CZeilenModell(QObject* parent) : QAbstractListModel(parent) {}

void CZeilenModell::SetZeilen(std::shared_ptr<const void> halter, const CZeilenListe* zeilen)
{
    // A null list following a text must still reset, hence the test of text_.
    if (zeilen == zeilen_ && text_.isEmpty()) return;
    beginResetModel();
    halter_ = std::move(halter);
    zeilen_ = zeilen;
    text_.clear();
    endResetModel();
}

void CZeilenModell::SetText(const QString& text)
{
    if (!zeilen_ && text == text_) return;
    beginResetModel();
    halter_.reset();
    zeilen_ = nullptr;
    text_ = text;
    endResetModel();
}

int CZeilenModell::rowCount(const QModelIndex& parent) const
{
    // Rows have no children; only the root has rows.
    if (parent.isValid()) return 0;
    if (!zeilen_) return text_.isEmpty() ? 0 : 1;
    // Qt counts rows in int, so a longer list is cut off at INT_MAX.
    return zeilen_->size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(zeilen_->size());
}

QString CZeilenModell::Zeile(int i) const
{
    if (i < 0 || i >= rowCount()) return {};
    if (!zeilen_) return text_;
    return platform::qt::ToQt(FoldUtf8Umlauts(std::string((*zeilen_)[static_cast<std::size_t>(i)])));
}

QVariant CZeilenModell::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Zeile(index.row());
}
