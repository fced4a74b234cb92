// The menus of the main frame: which entries each shows, which are enabled, which never
// appear, and the title of the main window.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "UiFixture.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "base/Text.h"
#include "resources/Befehle.h"
#include "base/Version.h"

using namespace befehl;

namespace {

// Opens example files and compares the main frame's menus, actions and titles with fixed
// expectations. The free functions read a menu bar: its titles, one menu by title, and the command
// ids in the order a user meets them. Expected texts with umlauts are written as CP1252 bytes and
// pass through U() before they are compared. The fixture starts the program without a document,
// which gives menu 128; tests that need menu 129 open a file first.
QString U(const char* cp1252)
{
    return QString::fromStdString(platform::FromCp1252(cp1252));
}

QStringList Titles(QMenuBar* bar)
{
    QStringList t;
    for (QAction* a : bar->actions()) t << a->text();
    return t;
}

// The title must be given with its ampersand, as in "&Datei"; without a match the result is null,
// which callers check before use.
QMenu* TopMenu(QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

// Every command id in a menu and its sub-menus, as the user would see it when opened.
void CollectIds(QMenu* menu, QList<int>& ids)
{
    // The signal is sent by hand, so whatever the program changes in a menu just before it opens
    // happens here too, without a popup on the screen.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        // A sub-menu adds the ids of its entries at its own place in the order, but none for
        // itself; separators are left out.
        if (a->menu()) CollectIds(a->menu(), ids);
        else if (!a->isSeparator()) ids << a->data().toInt();
    }
}

QList<int> AllIds(QMenuBar* bar)
{
    QList<int> ids;
    for (QAction* a : bar->actions())
        if (a->menu()) CollectIds(a->menu(), ids);
    return ids;
}

class Menus : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
    }
};

TEST_F(Menus, WithoutDocumentMenu128HasFileViewAndHelp)
{
    EXPECT_EQ(Frame().MenueNummer(), 128);
    EXPECT_EQ(Titles(Frame().menuBar()), (QStringList{"&Datei", "&Ansicht", "&?"}));
    const QList<int> ids = AllIds(Frame().menuBar());
    // The lists are compared in order, so a moved entry fails as well as a missing one. The
    // recent-file entry is there even with no file to offer, but disabled.
    EXPECT_EQ(ids, (QList<int>{kOeffnen, kDruckereinrichtung, kVorgabenNeueFahrten, kLetzteDatei, kBeenden,
                               kSymbolleiste, kStatusleiste, kInfo}));
    EXPECT_TRUE(Frame().Aktion(kOeffnen)->isEnabled());
    EXPECT_FALSE(Frame().Aktion(kVorgabenNeueFahrten)->isEnabled());
    EXPECT_FALSE(Frame().Aktion(kLetzteDatei)->isEnabled());   // no file opened yet
    // This command is in none of the menus listed above, yet its action exists and follows the
    // same enabling.
    EXPECT_FALSE(Frame().Aktion(kSeiteWeiter)->isEnabled());   // no view
    EXPECT_EQ(Frame().windowTitle(), U(shelltexte::kFensterText));
}

