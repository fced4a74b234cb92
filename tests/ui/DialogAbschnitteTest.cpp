// The section list, the section dialog and the excluded-range dialog as windows: they show
// the model's texts with their inputs disabled, and only the list's OK reaches the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DialogTestApp.h"
#include "document/NivoraDoc.h"
#include "evaluation/ui/BereichOhneErkennungDlg.h"
#include "evaluation/ui/BreiteAendernDlg.h"
#include "evaluation/ui/BreitenaendernDlg.h"
#include "evaluation/ui/PersListCtrl.h"
#include "base/Util.h"
#include "platform/MemorySettings.h"

namespace {

using dlgtest::Cp;
using dlgtest::Text;

// Three sections starting at 0, 1000 and 2000, shown as metres after division by ten (1000 gives
// 100.0). The seventh field, 0 in the second section, takes that section out of the evaluation,
// and its name is empty. The comma in "2,0" is deliberate test data: it must be shown and written
// back as it stands.
const char* const kAbschnitte =
    "[0|375|40|10|1.5|2,0|1|AC 11 D S|80.0|5.0|6.3]"
    "[1000|350|45|10|0.8|3|0||71.2|4.0|5.6]"
    "[2000|300|40|10|1|1|1||60.0|2.0|3.3]";

class DialogAbschnitteFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlgtest::App();
        doc.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
        doc.bearbeitungsstand.Set("ABSCHNITTE", kAbschnitte);
        // Stands in for a section without a surface name of its own: the second section's dialog
        // shows AC 8 D S, the first keeps its AC 11 D S.
        doc.bearbeitungsstand.fahrbahnIndex = CBearbeitungsstand::RoadSurfaceIndex("AC 8 D S");
        doc.messfahrt.vonStation = 0;
        doc.messfahrt.bisStation = 3000;
        for (int i = 0; i <= 30; ++i) {
            MESSUNG m;
            m.station = i * 100;
            // Ten points of 40, ten of 90 and eleven of 60, changing exactly where the sections
            // do: 400 + 900 + 660 = 1960. Only the section left out of the evaluation has 90, so
            // leaving it out or counting it changes the mean.
            m.geschw = i < 10 ? 40.0 : i < 20 ? 90.0 : 60.0;
            doc.messfahrt.messungen.push_back(m);
        }
        // Comes after the last point, so that the selection covers all 31 of them.
        doc.messfahrt.auswahl.View(doc.messfahrt.messungen);
    }
    CNivoraDoc doc;
    // Shared by the dialogs of one test, which is how stored widths get from one to the next. Each
    // test has its own fixture and starts with empty settings.
    platform::MemorySettings settings;
};

TEST_F(DialogAbschnitteFenster, ListShowsTheSections)
{
    CBreitenaendernDlg d(doc, &settings);
    EXPECT_EQ(Cp(d.windowTitle()), "Streckenabschnitte bearbeiten");
    CPersListCtrl* l = d.Liste();
    ASSERT_EQ(l->topLevelItemCount(), 3);
    ASSERT_EQ(l->columnCount(), CAbschnittsListeModell::kSpaltenAnzahl);
    for (int c = 0; c < l->columnCount(); ++c) {
        EXPECT_EQ(Cp(l->headerItem()->text(c)), CAbschnittsListeModell::kSpalten[c].titel);
        // The built-in width, wider where the title would be cut.
        const int titel = CBreitenaendernDlg::KopfBreite(*l->header(), l->headerItem()->text(c));
        // Depends on the font in use, so the expected width is worked out here with the dialog's
        // own function and not written down as a number.
        EXPECT_EQ(l->header()->sectionSize(c), std::max(CAbschnittsListeModell::kSpalten[c].breite, titel));
        EXPECT_GE(l->header()->sectionSize(c), l->fontMetrics().horizontalAdvance(l->headerItem()->text(c)));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Cp(l->topLevelItem(r)->text(c)), d.Modell().CellText(r, c));
    }
    EXPECT_EQ(Cp(l->topLevelItem(1)->text(2)), "nein");
    EXPECT_EQ(Cp(l->topLevelItem(1)->text(3)), "");
    EXPECT_EQ(Cp(l->topLevelItem(0)->text(6)), "2,0");
    // Tested with & because an alignment value may carry vertical bits beside the horizontal ones.
    EXPECT_TRUE(l->topLevelItem(0)->textAlignment(0) & Qt::AlignRight);
    EXPECT_TRUE(l->topLevelItem(0)->textAlignment(2) & Qt::AlignHCenter);
    EXPECT_TRUE(l->topLevelItem(0)->textAlignment(7) & Qt::AlignLeft);
    // Buttons are found by their numeric ids: 1074 opens the section dialog, 1075 is "Löschen" and
    // 1 is OK.
    EXPECT_FALSE(d.Button(1072)->isEnabled());
    EXPECT_TRUE(d.Button(1074)->isEnabled());
    EXPECT_TRUE(d.Button(1075)->isEnabled());
    EXPECT_TRUE(d.Button(1)->isDefault());
    EXPECT_EQ(Cp(d.Button(1075)->text()), "L\xF6schen");
    l->SelectRow(2);
    dlgtest::Picture(&d, "abschnitte");
}

