// The export window (dialog 168) driven through its controls: texts, the user's separator
// field, both buttons with their messages, the system clipboard, and the switch that keeps the
// window closed.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "UiFixture.h"
#include "document/NivoraDoc.h"
#include "document/ui/MessdatenexportDlg.h"
#include "platform/Clipboard.h"
#include "platform/MemorySettings.h"
#include "platform/Prompts.h"
#include "base/Text.h"

namespace {

// Drives the export dialog by the numeric ids of its child controls and checks what reaches the
// file, the clipboard, the messages and the settings. The fixture supplies a document with five
// stored export lines, a recorder in place of message boxes and settings held in memory, while the
// dateiWahl hook answers for the file dialog, so no test waits for a user. Messages and settings
// add up within a test, so the later checks depend on the clicks before them.
struct Meldung {
    platform::MessageKind kind;
    std::string text;   // UTF-8
};

class Aufzeichnung : public platform::Prompts {
public:
    // One recorder serves every dialog of a test, so the indices run on: the second dialog of the
    // clipboard test finds its message at index 1.
    std::vector<Meldung> meldungen;
    void Message(platform::MessageKind kind, const std::string& text) override
    {
        // The text arrives in code page 1252. Converted here, it can be compared with UTF-8
        // literals such as "müssen".
        meldungen.push_back({kind, platform::FromCp1252(text)});
    }
};

class VerweigerndeZwischenablage : public platform::Clipboard {
public:
    // Refuses without touching the system clipboard, so the dialog's failure path can be reached
    // on any machine.
    bool SetText(const std::string&) override { return false; }
};

class ExportFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built.
        EnsureUiApp();
        ASSERT_TRUE(dir_.isValid());
        // The base name matters: the saving test expects MESS1.PBS to lead to the suggestion
        // MESS1.exp.
        doc_.dokumentPfad = dir_.filePath(QStringLiteral("MESS1.PBS")).toStdString();
        // In a stored line _S_ marks a field boundary and _D_ the decimal sign. With point and
        // semicolon chosen, 1_D_500000_S_12_D_345600 comes out as 1.500000;12.345600.
        doc_.messfahrt.exportZeilen = {"PM01BS02", "Pruefer_S_Zizir", "***", "1_D_500000_S_12_D_345600_S_3_D_500000_S_Riss", "***"};
    }

    // A missing control and one of another class both give null. The check records that with the
    // id but does not end the test.
    template <class T = QWidget>
    static T* Ctl(CMessdatenexportDlg& dlg, int id)
    {
        auto* w = qobject_cast<T*>(dlg.Control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }

    // A click as the user makes it (QTest's clicks in quick succession count as double clicks).
    static void Klick(CMessdatenexportDlg& dlg, int id)
    {
        auto* knopf = Ctl<QAbstractButton>(dlg, id);
        // click() would also work on a hidden button, which no user could reach, so visibility is
        // asserted as well. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(knopf && knopf->isVisible() && knopf->isEnabled()) << id;
        knopf->click();
    }

    QTemporaryDir dir_;
    CNivoraDoc doc_{VORGABEN(), nullptr};
    Aufzeichnung prompts_;
    // Outlives the dialogs of a test, so what a click stored can be read back afterwards.
    platform::MemorySettings settings_;
};

