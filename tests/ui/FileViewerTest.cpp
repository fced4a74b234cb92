// The file viewer: the lines of the active measurement with UTF-8 umlauts folded, its
// look, where it first appears, and how it follows the main window.

#include <QGuiApplication>
#include <QListView>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>

#include "UiFixture.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/DateiDlg.h"
#include "document/ui/MainFrame.h"
#include "base/Util.h"
#include "base/Text.h"
#include "resources/Befehle.h"
#include "view/ui/NivoraView.h"

using namespace befehl;

namespace {

// Opens example files through the main frame and compares the viewer's rows, title, look and
// position with what the active document and the frame call for. SetUp starts the program before
// each test, and Viewer() asks the frame for the window afresh on each call. Tests that need a
// document's rows call Zeigen() first, because rows are expected to be filled only while the
// window is shown. After a change that works through the event loop, such as activating or closing
// a subwindow, ProcessEvents() has to run before the result is checked.
class FileViewer : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
    }
    CNMDateiDlg& Viewer() { return Frame().DateiViewer(); }
    // Every row shown, each with a line end, as the file's text reads.
    QString Inhalt()
    {
        // The line end is added after the last row too, so the single placeholder row reads "keine
        // Datei geladen\n".
        QString text;
        for (int i = 0; i < Viewer().ZeilenAnzahl(); ++i) text += Viewer().Zeile(i) + QLatin1Char('\n');
        return text;
    }
    void Zeigen()
    {
        // The command toggles, so it is sent only while the flag is off; sent to a visible viewer
        // it would hide it.
        if (!Frame().dateiViewerSichtbar) Frame().OnCommand(kDateiViewer);
        ProcessEvents();
    }
};

TEST_F(FileViewer, WithoutDocumentSaysSo)
{
    // The notice stands in both the title and the only row, although the window has not been shown
    // yet.
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("keine Datei geladen"));
    EXPECT_EQ(Inhalt(), QStringLiteral("keine Datei geladen\n"));
    EXPECT_FALSE(Viewer().isVisible());
}

TEST_F(FileViewer, ShowsTheFileTextWithUtf8UmlautsFolded)
{
    // This file carries "groß" in UTF-8; the viewer shows it as one letter.
    CChildFrame* frame = Open(Example("f1001-pm01bs01-nordheim.txt"));
    ASSERT_NE(frame, nullptr);
    Zeigen();
    // The reference is good only while a window keeps the document, so its last use must come
    // before closeAllSubWindows() below.
    CNivoraDoc& doc = frame->View()->Doc();
    // Folding works on the raw bytes and so has to come before the conversion from CP1252.
    const QString erwartet = QString::fromStdString(platform::FromCp1252(FoldUtf8Umlauts(doc.messfahrt.FileText())));
    EXPECT_EQ(Viewer().ZeilenAnzahl(), static_cast<int>(doc.messfahrt.zeilen.size()));
    EXPECT_EQ(Inhalt(), erwartet);
    // The list view shows the model's rows.
    EXPECT_EQ(Viewer().Liste()->model()->rowCount(), Viewer().ZeilenAnzahl());
    EXPECT_TRUE(Inhalt().contains(QString::fromUtf8("Schlagloch groß")));
    // In UTF-8 "ß" is the two bytes C3 9F. Read as CP1252 without folding they would show as "ÃŸ",
    // so an "Ã" in the text betrays a letter that was not folded.
    EXPECT_FALSE(Inhalt().contains(QString::fromUtf8("Ã")));
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("f1001-pm01bs01-nordheim.txt"));

    // Activating another document shows its file; closing all says there is none.
    CChildFrame* zweite = Open(Example("f3-birkenweg.txt"));
    ASSERT_NE(zweite, nullptr);
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("f3-birkenweg.txt"));
    Frame().MdiArea()->setActiveSubWindow(frame);
    ProcessEvents();
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("f1001-pm01bs01-nordheim.txt"));
    EXPECT_EQ(Viewer().Zeile(0), Viewer().Liste()->model()->index(0, 0).data().toString());
    EXPECT_EQ(Viewer().Zeile(0).toStdString(), platform::FromCp1252(FoldUtf8Umlauts(std::string(doc.messfahrt.zeilen[0]))));
    Frame().MdiArea()->closeAllSubWindows();
    ProcessEvents();
    EXPECT_EQ(Inhalt(), QStringLiteral("keine Datei geladen\n"));
}

