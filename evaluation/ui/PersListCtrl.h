#pragma once
// A report list whose column widths, column order and sort setting live in the settings
// under a section and an entry: read when the list is set up, written when it goes away.

#include <QTreeWidget>
#include <memory>
#include <string>

#include "evaluation/AuswertungsDialogModell.h"

namespace platform { class SettingsStore; }

class CPersListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CPersListCtrl(QWidget* parent = nullptr);
    ~CPersListCtrl() override;

    // One column after the others, width in pixels; the title is Windows-1252.
    void InsertColumn(const std::string& titel, Qt::Alignment ausrichtung, int breite);
    // After the columns: applies the stored widths (as far as they go), the stored order
    // (when it names every column once) and reads the sort setting. settings null: the
    // program's own settings.
    void Setup(platform::SettingsStore* settings, const std::string& section, const std::string& entry,
               const std::string& defaultBreiten = "");

    // Widths of all columns, their order (column at each position) and the sort setting now.
    SpaltenProfil CurrentProfile() const;
    // Writes the current profile; also done when the list is destroyed.
    void SaveProfile();

    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);

private:
    platform::SettingsStore* settings_ = nullptr;
    std::unique_ptr<platform::SettingsStore> eigene_;
    std::string section_;
    std::string entry_;
    int sortInfo_ = -1;
};
