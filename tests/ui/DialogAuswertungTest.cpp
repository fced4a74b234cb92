// The evaluation dialog as a window: its list draws the model's rows (sum rows black, rows
// that do not count grey and struck through, the selection blue) and keeps its columns.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QHeaderView>
#include <QTest>
#include <QKeyEvent>
#include <QPushButton>

#include "DialogTestApp.h"
#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsCsv.h"
#include "evaluation/ui/AuswertungDlg.h"
#include "evaluation/ui/ExListCtrl.h"
#include "platform/MemorySettings.h"

namespace {

using M = CAuswertungsDialogModell;

// Two sections, the second without deduction; one exceedance not considered, one range.
void Fill(CNivoraDoc& doc)
{
    doc.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
    // The groups begin at 0 and 1000, so 500 and 700 fall into the first section and 1500 into the
    // second. The 0 in place of 1.5 leaves the second without an amount.
    doc.bearbeitungsstand.Set("ABSCHNITTE", "[0|375|40|10|1.5|2.0|1|||||][1000|350|30|10|0|2.0|1|||||]");
    UeberschreitungsVerwaltung& u = doc.ueberschreitungen;
    u.SetRunAscending(true);
    u.ReadParameters("", 0);
    // In the copied rows 500 appears as 0,0500 and 52 as 5,2, the 3 is squared to 9, and the flag
    // decides whether that 9 enters the section's sum.
    u.Add(500, 52, 3, true, 48.0);
    u.Add(700, 45, 2, false, 51.5);
    u.Add(1500, 71, 4, true, -1.0);
    // The literal is split because the hex escape would otherwise take the 1 as another digit. The
    // list shows {{CRLF}} as a space, the copy as a line feed, and both drop the tail from \xBF
    // on.
    u.bemerkungen["500"] = "Schacht{{CRLF}}links\xBF" "1";
    doc.bereicheOhneErkennung.push_back({600, 650, 0, "Br\xFC" "cke"});
}

// gtest builds a new fixture for each test, so changes to doc and settings do not reach the next
// one. Within a test, a second dialog given the same settings reads what the first one left.
class DialogAuswertungFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlgtest::App();
        Fill(doc);
    }
    CNivoraDoc doc;
    platform::MemorySettings settings;
};

// Masks the alpha byte away, so the result compares directly with 0xRRGGBB constants.
QRgb At(const QImage& bild, int x, int y) { return bild.pixel(x, y) & 0xFFFFFF; }

TEST_F(DialogAuswertungFenster, ListOfTheModel)
{
    CAuswertungDlg d(doc, &settings);
    EXPECT_EQ(dlgtest::Cp(d.windowTitle()), M::kTitel);
    CExListCtrl* l = d.Liste();
    ASSERT_EQ(l->columnCount(), M::kSpaltenAnzahl);
    for (int c = 0; c < M::kSpaltenAnzahl; ++c) {
        EXPECT_EQ(dlgtest::Cp(l->headerItem()->text(c)), M::kSpalten[c].titel);
        EXPECT_EQ(l->header()->sectionSize(c), M::kSpalten[c].breite);
    }
    // 500, range, 700, sum, 1500, sum.
    ASSERT_EQ(l->topLevelItemCount(), 6);
    EXPECT_EQ(d.Modell().Count(), 6);
    EXPECT_TRUE(d.Modell().IstSumme(3));
    EXPECT_EQ(d.Modell().CellText(0, M::Bemerkung), "Schacht links");
    auto* schliessen = d.findChild<QPushButton*>("1");
    ASSERT_NE(schliessen, nullptr);
    EXPECT_EQ(dlgtest::Cp(schliessen->text()), "Schlie\xDF" "en");
    EXPECT_TRUE(schliessen->isDefault());
    std::vector<std::string> hinweise;
    for (QLabel* h : d.findChildren<QLabel*>()) hinweise.push_back(dlgtest::Cp(h->text()));
    EXPECT_EQ(hinweise, (std::vector<std::string>{M::kHinweis1, M::kHinweis2}));
}