TEST_F(Menus, WithDocumentMenu129EnablesExactlyTheHandledCommands)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    EXPECT_EQ(Frame().MenueNummer(), 129);
    EXPECT_EQ(Titles(Frame().menuBar()),
              (QStringList{"&Datei", "&Ansicht", "&Messfahrt", "A&uswertung", "&Fenster", "&?"}));
    const QList<int> ids = AllIds(Frame().menuBar());

    // Each row names a command that has to be in a menu and whether it is enabled; a disabled one
    // must still be shown. Only commands with a row are checked, so a new menu entry needs one
    // here.
    struct Fall {
        int id;
        bool aktiv;
    } faelle[] = {
        {kOeffnen, true},           {kSchliessen, true},         {kDiagrammDrucken, true},
        {kSeitenansicht, true},     {kDruckereinrichtung, true}, {kVorgabenNeueFahrten, false},
        {kBearbeitungsstandZuruecksetzen, false}, {kLetzteDatei, true},  {kBeenden, true},
        {kSymbolleiste, true},      {kStatusleiste, true},       {kFensterlayoutZuruecksetzen, true},
        {kEinstellungenFahrt, false}, {kVergleichsfahrten, false}, {kMessungskommentare, false},
        {kMessungskopfdaten, false}, {kFreienTextEinfuegen, false}, {kFreieTexte, false},
        {kBereichstextEinfuegen, false}, {kBereichstexte, false}, {kUeberschriften, false},
        {kFahrbahnoberflaecheErste + 1, false}, {kMessstellen, false}, {kMassstab100, false},
        {kMassstab5000, false},     {kStreckenabschnitte, true}, {kAutomatischeErkennung, false},
        {kAuswertung, true},       {kKopfFusstexte, false},     {kSeitenansichtAuswertung, true},
        {kAuswertungDrucken, true}, {kFensterNeu, true},         {kUeberlappend, true},
        {kNebeneinander, true},     {kUebereinander, true},      {kSymboleAnordnen, true},
        {kInfo, true},
    };
    for (const Fall& f : faelle) {
        EXPECT_TRUE(ids.contains(f.id)) << f.id;
        // The frame's own answer and the state of the action are checked separately, since the
        // action shows only what was last carried over to it.
        EXPECT_EQ(Frame().IsEnabled(f.id), f.aktiv) << f.id;
        QAction* a = Frame().Aktion(f.id);
        ASSERT_NE(a, nullptr) << f.id;
        EXPECT_EQ(a->isEnabled(), f.aktiv) << f.id;
    }
    // The two entries whose switches are off never show.
    EXPECT_FALSE(ids.contains(kExportieren));
    EXPECT_FALSE(ids.contains(kKorrekturwert));

    // Tool-bar and key commands of the view.
    for (int id : {kSeiteZurueck, kSeiteWeiter, kZoom, kStreifenUmschalten, kRaster2m, kDateiViewer, kDrucken,
                   kSeiteZurueckTaste, kSeiteWeiterTaste, kEditorBearbeitungsstand})
        EXPECT_TRUE(Frame().Aktion(id)->isEnabled()) << id;
    // Having a document is not enough for this one; it stays disabled.
    EXPECT_FALSE(Frame().Aktion(kSymbol32830)->isEnabled());

    // Without the evaluation dialog its entry is disabled.
    app_->dialoge.auswertung = nullptr;
    // Actions are brought up to date by this call. The table above expects the same command
    // enabled, so the missing dialog alone makes the difference.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Aktion(kAuswertung)->isEnabled());
}

TEST_F(Menus, FileMenuNeverShowsTheExport)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    QMenu* datei = TopMenu(Frame().menuBar(), "&Datei");
    ASSERT_NE(datei, nullptr);
    datei->addAction(Frame().Aktion(kExportieren));   // even when put back
    // The signal has to come after the entry is added, because it is on opening that the menu is
    // expected to drop it.
    emit datei->aboutToShow();
    for (QAction* a : datei->actions()) EXPECT_NE(a->data().toInt(), kExportieren);
}

