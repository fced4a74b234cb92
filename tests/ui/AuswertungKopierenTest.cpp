// Ctrl+C in the shown evaluation dialog: the selected row, or every row, as tab-separated
// text with the exceedance CSV's columns on the clipboard; the dialog's controls unchanged.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include "DialogTestApp.h"
#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsCsv.h"
#include "evaluation/ui/AuswertungDlg.h"
#include "evaluation/ui/ExListCtrl.h"
#include "platform/MemorySettings.h"

namespace {

// Builds two sections, starting at 0 and 1000, with one exceedance in each, so the list gets a row
// and a sum row per section: 500, sum, 1500, sum.
void Fill(CNivoraDoc& doc)
{
    doc.bearbeitungsstand.Set("MANUVONBIS", "0;3000");
    doc.bearbeitungsstand.Set("ABSCHNITTE", "[0|375|40|10|1.5|2.0|1|||||][1000|350|30|10|0|2.0|1|||||]");
    UeberschreitungsVerwaltung& u = doc.ueberschreitungen;
    u.SetRunAscending(true);
    u.ReadParameters("", 0);
    u.Add(500, 52, 3, true, 48.0);
    u.Add(1500, 71, 4, false, -1.0);
    // {{CRLF}} comes out as a line break inside the cell, while \xBF and the 1 after it do not
    // reach the expected text. The literal is split because the hex escape would otherwise take
    // the e as a further digit.
    u.bemerkungen["500"] = "Schacht; links{{CRLF}}Stra\xDF" "e\xBF" "1";
}

// Splits at CRLF only, so the bare \n inside a quoted remark stays within its row. Empty text
// gives an empty vector.
std::vector<std::string> Lines(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) lines.push_back(l.toStdString());
    return lines;
}

std::string Header()
{
    std::string h;
    for (const std::string& c : CAuswertungsCsv::ExceedanceColumns()) h += (h.empty() ? "" : "\t") + c;
    return h;
}

}  // namespace

TEST(AuswertungKopieren, CtrlCCopiesTheSelectedRowOrAllRows)
{
    dlgtest::App();
    CNivoraDoc doc;
    Fill(doc);
    platform::MemorySettings settings;
    CAuswertungDlg d(doc, &settings);
    const int kinder = static_cast<int>(d.findChildren<QWidget*>().size());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    CExListCtrl* liste = d.Liste();
    liste->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(liste->topLevelItemCount(), 4);   // 500, sum, 1500, sum

    // Were Ctrl+C to do nothing, this single line would stay and fail the count of five below.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(liste, Qt::Key_C, Qt::ControlModifier);
    const std::vector<std::string> alle = Lines(QGuiApplication::clipboard()->text());
    ASSERT_EQ(alle.size(), 5u) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(alle[0], Header());
    // 500 becomes 0,0500 (divided by 10000), 52 becomes 5,2 and 3 squared gives 9. The 101,25 in
    // the sum row agrees with 9 * 1.5 * 2.0 * 3.75, taken from the first section's fields.
    EXPECT_EQ(alle[1], "1\t0,0500\t5,2\t3\t9\tja\t48,0\t\"Schacht; links\nStra\xC3\x9F" "e\"\t1\t\t\t");
    EXPECT_EQ(alle[2], "\t\t\t\t\t\t\t\t1\t9\t101,25\tEUR");
    EXPECT_EQ(alle[3], "2\t0,1500\t7,1\t4\t16\tnein\t\t\t2\t\t\t");
    EXPECT_EQ(alle[4], "\t\t\t\t\t\t\t\t2\t0\t\t") << "no deduction with k 0";

    // One row selected with the mouse: only that row under the header.
    const QRect zeile = liste->visualItemRect(liste->topLevelItem(2));
    // visualItemRect answers in viewport coordinates, hence the click on the viewport and not on
    // the list itself.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zeile.center());
    ASSERT_EQ(liste->selectedItems().size(), 1);
    QTest::keyClick(liste, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Lines(QGuiApplication::clipboard()->text()),
              (std::vector<std::string>{Header(), "2\t0,1500\t7,1\t4\t16\tnein\t\t\t2\t\t\t"}));

    // With the focus on the button the shortcut works the same.
    auto* schliessen = d.findChild<QPushButton*>("1");
    ASSERT_TRUE(schliessen);
    schliessen->setFocus();
    // Emptied so that the two lines expected below can only come from this key press. The row
    // chosen with the mouse is still selected.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(schliessen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Lines(QGuiApplication::clipboard()->text()).size(), 2u);
    EXPECT_TRUE(d.isVisible()) << "Ctrl+C does not close the dialog";
    EXPECT_EQ(static_cast<int>(d.findChildren<QWidget*>().size()), kinder) << "no control added";
}