TEST_F(DialogAuswertungFenster, RowsAsDrawn)
{
    CAuswertungDlg d(doc, &settings);
    CExListCtrl* l = d.Liste();
    d.show();
    // Has to come before the grab. Row 4 is the exceedance at 1500, which counts and would be
    // white if it were not selected.
    l->SelectRow(4);
    dlgtest::Picture(&d, "auswertung");
    // Grabbing the viewport and not the dialog gives the image the same origin as visualItemRect,
    // so row rectangles serve as pixel coordinates.
    const QImage bild = l->viewport()->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    const int rechts = l->viewport()->width() - 4;   // right of every text
    auto mitte = [&](int row) {
        const QRect r = l->visualItemRect(l->topLevelItem(row));
        return r.top() + r.height() / 2;
    };
    // One pixel below the row's top edge, clear of the strike line, so that the background is
    // sampled.
    auto oben = [&](int row) { return l->visualItemRect(l->topLevelItem(row)).top() + 1; };
    // A considered row: white, no line.
    EXPECT_EQ(At(bild, rechts, mitte(0)), 0xFFFFFFu);
    // The range and the exceedance not considered: grey line through the middle.
    EXPECT_EQ(At(bild, rechts, mitte(1)), CExListCtrl::kNichtBeruecksichtigt);
    // White here and grey at the middle tell a line from a row filled with grey.
    EXPECT_EQ(At(bild, rechts, oben(1)), 0xFFFFFFu);
    EXPECT_EQ(At(bild, rechts, mitte(2)), CExListCtrl::kNichtBeruecksichtigt);
    // Sum rows black across the row.
    EXPECT_EQ(At(bild, rechts, mitte(3)), 0x000000u);
    EXPECT_EQ(At(bild, 1, oben(3)), 0x000000u);
    EXPECT_EQ(At(bild, rechts, mitte(5)), 0x000000u);
    // The selected row blue.
    EXPECT_EQ(At(bild, rechts, mitte(4)), CExListCtrl::kAuswahl);

    // Somewhere in the sum row white text is drawn, in the not considered row grey text.
    int weiss = 0;
    // The row is black, so white pixels in it come from the text. Asking for more than 20 keeps a
    // few stray ones from passing.
    const QRect summe = l->visualItemRect(l->topLevelItem(3));
    for (int x = 0; x < bild.width(); ++x)
        for (int y = summe.top(); y <= summe.bottom(); ++y) weiss += At(bild, x, y) == 0xFFFFFFu;
    EXPECT_GT(weiss, 20);
}

TEST_F(DialogAuswertungFenster, WidenedColumnKeepsItsWidth)
{
    {
        // The enclosing block ends the dialog's life before the settings are read. No button is
        // pressed and the window is not even shown, yet the layout has to be stored.
        CAuswertungDlg d(doc, &settings);
        d.Liste()->header()->resizeSection(1, 35);     // "Seite" made visible
        d.Liste()->header()->resizeSection(8, 333);
        d.Liste()->header()->moveSection(8, 0);        // "Bemerkung" first
    }
    // Widths are written by logical column, so 333 stays last although its column was moved to the
    // front. The order lists logical indexes from left to right and therefore begins with 8.
    EXPECT_EQ(settings.GetText("Spaltenbreiten", "AuswertungDlg", ""), "40;35;100;40;90;50;50;100;333;");
    EXPECT_EQ(settings.GetText("Spaltenbreiten", "AuswertungDlgiOrder", ""), "8;0;1;2;3;4;5;6;7;");
    EXPECT_FALSE(settings.Has("Spaltenbreiten", "AuswertungDlgiSortInfo"));

    CAuswertungDlg wieder(doc, &settings);
    QHeaderView* h = wieder.Liste()->header();
    EXPECT_EQ(h->sectionSize(1), 35);
    EXPECT_EQ(h->sectionSize(8), 333);
    EXPECT_EQ(h->logicalIndex(0), 8);
    EXPECT_EQ(h->logicalIndex(1), 0);
}

// Widths and order are judged separately: widths are taken column by column as far as they go, an
// order is taken whole or not at all.
TEST_F(DialogAuswertungFenster, StoredProfilesAppliedAsFarAsTheyGo)
{
    struct Fall {
        const char* breiten;
        const char* reihenfolge;
        std::vector<int> erwarteteBreiten;
        std::vector<int> erwarteteReihenfolge;
    };
    const std::vector<int> standard = {40, 0, 100, 40, 90, 50, 50, 100, 270};
    const std::vector<int> gerade = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // With 60;10; the first two widths are replaced and the other seven keep their defaults. In
    // 60;;70; the empty field leaves its column at 0 and the 70 behind it is not used, so the
    // third column stays at 100. The last order has nine entries but names 0 twice and omits 1, so
    // the default order stands.
    const Fall faelle[] = {
        {"60;10;", "", {60, 10, 100, 40, 90, 50, 50, 100, 270}, gerade},
        {"60;;70;", "1;0;", {60, 0, 100, 40, 90, 50, 50, 100, 270}, gerade},   // an order of two columns is no order
        {"", "1;0;2;3;4;5;6;7;8;", standard, {1, 0, 2, 3, 4, 5, 6, 7, 8}},
        {"", "0;0;2;3;4;5;6;7;8;", standard, gerade},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.breiten) + " / " + f.reihenfolge);
        platform::MemorySettings s;
        s.SetText("Spaltenbreiten", "AuswertungDlg", f.breiten);
        s.SetText("Spaltenbreiten", "AuswertungDlgiOrder", f.reihenfolge);
        s.SetInt("Spaltenbreiten", "AuswertungDlgiSortInfo", 2);
        CAuswertungDlg d(doc, &s);
        const SpaltenProfil p = d.Liste()->CurrentProfile();
        EXPECT_EQ(p.breiten, f.erwarteteBreiten);
        EXPECT_EQ(p.reihenfolge, f.erwarteteReihenfolge);
        EXPECT_EQ(p.sortInfo, 2);
    }
}