TEST_F(DialogAbschnitteFenster, ColumnWidthsKeptUnderTheirEntry)
{
    {
        CBreitenaendernDlg d(doc, &settings);
        // A different width for each column shows up any mix-up in the stored order. Column 7 then
        // gets 140 in place of its 57.
        for (int c = 0; c < d.Liste()->columnCount(); ++c) d.Liste()->header()->resizeSection(c, 50 + c);
        d.Liste()->header()->resizeSection(7, 140);
    }
    // Read after the block, because the widths are expected in the settings once the dialog is
    // gone.
    EXPECT_EQ(settings.GetText("Spaltenbreiten", "BreitenaendernDlg", ""), "50;51;52;53;54;55;56;140;58;59;");
    CBreitenaendernDlg wieder(doc, &settings);
    EXPECT_EQ(wieder.Liste()->header()->sectionSize(1), 51);   // stored widths are kept, even narrow ones
    EXPECT_EQ(wieder.Liste()->header()->sectionSize(7), 140);
}

TEST_F(DialogAbschnitteFenster, EditOpensTheSelectedSectionOnly)
{
    doc.klickStationen.Push("1234");
    CBreitenaendernDlg d(doc, &settings);
    std::vector<std::string> geoeffnet;
    // The signal comes before the section dialog waits for input, so this is the place to arm the
    // button press that closes it again. The position field is noted first, and "?" would reveal a
    // dialog of another type.
    QObject::connect(&d, &CBreitenaendernDlg::abschnittsDialogOeffnet, [&](QDialog* dlg) {
        auto* s = qobject_cast<CBreiteAendernDlg*>(dlg);
        geoeffnet.push_back(s ? Text(s->Control(1073)) : "?");
        dlgtest::PressOnNextModal(2);
    });
    d.Button(1074)->click();   // nothing selected
    EXPECT_TRUE(geoeffnet.empty());
    d.Liste()->SelectRow(1);
    d.Button(1074)->click();
    // A double click must do the same as the button, hence two equal entries below.
    emit d.Liste()->itemDoubleClicked(d.Liste()->topLevelItem(1), 0);
    EXPECT_EQ(geoeffnet, (std::vector<std::string>{"100.0", "100.0"}));
    EXPECT_EQ(d.Modell().ResultText(), kAbschnitte);   // the list is unchanged
}

