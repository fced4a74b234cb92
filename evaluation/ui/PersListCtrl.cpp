/*
 * Keeps a list's column layout from one use to the next. The expected order is InsertColumn for
 * the columns, then Setup, which reads a profile and applies it to the header; the destructor
 * writes the current profile back under the same section and entry. Before Setup there is no
 * settings store, and saving does nothing. A store passed in by the caller is not owned and must
 * outlive the list.
 */
#include "evaluation/ui/PersListCtrl.h"

#include <QHeaderView>
#include <algorithm>

#include "platform/qt/QtSettings.h"
#include "platform/qt/QtText.h"

CPersListCtrl::CPersListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // A new QTreeWidget has one column; starting from none lets InsertColumn number from 0.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);
    // A column narrowed to nothing stays there and can be widened again.
    header()->setMinimumSectionSize(0);
    header()->setSectionsClickable(false);
}

// The header still exists here, as the QTreeWidget part is destroyed after this body.
CPersListCtrl::~CPersListCtrl() { SaveProfile(); }

void CPersListCtrl::InsertColumn(const std::string& titel, Qt::Alignment ausrichtung, int breite)
{
    const int n = columnCount();
    setColumnCount(n + 1);
    QTreeWidgetItem* kopf = headerItem();
    kopf->setText(n, platform::qt::ToQt(titel));
    kopf->setTextAlignment(n, ausrichtung | Qt::AlignVCenter);
    header()->resizeSection(n, breite);
}

void CPersListCtrl::Setup(platform::SettingsStore* settings, const std::string& section, const std::string& entry,
                          const std::string& defaultBreiten)
{
    // eigene_ owns the fallback store, so it is still there for the save in the destructor.
    if (!settings) {
        eigene_ = std::make_unique<platform::qt::QtSettings>();
        settings = eigene_.get();
    }
    settings_ = settings;
    section_ = section;
    entry_ = entry;
    const SpaltenProfil p = SpaltenProfil::Read(*settings_, section_, entry_, defaultBreiten);
    const int n = columnCount();
    // Surplus stored widths are ignored, missing ones leave the inserted width, and negative ones
    // become 0.
    for (int i = 0; i < n && i < static_cast<int>(p.breiten.size()); ++i)
        header()->resizeSection(i, std::max(0, p.breiten[i]));
    // An order that does not name every column exactly once would scramble the header.
    std::vector<int> sortiert = p.reihenfolge;
    std::sort(sortiert.begin(), sortiert.end());
    bool gueltig = static_cast<int>(sortiert.size()) == n;
    // Sorted, a valid order reads 0, 1, 2 and so on; with three columns, {0, 2, 2} fails at i = 1.
    for (int i = 0; gueltig && i < n; ++i) gueltig = sortiert[i] == i;
    // Filling from the left leaves earlier positions fixed. For the order {1, 2, 0} the header
    // goes from 0 1 2 to 1 0 2 and then to 1 2 0.
    if (gueltig)
        for (int pos = 0; pos < n; ++pos) header()->moveSection(header()->visualIndex(p.reihenfolge[pos]), pos);
    sortInfo_ = p.sortInfo;
}

SpaltenProfil CPersListCtrl::CurrentProfile() const
{
    SpaltenProfil p;
    const int n = header()->count();
    // Widths are indexed by column and the order by position, the form in which Setup applies
    // them.
    for (int i = 0; i < n; ++i) p.breiten.push_back(header()->sectionSize(i));
    for (int pos = 0; pos < n; ++pos) p.reihenfolge.push_back(header()->logicalIndex(pos));
    p.sortInfo = sortInfo_;
    return p;
}

void CPersListCtrl::SaveProfile()
{
    if (settings_) CurrentProfile().Write(*settings_, section_, entry_);
}

int CPersListCtrl::SelectedRow() const
{
    const QList<QTreeWidgetItem*> auswahl = selectedItems();
    // Single selection makes the first item the only one.
    return auswahl.isEmpty() ? -1 : indexOfTopLevelItem(auswahl.first());
}

void CPersListCtrl::SelectRow(int row)
{
    // A row out of range gives null, and the selection stays as it was.
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    setCurrentItem(item);
    item->setSelected(true);
}