TEST_F(Menus, TextsAreThoseOfTheResources)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    // The texts are CP1252 bytes. A hex escape in C++ takes in every hex digit that follows, so
    // the literal is split where the next letter is one: "\xDF" "en" needs the break because e is
    // a hex digit, while "\xD6&" does not.
    struct Fall {
        int id;
        const char* text;
    } faelle[] = {
        {kOeffnen, "\xD6&ffnen...\tStrg+O"},
        {kSchliessen, "&Schlie\xDF" "en"},
        {kBearbeitungsstandZuruecksetzen, "Bearbeitungsstand  auf Ursprung zur\xFC" "cksetzen ..."},
        {kFensterlayoutZuruecksetzen, "&Fensterlayout zur\xFC" "cksetzen"},
        {kUeberlappend, "\xDC" "ber&lappend"},
        {kInfo, "Inf&o \xFC" "ber Nivora..."},
        {kMassstab1000, "1 : 1000"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Frame().Aktion(f.id)->text(), U(f.text)) << f.id;
    EXPECT_EQ(Frame().Aktion(kDateiViewer)->toolTip(), QStringLiteral("Datei-Viewer ein-/ausblenden"));
    // The status tip differs from the tool tip only by the full stop at its end.
    EXPECT_EQ(Frame().Aktion(kDateiViewer)->statusTip(), QStringLiteral("Datei-Viewer ein-/ausblenden."));
    EXPECT_EQ(Frame().Aktion(kSeitenansicht)->toolTip(), QStringLiteral("Seitenansicht"));
    EXPECT_EQ(Frame().Aktion(kSeitenansicht)->statusTip(), U("Seitenansicht f\xFCr Diagramm \xF6" "ffnen"));
    EXPECT_EQ(Frame().Aktion(kSeiteZurueckTaste)->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(Frame().Aktion(kEditorBearbeitungsstand)->shortcut(), QKeySequence(Qt::Key_ScrollLock));
    EXPECT_EQ(Frame().Aktion(kDrucken)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(Menus, RoadSurfaceSubMenuGroupsTheNames)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    QMenu* fahrt = TopMenu(Frame().menuBar(), "&Messfahrt");
    ASSERT_NE(fahrt, nullptr);
    QMenu* flaeche = nullptr;
    for (QAction* a : fahrt->actions())
        if (a->menu() && a->text() == U("Fahrbahnoberfl\xE4" "che")) flaeche = a->menu();
    ASSERT_NE(flaeche, nullptr);
    QStringList gruppen;
    int namen = 0;
    for (QAction* a : flaeche->actions()) {
        gruppen << a->text();
        // Every entry at this level has to be a group with a menu of its own, since the menu is
        // used unchecked. The count takes in all actions of a group, so a separator there would
        // add to the total of 61.
        namen += static_cast<int>(a->menu()->actions().size());
    }
    EXPECT_EQ(gruppen, (QStringList{"AC", "MA", "PA", "SMA", "Sonstige"}));
    EXPECT_EQ(namen, 61);
}

TEST_F(Menus, ClosingTheLastWindowBringsBackMenu128AndTheBareTitle)
{
    CChildFrame* frame = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(frame, nullptr);
    // Only the beginning is compared, which leaves room for more after the file name; without a
    // document the title is compared whole.
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " - f7-lindenallee.txt")));
    Frame().OnCommand(kSchliessen);
    ProcessEvents();
    EXPECT_EQ(Frame().Children().size(), 0);
    EXPECT_EQ(Frame().MenueNummer(), 128);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Nivora " NIVORA_VERSION_KURZ));
    // Now the recent-file list has the file.
    EXPECT_TRUE(Frame().Aktion(kLetzteDatei)->isEnabled());
}

TEST_F(Menus, TheSameFileOpenedAgainOnlyActivatesItsWindow)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    CChildFrame* zweite = Open(Example("f3-birkenweg.txt"));
    ASSERT_NE(erste, nullptr);
    ASSERT_NE(zweite, nullptr);
    // The second file must be the active one first, or the change back to the first window at the
    // end would prove nothing.
    EXPECT_EQ(Frame().ActiveChild(), zweite);
    // Opening the file again returns the very window it already has, and the number of windows
    // stays at two.
    EXPECT_EQ(Open(Example("f7-lindenallee.txt")), erste);
    EXPECT_EQ(Frame().Children().size(), 2);
    EXPECT_EQ(Frame().ActiveChild(), erste);
}

TEST_F(Menus, NewWindowSharesTheDocument)
{
    CChildFrame* erste = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(erste, nullptr);
    Frame().OnCommand(kFensterNeu);
    ProcessEvents();
    ASSERT_EQ(Frame().Children().size(), 2);
    // The new window is expected to be the active one, which is how the test gets hold of it.
    CChildFrame* zweite = Frame().ActiveChild();
    EXPECT_NE(zweite, erste);
    // This compares pointers, so it asks for one shared document and not for two with the same
    // content.
    EXPECT_EQ(zweite->Document(), erste->Document());
}

TEST_F(Menus, BarTogglesShowTheirState)
{
    // The commands below toggle, so the expected states hold only if the bar starts out shown.
    ASSERT_TRUE(Frame().Aktion(kSymbolleiste)->isChecked());
    Frame().OnCommand(kSymbolleiste);
    // isVisibleTo() tells whether the bar would show if the frame did, so the result does not
    // depend on the frame itself being on the screen.
    EXPECT_FALSE(Frame().Symbolleiste()->isVisibleTo(&Frame()));
    EXPECT_FALSE(Frame().Aktion(kSymbolleiste)->isChecked());
    Frame().OnCommand(kSymbolleiste);
    EXPECT_TRUE(Frame().Symbolleiste()->isVisibleTo(&Frame()));
    Frame().OnCommand(kStatusleiste);
    EXPECT_FALSE(Frame().Aktion(kStatusleiste)->isChecked());
}

}  // namespace