TEST_F(DialogAbschnitteFenster, OkHandsTheTextToTheDocument)
{
    const std::string vorher = doc.bearbeitungsstand.Statges();
    // Armed before the call, which returns only when the dialog has been closed. Cancel gives
    // false and leaves the statistics as they were.
    dlgtest::PressOnNextModal(2);
    EXPECT_FALSE(ShowAbschnittsListeDlg(nullptr, doc, &settings));
    EXPECT_EQ(doc.bearbeitungsstand.Statges(), vorher);

    dlgtest::PressOnNextModal(1);
    EXPECT_TRUE(ShowAbschnittsListeDlg(nullptr, doc, &settings));
    EXPECT_EQ(doc.bearbeitungsstand.Abschnitte(), kAbschnitte);
    // The section 100 m to 200 m is not evaluated: the route keeps 40 and 60 km/h points.
    CNivoraDoc erwartet;
    // Applies the same text to a second document without any dialog. Equal statistics show that OK
    // does just that, and the comparison with the earlier value shows that it had an effect.
    erwartet.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
    erwartet.messfahrt.auswahl = doc.messfahrt.auswahl;
    erwartet.ApplySectionList(kAbschnitte);
    EXPECT_EQ(doc.bearbeitungsstand.Statges(), erwartet.bearbeitungsstand.Statges());
    EXPECT_NE(doc.bearbeitungsstand.Statges(), vorher);
}

TEST_F(DialogAbschnitteFenster, EmptyListOkStoresTheEmptyText)
{
    // With no sections there is nothing to leave out, so the mean runs over the whole route.
    doc.bearbeitungsstand.Set("ABSCHNITTE", "");
    {
        CBreitenaendernDlg d(doc, &settings);
        EXPECT_EQ(d.Liste()->topLevelItemCount(), 0);
    }
    dlgtest::PressOnNextModal(1);
    EXPECT_TRUE(ShowAbschnittsListeDlg(nullptr, doc, &settings));
    EXPECT_EQ(doc.bearbeitungsstand.Abschnitte(), "");
    EXPECT_EQ(FieldByChar(doc.bearbeitungsstand.Statges(), '|', 0), "63.2");   // every point counts: 1960 / 31
}

TEST_F(DialogAbschnitteFenster, SectionDialogShowsWithInputsDisabled)
{
    // The newest picked station, 1234, labels button 1128 as 123.4. There is no second one, so
    // button 1129 stays disabled.
    doc.klickStationen.Push("1234");
    const CAbschnittsListeModell liste = CAbschnittsListeModell::FromDoc(doc);
    const CAbschnittsDialogModell m = *liste.SectionDialog(1, doc.bearbeitungsstand.RoadSurfaceName(),
                                                           doc.klickStationen.At(0), doc.klickStationen.At(1));
    CBreiteAendernDlg d(m);
    EXPECT_EQ(Cp(d.windowTitle()), "Streckenabschnitt bearbeiten");
    EXPECT_EQ(Text(d.Control(1073)), "100.0");
    EXPECT_EQ(Text(d.Control(1074)), "350");
    EXPECT_EQ(Text(d.Control(1124)), "4.5");   // as stored, though not evaluated
    EXPECT_EQ(Text(d.Control(1126)), "0.8");
    EXPECT_EQ(Text(d.Control(1127)), "3");
    EXPECT_EQ(Text(d.Control(1130)), "AC 8 D S");
    EXPECT_EQ(Text(d.Control(1136)), "71.2");
    EXPECT_EQ(Text(d.Control(1139)), "5.6");
    EXPECT_EQ(Text(d.Control(1134)), "Einheitspreis [WE/m\xB2]:");
    auto* combo = qobject_cast<QComboBox*>(d.Control(1172));
    ASSERT_EQ(combo->count(), 61);
    EXPECT_EQ(Cp(combo->itemText(0)), "Standard");
    EXPECT_EQ(Cp(combo->currentText()), "AC 8 D S");
    EXPECT_FALSE(qobject_cast<QCheckBox*>(d.Control(1065))->isChecked());
    // Id 1 is OK, so the dialog cannot be confirmed. Of the ids enabled below, 2 is Cancel and
    // 1136 is a read-only field whose text can still be selected.
    for (int id : {1, 1131, 1132, 1133, 1134, 1135, 1073, 1074, 1124, 1126, 1127, 1130, 1172, 1065})
        EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    for (int id : {2, 1136, 1139}) EXPECT_TRUE(d.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(qobject_cast<QLineEdit*>(d.Control(1136))->isReadOnly());
    EXPECT_EQ(d.Control(1156)->palette().color(QPalette::WindowText), QColor(0, 0, 191));
    EXPECT_EQ(Text(d.Control(1156)), CAbschnittsDialogModell::kHinweis);

    // The picked station goes into the position; the button without one is disabled.
    EXPECT_EQ(Text(d.Control(1128)), "<   123.4");
    EXPECT_FALSE(d.Control(1129)->isEnabled());
    // Writes the station into the position field although that field is disabled for typing: 100.0
    // becomes 123.4.
    qobject_cast<QPushButton*>(d.Control(1128))->click();
    EXPECT_EQ(Text(d.Control(1073)), "123.4");
    dlgtest::Picture(&d, "abschnitt");

    // OK cannot confirm it; only "Abbrechen" closes.
    d.accept();
    // accept was called directly, because the disabled OK button could not be clicked; the dialog
    // has to refuse that way too.
    EXPECT_TRUE(d.isVisible());
    qobject_cast<QPushButton*>(d.Control(2))->click();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DialogAbschnitteFenster, FirstSectionHasNoPickButtons)
{
    const CAbschnittsListeModell liste = CAbschnittsListeModell::FromDoc(doc);
    CBreiteAendernDlg d(*liste.SectionDialog(0, "", "", ""));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(d.Control(1073))->isReadOnly());
    // isHidden and not isVisible: this dialog is never shown, so isVisible would be false for
    // every control.
    EXPECT_TRUE(d.Control(1128)->isHidden());
    EXPECT_TRUE(d.Control(1129)->isHidden());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(d.Control(1065))->isChecked());
    EXPECT_EQ(Cp(qobject_cast<QComboBox*>(d.Control(1172))->currentText()), "AC 11 D S");
}