TEST_F(FileViewer, HiddenItFillsNothingAndLetsAClosedDocumentGo)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(erste, nullptr);
    Zeigen();
    // The placeholder is one row, so more than one row shows that the file itself was filled in.
    ASSERT_GT(Viewer().ZeilenAnzahl(), 1);
    // A weak pointer watches the document without keeping it alive; a shared one held here would
    // keep expired() below from ever becoming true.
    std::weak_ptr<CNivoraDoc> ersteDoc = erste->Document();
    Frame().OnCommand(kDateiViewer);   // hidden
    ASSERT_FALSE(Viewer().isVisible());

    CChildFrame* zweite = Open(Example("f3-birkenweg.txt"));
    ASSERT_NE(zweite, nullptr);
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("f3-birkenweg.txt"));
    EXPECT_FALSE(Viewer().HatListe(&zweite->View()->Doc()));   // noted, not filled
    erste->close();
    ProcessEvents();
    // The viewer was filled from this document before it was hidden. If it still held on to it,
    // the document would outlive its window.
    EXPECT_TRUE(ersteDoc.expired());

    // Showing the viewer makes up for the filling put off above, with the document that is active
    // now.
    Zeigen();
    EXPECT_EQ(Viewer().ZeilenAnzahl(), static_cast<int>(zweite->View()->Doc().messfahrt.zeilen.size()));
}

TEST_F(FileViewer, IsAReadOnlyListOfUniformRowsInCourierNewNinePointOnGrey)
{
    const QListView* box = Viewer().Liste();
    EXPECT_EQ(box->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Uniform sizes let the list measure one row and use that height for the rest, which matters
    // for files with many lines.
    EXPECT_TRUE(box->uniformItemSizes());
    EXPECT_EQ(box->font().pointSize(), 9);
    EXPECT_FALSE(box->font().bold());
    // Liberation Mono has the same character widths as Courier New.
    EXPECT_EQ(box->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xBF, 0xBF, 0xBF));
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(FileViewer, ToggleShowsAtTheBottomRightFirstAndFollowsMinimising)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    EXPECT_FALSE(Frame().Aktion(kDateiViewer)->isChecked());
    Frame().OnCommand(kDateiViewer);
    ProcessEvents();
    EXPECT_TRUE(Frame().dateiViewerSichtbar);
    EXPECT_TRUE(Viewer().isVisible());
    EXPECT_TRUE(Frame().Aktion(kDateiViewer)->isChecked());
    const QRect bildschirm = Frame().screen()->availableGeometry();
    const QRect rahmen = Viewer().frameGeometry();
    // The edge is computed as x + width because QRect::right() is one less. On a screen 1920 wide
    // starting at 0, the viewer's frame ends at 1916.
    EXPECT_EQ(rahmen.x() + rahmen.width(), bildschirm.x() + bildschirm.width() - 4);
    EXPECT_EQ(rahmen.y() + rahmen.height(), bildschirm.y() + bildschirm.height() - 4);

    Frame().showMinimized();
    ProcessEvents();
    EXPECT_FALSE(Viewer().isVisible());
    // Restoring the frame brings the viewer back without a further command.
    Frame().showNormal();
    ProcessEvents();
    EXPECT_TRUE(Viewer().isVisible());

    // A moved window keeps its place when shown again.
    Viewer().move(10, 10);
    Frame().OnCommand(kDateiViewer);
    EXPECT_FALSE(Viewer().isVisible());
    EXPECT_FALSE(Frame().dateiViewerSichtbar);
    Frame().OnCommand(kDateiViewer);
    // The corner is only for the first showing; placing the window there again would lose the
    // user's position.
    EXPECT_EQ(Viewer().pos(), QPoint(10, 10));

    // Its close box clears the check mark.
    Viewer().close();
    ProcessEvents();
    EXPECT_FALSE(Frame().dateiViewerSichtbar);
    EXPECT_FALSE(Frame().Aktion(kDateiViewer)->isChecked());
}

TEST_F(FileViewer, KeepsItsTextWhilePrinting)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(erste, nullptr);
    Zeigen();
    const int zeilen = Viewer().ZeilenAnzahl();
    // The flag is set by hand, so the state of a running print is reached without a printer.
    Frame().druckAktiv = true;
    ASSERT_NE(Open(Example("f3-birkenweg.txt")), nullptr);
    // Opening a file normally moves the title to it. The title is checked besides the row count
    // because two files could have equally many lines.
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("f7-lindenallee.txt"));
    EXPECT_EQ(Viewer().ZeilenAnzahl(), zeilen);
    Frame().druckAktiv = false;
}

}  // namespace
