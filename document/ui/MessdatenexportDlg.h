#pragma once
// The window of the measured-value export (dialog 168 "Messdatenexport"). It holds no logic of
// its own: the buttons go to CMessdatenexportModell, which checks, writes and tells.

#include <QDialog>
#include <functional>
#include <memory>

#include "document/MessdatenexportModell.h"
#include "measurement/Switches.h"

class CNivoraDoc;
class QLineEdit;
class QRadioButton;

namespace platform {
class Clipboard;
class Prompts;
class SettingsStore;
}  // namespace platform

class CMessdatenexportDlg : public QDialog {
    Q_OBJECT
public:
    // clipboard may be null: the system's.
    CMessdatenexportDlg(const CNivoraDoc& doc, platform::Prompts& prompts, platform::SettingsStore* settings,
                        platform::Clipboard* clipboard = nullptr, QWidget* parent = nullptr);
    ~CMessdatenexportDlg() override;

    const CMessdatenexportModell& Modell() const { return modell_; }
    // The control with the given resource id (1114 ... 1121, 1304 ... 1306, 1116, 1117, 1), or null.
    QWidget* Control(int id) const;
    // The last button's outcome.
    CMessdatenexportModell::Ergebnis LetztesErgebnis() const { return letztes_; }

    // The save-file dialog: given the start folder and the proposed name, the chosen path or
    // empty. Replaceable (tests).
    std::function<QString(QWidget* parent, const QString& startOrdner, const QString& vorschlag)> dateiWahl =
        &CMessdatenexportDlg::DateiDialog;
    static QString DateiDialog(QWidget* parent, const QString& startOrdner, const QString& vorschlag);
    // Where the save-file dialog starts: "C://" on Windows, the home folder elsewhere.
    static QString StartOrdner();

    void OnInDatei();          // 1116
    void OnInZwischenablage(); // 1117

private:
    void Uebernehmen();   // controls -> model
    void Zeigen();        // model -> controls

    CMessdatenexportModell modell_;
    std::unique_ptr<platform::Clipboard> eigeneZwischenablage_;
    platform::Clipboard* zwischenablage_;
    bool zeigt_ = false;
    CMessdatenexportModell::Ergebnis letztes_ = CMessdatenexportModell::Ergebnis::Abgebrochen;
    QRadioButton* komma_ = nullptr;        // 1114
    QRadioButton* punkt_ = nullptr;        // 1115
    QRadioButton* tab_ = nullptr;          // 1120
    QRadioButton* semikolon_ = nullptr;    // 1304
    QRadioButton* trennKomma_ = nullptr;   // 1305
    QRadioButton* anderes_ = nullptr;      // 1306
    QLineEdit* eigenes_ = nullptr;         // 1121
};

// Opens the dialog modally for the document's main run, only while the export switch is on;
// false (and nothing shown) while it is off.
bool ShowMessdatenexportDlg(QWidget* parent, const CNivoraDoc& doc, platform::Prompts& prompts,
                            platform::SettingsStore* settings, const ProgrammSchalter& schalter = kProgrammSchalter);