TEST_F(DialogAbschnitteFenster, ExcludedRangeDialog)
{
    // Stored from high to low, while the second range runs from low to high. Station 260 lies in
    // both, 200 to 400 and 250 to 300, and the first in the list is the one shown.
    doc.bereicheOhneErkennung.push_back({400, 200, 0, "Baustelle{{CRLF}}2. Zeile"});
    doc.bereicheOhneErkennung.push_back({250, 300, 0, "zweiter"});
    std::vector<std::string> gezeigt;
    // Notes start, end and remark of each dialog that opens. The final comparison finds just two
    // entries, which proves that station 100 and index 5 opened none.
    auto merken = [&](QWidget* w) {
        gezeigt.push_back(Text(w->findChild<QWidget*>("1033")) + "|" + Text(w->findChild<QWidget*>("1032")) + "|" +
                          Cp(w->findChild<QPlainTextEdit*>("1000")->toPlainText()));
        dlgtest::Picture(w, "bereich");
    };
    dlgtest::OnNextModal(merken, 1);
    EXPECT_TRUE(ShowBereichOhneErkennungDlgAt(nullptr, doc, 260));   // in both: the first
    EXPECT_FALSE(ShowBereichOhneErkennungDlgAt(nullptr, doc, 100));  // in none: nothing opens
    dlgtest::OnNextModal(merken, 2);
    ShowBereichOhneErkennungDlg(nullptr, doc, 1);
    ShowBereichOhneErkennungDlg(nullptr, doc, 5);                     // no such range
    EXPECT_EQ(gezeigt, (std::vector<std::string>{"20.0|40.0|Baustelle\n2. Zeile", "25.0|30.0|zweiter"}));

    // With false the range is shown from high to low, 40.0 first, whereas the dialog opened from
    // the document above showed 20.0 first.
    CBereichOhneErkennungDlg d(CBereichOhneErkennungModell(doc.bereicheOhneErkennung[0], false));
    // The literal is split because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(Cp(d.windowTitle()), "Bereich ohne \xDC" "berschreitungsauswertung");
    EXPECT_EQ(Text(d.Control(1033)), "40.0");
    for (int id : {1033, 1032, 1000}) EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(d.Control(1138)->isHidden());
    EXPECT_TRUE(d.Control(1)->isEnabled());
    EXPECT_TRUE(d.Control(2)->isEnabled());
}

}  // namespace