TEST_F(ExportFenster, TextsAndTheUsersSeparatorField)
{
    CMessdatenexportDlg dlg(doc_, prompts_, &settings_);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Messdatenexport"));
    struct Text {
        int id;
        const char* text;
    } texte[] = {{1114, "Komma"}, {1115, "Punkt"}, {1120, "Tabulatorzeichen"}, {1304, "Semikolon"},
                 {1305, "Komma"}, {1306, "anderes Zeichen:"}, {1116, "in Datei speichern"},
                 {1117, "in Zwischenablage "}, {1, "Schließen"}};
    for (const Text& t : texte) {
        // QAbstractButton is the common base of radio and push buttons, so one table covers both.
        auto* knopf = Ctl<QAbstractButton>(dlg, t.id);
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->text(), QString::fromUtf8(t.text)) << t.id;
    }
    QStringList gruppen;
    for (auto* g : dlg.findChildren<QGroupBox*>()) gruppen << g->title();
    // The list is compared as a whole, so an additional group box fails here too.
    EXPECT_EQ(gruppen, (QStringList{QStringLiteral("Dezimalzeichen"), QStringLiteral("Trennzeichen zwischen den Messwerten")}));
    EXPECT_TRUE(Ctl<QPushButton>(dlg, 1)->isDefault());

    // Defaults: comma, TAB, "#" in the disabled field.
    EXPECT_TRUE(Ctl<QRadioButton>(dlg, 1114)->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(dlg, 1120)->isChecked());
    auto* feld = Ctl<QLineEdit>(dlg, 1121);
    EXPECT_EQ(feld->text(), QStringLiteral("#"));
    EXPECT_FALSE(feld->isEnabled());
    Klick(dlg, 1306);
    EXPECT_TRUE(feld->isEnabled());
    Klick(dlg, 1304);
    EXPECT_FALSE(feld->isEnabled());
}

