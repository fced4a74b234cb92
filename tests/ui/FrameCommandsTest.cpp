// Frame commands and status bar as a user meets them: closing a document with all its
// windows, the prompt pane wide enough for every prompt, the recent-file mnemonics.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "UiFixture.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "resources/Befehle.h"

using namespace befehl;

namespace {

// Sends commands to the main frame and reads the result from its child windows, its prompt pane
// and its menus. SetUp starts the program with the settings as they are; the test of the recent
// files writes its own settings and then starts again. Pointers to child windows must not be
// followed once a close command has removed them, so the closing test compares only the survivor
// and watches the document through a weak pointer.
class FrameCommands : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
    }
};

TEST_F(FrameCommands, CloseClosesTheActiveDocumentWithAllItsWindowsOnly)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(erste, nullptr);
    CChildFrame* zweiteAufErste = app_->NewWindow(*erste);
    CChildFrame* andere = Open(Example("f3-birkenweg.txt"));
    ASSERT_NE(zweiteAufErste, nullptr);
    ASSERT_NE(andere, nullptr);
    ProcessEvents();
    std::weak_ptr<CNivoraDoc> doc = erste->Document();

    // The second window is made active, not the one the file was opened in, to show that the
    // command goes by document: of three windows only the other file's remains.
    Frame().MdiArea()->setActiveSubWindow(zweiteAufErste);
    ProcessEvents();
    Frame().OnCommand(kSchliessen);
    ProcessEvents();
    ASSERT_EQ(Frame().Children().size(), 1);
    EXPECT_EQ(Frame().Children().front(), andere);
    EXPECT_TRUE(doc.expired());

    Frame().OnCommand(kSchliessen);
    ProcessEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
    // With the last document gone the frame is back at menu 128, the one without a document.
    EXPECT_EQ(Frame().MenueNummer(), 128);
}

TEST_F(FrameCommands, PromptPaneShowsTheLongestPromptWhole)
{
    QLabel* pane = Frame().PromptPane();
    int laengste = 0;
    for (const BefehlInfo& b : Befehle())
        if (QAction* a = Frame().Aktion(b.id)) laengste = std::max(laengste, pane->fontMetrics().horizontalAdvance(a->statusTip()));
    // Without any prompt the longest would be 0 and both comparisons below would hold for a pane
    // of any width.
    ASSERT_GT(laengste, 0);
    EXPECT_GE(pane->width(), laengste);
    // The text has only the contents rectangle, which leaves out the label's frame and margins, so
    // the outer width alone would not be enough.
    EXPECT_GE(pane->contentsRect().width(), laengste);
}

TEST_F(FrameCommands, TheTenthRecentFileHasAMnemonicOfItsOwn)
{
    {
        // The block ends the life of the settings object, which writes the entries to the file
        // before Start() below. Only the paths are stored; the files themselves are not created
        // here.
        QSettings s(SettingsFile(), QSettings::IniFormat);
        for (int i = 1; i <= 10; ++i) s.setValue(QStringLiteral("Letzte Dateien/Datei%1").arg(i), TempPath(QStringLiteral("m%1.txt").arg(i)));
    }
    Start();
    QMenu* datei = nullptr;
    for (QAction* a : Frame().menuBar()->actions())
        if (a->text() == QStringLiteral("&Datei")) datei = a->menu();
    ASSERT_NE(datei, nullptr);
    QStringList kuerzel;
    for (QAction* a : datei->actions()) {
        const int id = a->data().toInt();
        // Entries outside the range of recent-file ids are skipped, among them separators, whose
        // empty data reads as 0.
        if (id < kLetzteDatei || id >= kLetzteDatei + kLetzteDateiAnzahl) continue;
        const QString t = a->text();
        const int amp = static_cast<int>(t.indexOf(QLatin1Char('&')));
        ASSERT_GE(amp, 0) << t.toStdString();
        kuerzel << t.mid(amp + 1, 1);
    }
    ASSERT_EQ(kuerzel.size(), 10);
    // The tenth takes 0, since "&10" would give it the same key as the first.
    EXPECT_EQ(kuerzel, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
}

}  // namespace