TEST_F(DialogAuswertungFenster, EmptyDocumentAndClosingKeys)
{
    CNivoraDoc leer;
    // Must be set up first, since ShowAuswertungDlg returns only after the dialog has closed.
    dlgtest::PressOnNextModal(1);
    ShowAuswertungDlg(nullptr, leer, &settings);
    EXPECT_TRUE(settings.Has("Spaltenbreiten", "AuswertungDlg"));

    CAuswertungDlg d(leer, &settings);
    EXPECT_EQ(d.Liste()->topLevelItemCount(), 0);
    d.show();
    // Enter reaches the default button through the list.
    d.Liste()->setFocus();
    bool zu = false;
    QObject::connect(&d, &QDialog::finished, [&] { zu = true; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so zu can be checked right after it.
    QApplication::sendEvent(d.Liste(), &enter);
    EXPECT_TRUE(zu);
}

}  // namespace

namespace {

// Splits at CR LF, so the lone line feed inside a quoted remark stays within its line. A sum row
// consists of tabs at least and is not skipped as empty.
std::vector<std::string> ClipboardLines()
{
    std::vector<std::string> lines;
    for (const QString& l : QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines.push_back(l.toStdString());
    return lines;
}

std::string CsvHeader()
{
    std::string h;
    for (const std::string& c : CAuswertungsCsv::ExceedanceColumns()) h += (h.empty() ? "" : "\t") + c;
    return h;
}

}  // namespace

TEST_F(DialogAuswertungFenster, CtrlCCopiesTheSelectedRowOrAllRowsWithTheCsvColumns)
{
    CAuswertungDlg d(doc, &settings);
    const size_t kinder = d.findChildren<QWidget*>().size();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    CExListCtrl* liste = d.Liste();
    liste->setFocus();
    ASSERT_EQ(liste->topLevelItemCount(), 6);   // 500, range, 700, sum, 1500, sum

    // If the key copied nothing, this text would turn up in the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(liste, Qt::Key_C, Qt::ControlModifier);
    // The exceedance at 700: 45 becomes 4,5, the 2 squared gives 4, and nein is the false flag.
    // The empty cells are the remark and the sum columns.
    const std::string zeile700 = "2\t0,0700\t4,5\t2\t4\tnein\t51,5\t\t1\t\t\t";
    // The first sum is 9, from the row at 500 alone, because the 4 of the row at 700 does not
    // count; the second is 16. The range and the row at 700 both carry number 2, so a range does
    // not use up a number.
    EXPECT_EQ(ClipboardLines(),
              (std::vector<std::string>{CsvHeader(), "1\t0,0500\t5,2\t3\t9\tja\t48,0\t\"Schacht\nlinks\"\t1\t\t\t",
                                        "2\t0,0600 - 0,0650\t\t--\t--\t\t--\tBr\xC3\xBC" "cke\t1\t\t\t", zeile700,
                                        "\t\t\t\t\t\t\t\t1\t9\t101,25\tEUR",
                                        "3\t0,1500\t7,1\t4\t16\tja\t\t\t2\t\t\t",
                                        "\t\t\t\t\t\t\t\t2\t16\t\t"}))
        << "all rows when none is selected; no deduction with k 0";

    // One row selected with the mouse: that row under the header.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->topLevelItem(2)).center());
    ASSERT_EQ(liste->selectedItems().size(), 1);
    QTest::keyClick(liste, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardLines(), (std::vector<std::string>{CsvHeader(), zeile700}));

    // The focus on the button: the same.
    auto* schliessen = d.findChild<QPushButton*>("1");
    ASSERT_TRUE(schliessen);
    schliessen->setFocus();
    // Emptied because the expected text equals the previous copy, which would otherwise hide a key
    // press that did nothing.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(schliessen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardLines(), (std::vector<std::string>{CsvHeader(), zeile700}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.findChildren<QWidget*>().size(), kinder) << "no control added";
}