TEST_F(ExportFenster, SavingThroughTheWindowWritesTellsAndRemembersTheChoices)
{
    // Stored before the dialog is built, so that it starts from these choices. The 3 belongs to
    // button 1306, which in turn enables the separator field.
    settings_.SetInt("Export", "radioSeperator", 3);
    settings_.SetText("Export", "SeperatorString", "|");
    CMessdatenexportDlg dlg(doc_, prompts_, &settings_);
    dlg.show();
    EXPECT_TRUE(Ctl<QRadioButton>(dlg, 1306)->isChecked());
    EXPECT_TRUE(Ctl<QLineEdit>(dlg, 1121)->isEnabled());

    QString start, vorschlag;
    const QString ziel = dir_.filePath(QStringLiteral("aus.exp"));
    // Stands in for the file dialog, noting the folder and name offered and answering with the
    // target.
    dlg.dateiWahl = [&](QWidget*, const QString& s, const QString& v) {
        start = s;
        vorschlag = v;
        return ziel;
    };
    Klick(dlg, 1115);   // point
    // The blanks around the semicolon are dropped in the written file, while the setting keeps the
    // text exactly as typed.
    Ctl<QLineEdit>(dlg, 1121)->setText(QStringLiteral("  ; "));
    Klick(dlg, 1116);
    EXPECT_EQ(dlg.LetztesErgebnis(), CMessdatenexportModell::Ergebnis::Erledigt);
    EXPECT_EQ(vorschlag, QStringLiteral("MESS1.exp"));
    EXPECT_EQ(start, CMessdatenexportDlg::StartOrdner());
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so line ends count: each line, the last included, ends in CR LF. The
    // first stored line, PM01BS02, gives way to the header that names the separator.
    EXPECT_EQ(f.readAll(), QByteArray("IMEXPORT001 FELDTRENNER=;\r\nPruefer;Zizir\r\n***\r\n1.500000;12.345600;3.500000;Riss\r\n***\r\n"));
    ASSERT_EQ(prompts_.meldungen.size(), 1u);
    EXPECT_EQ(prompts_.meldungen[0].text, "Daten wurden erfolgreich gespeichert!");
    EXPECT_EQ(settings_.GetInt("Export", "radioDezimalzeichen", -1), 1);
    EXPECT_EQ(settings_.GetText("Export", "SeperatorString", "?"), "  ; ");

    // Comma with "," is refused: no file dialog, the message, the window stays.
    int gefragt = 0;
    // Returns a usable target as well, so the counter alone tells whether the dialog asked for a
    // file.
    dlg.dateiWahl = [&](QWidget*, const QString&, const QString&) {
        ++gefragt;
        return ziel;
    };
    Klick(dlg, 1114);
    Klick(dlg, 1305);
    Klick(dlg, 1116);
    EXPECT_EQ(gefragt, 0);
    EXPECT_EQ(dlg.LetztesErgebnis(), CMessdatenexportModell::Ergebnis::Abgelehnt);
    ASSERT_EQ(prompts_.meldungen.size(), 2u);
    EXPECT_EQ(prompts_.meldungen[1].text, "Dezimalzeichen und Feldtrenner müssen sich unterscheiden.");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(settings_.GetInt("Export", "radioSeperator", -1), 3);   // not kept after a refusal

    // Schließen keeps nothing.
    Klick(dlg, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(settings_.GetInt("Export", "radioSeperator", -1), 3);
}

TEST_F(ExportFenster, AFileThatCannotBeWrittenIsReportedThroughTheWindow)
{
    CMessdatenexportDlg dlg(doc_, prompts_, &settings_);
    dlg.show();
    // The folder "fehlt" is never created, so opening the target fails and the system's reason
    // appears in the message.
    const QString ziel = dir_.filePath(QStringLiteral("fehlt/aus.exp"));
    dlg.dateiWahl = [&](QWidget*, const QString&, const QString&) { return ziel; };
    Klick(dlg, 1116);
    EXPECT_EQ(dlg.LetztesErgebnis(), CMessdatenexportModell::Ergebnis::Fehler);
    ASSERT_EQ(prompts_.meldungen.size(), 1u);
    EXPECT_EQ(prompts_.meldungen[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(prompts_.meldungen[0].text,
              "Die Datei\n" + ziel.toStdString() + "\nkonnte nicht geschrieben werden (No such file or directory). Es wurden keine Daten gespeichert.");
    EXPECT_FALSE(QFileInfo::exists(ziel));
}

TEST_F(ExportFenster, TheClipboardButtonPutsTheTextOnTheSystemClipboardOrTells)
{
    // A known text first, so the later comparison cannot succeed on something left over from
    // before.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    {
        CMessdatenexportDlg dlg(doc_, prompts_, &settings_);
        dlg.show();
        Klick(dlg, 1117);
        EXPECT_EQ(dlg.LetztesErgebnis(), CMessdatenexportModell::Ergebnis::Erledigt);
        // No choice was changed, so the defaults apply: decimal comma and TAB. The header spells
        // the TAB out as TABULATOR, while the data lines hold the character itself.
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QStringLiteral("IMEXPORT001 FELDTRENNER=TABULATOR\r\nPruefer\tZizir\r\n***\r\n1,500000\t12,345600\t3,500000\tRiss\r\n***\r\n"));
        ASSERT_EQ(prompts_.meldungen.size(), 1u);
        EXPECT_EQ(prompts_.meldungen[0].text, "Daten befinden sich jetzt in der Windows-Zwischenablage!");
    }
    VerweigerndeZwischenablage zu;
    // The fourth argument replaces the system clipboard for this dialog only.
    CMessdatenexportDlg dlg(doc_, prompts_, &settings_, &zu);
    dlg.show();
    Klick(dlg, 1117);
    EXPECT_EQ(dlg.LetztesErgebnis(), CMessdatenexportModell::Ergebnis::Fehler);
    ASSERT_EQ(prompts_.meldungen.size(), 2u);
    EXPECT_EQ(prompts_.meldungen[1].kind, platform::MessageKind::Error);
    EXPECT_EQ(prompts_.meldungen[1].text, "Die Zwischenablage konnte nicht geöffnet werden. Die Daten wurden nicht übernommen.");
}

TEST_F(ExportFenster, TheWindowOpensOnlyWhileTheSwitchIsOn)
{
    EXPECT_FALSE(kProgrammSchalter.exportVerfuegbar);
    EXPECT_FALSE(ShowMessdatenexportDlg(nullptr, doc_, prompts_, &settings_));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ProgrammSchalter an;
    an.exportVerfuegbar = true;
    QString gezeigt;
    // Has to be queued before the window opens: the call below blocks in the modal window's event
    // loop, where this timer fires and closes it. If no window appears, gezeigt stays empty and
    // the last check fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            gezeigt = w->objectName();
            static_cast<QDialog*>(w)->reject();
        }
    });
    // The switch is passed as a local copy, so the program-wide one stays off for other tests.
    EXPECT_TRUE(ShowMessdatenexportDlg(nullptr, doc_, prompts_, &settings_, an));
    EXPECT_EQ(gezeigt, QStringLiteral("168"));
}

}  // namespace
