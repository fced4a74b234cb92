// The desktop program as a citizen of the desktop: what its entry claims, drops, the recent-file
// list, new documents, window arrangement, print progress, the view's context menu, names for
// screen readers and colours under a dark palette.

#include <QAccessible>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "UiFixture.h"
#include "document/NivoraDoc.h"
#include "document/ui/AboutDlg.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/DateiDlg.h"
#include "document/ui/MainFrame.h"
#include "document/ui/MessdatenexportDlg.h"
#include "document/ui/VorabanpassungenDlg.h"
#include "document/AbschnittsDialogModell.h"
#include "evaluation/ui/AuswertungDlg.h"
#include "evaluation/ui/BereichOhneErkennungDlg.h"
#include "evaluation/ui/BreiteAendernDlg.h"
#include "evaluation/ui/BreitenaendernDlg.h"
#include "platform/qt/QtSettings.h"
#include "resources/Befehle.h"
#include "view/ui/NivoraView.h"
#include "base/Version.h"

using namespace befehl;

namespace {

// Resolves a path against the folder above the examples, which is how the packaging files are
// reached from a test.
QString Quelle(const char* relativ)
{
    return QDir(QStringLiteral(NIVORA_EXAMPLES)).filePath(QStringLiteral("../") + QString::fromUtf8(relativ));
}

// ---------------------------------------------------------------------------------------------
// Desktop entry

TEST(DesktopEntry, ClaimsTheTypesOfOpenWithButNoCatchAllType)
{
    QFile f(Quelle("packaging/org.nivora.Nivora.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList typen;
    int zeilen = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString z = in.readLine();
        if (!z.startsWith(QStringLiteral("MimeType="))) continue;
        ++zeilen;
        // mid(9) drops the nine characters of "MimeType=", and SkipEmptyParts swallows the empty
        // piece after a closing semicolon. A second such line would overwrite the first, so the
        // count of lines is checked before the types are.
        typen = z.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    ASSERT_EQ(zeilen, 1);
    // A type every file has, or every text, would make the viewer the default for all of them
    // where nothing else is installed.
    for (const QString& t : typen) {
        EXPECT_NE(t, QStringLiteral("application/octet-stream"));
        EXPECT_FALSE(t.contains(QLatin1Char('*'))) << t.toStdString();
    }
    // Sorted because list comparison depends on order, while the order of the types in the entry
    // does not matter here.
    typen.sort();
    EXPECT_EQ(typen, (QStringList{"application/x-nivora-zi4", "text/csv", "text/plain"}));
}

// ---------------------------------------------------------------------------------------------
// The main window

class Desktop : public UiTest {
protected:
    // The tests of this fixture begin with a started program. The one for the command line takes
    // it down again with Stop before it builds its own.
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
    }
};

// Sends enter, move and drop in the order Qt delivers them and expects the same answer from all
// three. Acceptance depends on Copy being among the offered actions, not on the modifier keys.
TEST_F(Desktop, ADroppedFileIsAnsweredWithCopyWhateverTheSourceProposes)
{
    const QString datei = TempPath(QStringLiteral("gezogen.txt"));
    // Works on a copy in the temporary folder: a drop answered with Move lets the source delete
    // the file, and the check at the end of each case looks for exactly that.
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), datei));
    struct Fall {
        Qt::DropActions angeboten;
        Qt::KeyboardModifiers tasten;
        bool angenommen;
    } faelle[] = {
        {Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, true},      // a file manager proposes Move
        {Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},   // Shift: Move for sure
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::NoModifier, true},
        {Qt::CopyAction, Qt::NoModifier, true},
        {Qt::MoveAction, Qt::NoModifier, false},                      // nothing but Move: turned down
    };
    // Expected number of child windows. It goes to 1 with the first accepted drop and stays there,
    // because dropping the same file again opens no second window; the refused last case therefore
    // still expects 1.
    int offen = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "offered " << int(f.angeboten) << " modifiers " << int(f.tasten));
        // Declared before the three events and kept for the whole case, since Qt's drag events
        // hold only a pointer to the data.
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(datei)});
        const QPointF wo(300, 300);
        QDragEnterEvent eintritt(wo.toPoint(), f.angeboten, &daten, Qt::LeftButton, f.tasten);
        QApplication::sendEvent(&Frame(), &eintritt);
        EXPECT_EQ(eintritt.isAccepted(), f.angenommen);
        QDragMoveEvent bewegung(wo.toPoint(), f.angeboten, &daten, Qt::LeftButton, f.tasten);
        QApplication::sendEvent(&Frame(), &bewegung);
        EXPECT_EQ(bewegung.isAccepted(), f.angenommen);
        QDropEvent ablage(wo, f.angeboten, &daten, Qt::LeftButton, f.tasten);
        QApplication::sendEvent(&Frame(), &ablage);
        EXPECT_EQ(ablage.isAccepted(), f.angenommen);
        // The drop action is compared only for accepted events; for a refused one just the refusal
        // counts.
        if (f.angenommen) {
            EXPECT_EQ(eintritt.dropAction(), Qt::CopyAction);
            EXPECT_EQ(bewegung.dropAction(), Qt::CopyAction);
            EXPECT_EQ(ablage.dropAction(), Qt::CopyAction);
        }
        ProcessEvents();
        if (f.angenommen) offen = 1;
        EXPECT_EQ(Frame().Children().size(), offen);
        EXPECT_TRUE(QFile::exists(datei));
    }
}

// The entry of the recent-file list in the menus shown, by path.
QAction* LetzteDateiEintrag(CMainFrame& frame, const QString& pfad)
{
    // A std::function, because the lambda has to call itself for submenus. The search goes depth
    // first and returns the first hit, or null when no menu holds the path.
    std::function<QAction*(const QList<QAction*>&)> suchen = [&](const QList<QAction*>& aktionen) -> QAction* {
        for (QAction* a : aktionen) {
            if (a->menu())
                if (QAction* b = suchen(a->menu()->actions())) return b;
            const int id = a->data().toInt();
            // Both conditions are needed: the id range, whose upper end is excluded, marks the
            // entries of the recent-file list, and the status tip tells which file an entry stands
            // for. An action without data gives id 0.
            if (id >= kLetzteDatei && id < kLetzteDatei + kLetzteDateiAnzahl && a->statusTip() == pfad) return a;
        }
        return nullptr;
    };
    return suchen(frame.menuBar()->actions());
}

// Puts three files on the list by opening and closing them, spoils two in different ways (one
// deleted, one with unreadable content), then triggers each entry through the menu.
TEST_F(Desktop, ARecentFileThatCannotBeOpenedLeavesTheListTheOthersStay)
{
    const QString bleibt = TempPath(QStringLiteral("bleibt.txt"));
    const QString geht = TempPath(QStringLiteral("geht.txt"));
    const QString kaputt = TempPath(QStringLiteral("kaputt.txt"));
    for (const QString& p : {bleibt, geht}) ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), p));
    for (const QString& p : {bleibt, geht}) {
        ASSERT_NE(Open(p), nullptr);
        Frame().CloseDocument();
        ProcessEvents();
    }
    {
        // Opened once, and now a file no reader accepts.
        ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), kaputt));
        // The file has to open once while it is still good, since that is how it gets onto the
        // list. Its content is replaced only afterwards.
        ASSERT_NE(Open(kaputt), nullptr);
        Frame().CloseDocument();
        ProcessEvents();
        // The QFile lives in this block so that its destructor writes out and closes the file
        // before the menu entry reads it.
        QFile f(kaputt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("nichts, was ein Leser kennt\n");
    }
    ASSERT_TRUE(QFile::remove(geht));
    ASSERT_EQ(app_->LetzteDateien().size(), 3);

    struct Fall {
        QString pfad;
        // Drives every expectation of a case: a file that opens gives no message and keeps its
        // entry, a file that fails gives one message and loses it. The good file comes last, after
        // both failures had the chance to disturb its entry.
        bool oeffnet;
    } faelle[] = {{geht, false}, {kaputt, false}, {bleibt, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        meldungen_.clear();
        // Looked up anew in each case, because the list changes between the cases. The path is
        // made absolute to match the form kept in the list and the status tip.
        QAction* eintrag = LetzteDateiEintrag(Frame(), QFileInfo(f.pfad).absoluteFilePath());
        ASSERT_NE(eintrag, nullptr);
        eintrag->trigger();
        ProcessEvents();
        EXPECT_EQ(meldungen_.size(), f.oeffnet ? 0u : 1u);   // the failure is still said
        EXPECT_EQ(app_->LetzteDateien().contains(QFileInfo(f.pfad).absoluteFilePath()), f.oeffnet);
        EXPECT_EQ(LetzteDateiEintrag(Frame(), QFileInfo(f.pfad).absoluteFilePath()) != nullptr, f.oeffnet);
    }
    EXPECT_EQ(app_->LetzteDateien(), QStringList{QFileInfo(bleibt).absoluteFilePath()});
}

// Two rounds show that the number counts up, NivorA1 and then NivorA2, and that the child's title
// and the main window's title carry the same name.
TEST_F(Desktop, ANewEmptyDocumentIsNamedInItsTitles)
{
    for (int n = 1; n <= 2; ++n) {
        Frame().OnCommand(kNeu);
        ProcessEvents();
        CChildFrame* kind = Frame().ActiveChild();
        ASSERT_NE(kind, nullptr);
        Paint(*kind->View());
        const QString name = QStringLiteral("NivorA%1").arg(n);
        EXPECT_TRUE(kind->windowTitle().startsWith(name + QStringLiteral("   Seite"))) << kind->windowTitle().toStdString();
        EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " - ") + name))
            << Frame().windowTitle().toStdString();
    }
}

TEST_F(Desktop, CascadeLeavesEveryWindowLargeStaggeredAndInsideTheArea)
{
    const char* dateien[] = {"f7-lindenallee.txt", "f3-birkenweg.txt", "f5-tannbach.dat", "f1003-datum-eichenring.csv"};
    // Sized before the files are opened, so that the area is wide enough for the two-thirds limits
    // below to mean something.
    Frame().resize(1200, 800);
    for (const char* d : dateien) ASSERT_NE(Open(Example(d)), nullptr) << d;
    Frame().OnCommand(kUeberlappend);
    ProcessEvents();
    // Subwindows are children of the area's viewport, so their geometry and this rectangle share
    // one coordinate system and can be compared directly.
    const QRect bereich = Frame().MdiArea()->viewport()->rect();
    ASSERT_GT(bereich.width(), 600);
    QList<QPoint> ecken;
    for (CChildFrame* k : Frame().Children()) {
        const QRect g = k->geometry();
        SCOPED_TRACE(testing::Message() << k->windowTitle().toStdString() << " at " << g.x() << "," << g.y() << " "
                                        << g.width() << "x" << g.height());
        EXPECT_FALSE(k->isMaximized());
        // Integer arithmetic, multiplied before it is divided: an area 1180 wide asks for at least
        // 786.
        EXPECT_GE(g.width(), bereich.width() * 2 / 3);
        EXPECT_GE(g.height(), bereich.height() * 2 / 3);
        EXPECT_TRUE(bereich.contains(g)) << "the window reaches beyond the area";
        EXPECT_FALSE(ecken.contains(g.topLeft())) << "two windows on the same place";
        ecken.append(g.topLeft());
    }
    // Four corners, one per file. Without this count the loop would also pass with fewer windows
    // than were opened.
    EXPECT_EQ(ecken.size(), 4);
}

// ---------------------------------------------------------------------------------------------
// Print progress

TEST_F(Desktop, PrintProgressStopsAfterThePageBeingDrawnWithTheButtonOrEscape)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraView& v = *kind->View();
    v.Doc().bearbeitungsstand.SetMassstab(100);   // many pages
    Paint(v);
    const int seiten = v.PreparePrinting();
    // The job is stopped at page 3, so there must be pages left after it for the stop to be
    // visible in the PDF.
    ASSERT_GE(seiten, 5);
    // With two pages let through without progress and no waiting time, the dialog is up by page 3,
    // the page the watcher waits for.
    v.seitenOhneFortschritt = 2;
    v.fortschrittNachMs = 0;

    enum class Weg { Knopf, Escape };
    for (Weg weg : {Weg::Knopf, Weg::Escape}) {
        SCOPED_TRACE(weg == Weg::Knopf ? "button" : "Escape");
        // A file of its own for each way, so that the second page count cannot be read from the
        // first job's PDF.
        const QString pdf = TempPath(QStringLiteral("abbruch-%1.pdf").arg(int(weg)));
        app_->Drucker().setOutputFileName(pdf);
        QString knopfText;
        int abgebrochenBei = 0;
        QTimer beobachter;
        // OnCommand returns only after the job has ended, so the dialog can be reached only from
        // inside it. A timer with interval 0 fires whenever the printing lets events through and
        // looks for the visible progress dialog.
        QObject::connect(&beobachter, &QTimer::timeout, [&] {
            if (abgebrochenBei) return;
            for (QProgressDialog* d : Frame().findChildren<QProgressDialog*>()) {
                // The blank after the 3 keeps "Seite 30" and the like from matching.
                if (!d->isVisible() || !d->labelText().startsWith(QStringLiteral("Seite 3 "))) continue;
                // Set before the click or key press, since these handle events themselves and the
                // timer could otherwise come in again and press twice.
                abgebrochenBei = 3;
                auto* knopf = d->findChild<QPushButton*>();
                if (knopf) knopfText = knopf->text();
                // Without a button the Escape branch runs even in the button case. The empty
                // knopfText then fails the comparison with "Abbrechen", so this does not go
                // unnoticed.
                if (weg == Weg::Knopf && knopf) QTest::mouseClick(knopf, Qt::LeftButton);
                else QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        beobachter.start(0);
        v.OnCommand(kDruckenDirekt);
        beobachter.stop();
        ASSERT_EQ(abgebrochenBei, 3);
        EXPECT_EQ(knopfText, QStringLiteral("Abbrechen"));
        EXPECT_EQ(PdfPages(pdf), 3) << "the page being drawn is finished, none after it";
        // A cancelled job is recorded as cancelled, not as failed, with page 3 as its last, and
        // the user gets no message about it.
        EXPECT_TRUE(v.letzterAuftrag.abgebrochen);
        EXPECT_FALSE(v.letzterAuftrag.fehlgeschlagen);
        EXPECT_EQ(v.letzterAuftrag.bis, 3);
        EXPECT_TRUE(meldungen_.empty());
    }
    // Not cancelled, all pages.
    const QString pdf = TempPath(QStringLiteral("ganz.pdf"));
    // Same view and same printer after two cancelled jobs: the earlier stop must not carry over
    // into the next job.
    app_->Drucker().setOutputFileName(pdf);
    v.OnCommand(kDruckenDirekt);
    EXPECT_EQ(PdfPages(pdf), seiten);
    EXPECT_FALSE(v.letzterAuftrag.abgebrochen);
}

// ---------------------------------------------------------------------------------------------
// The view's context menu: the excluded range without Alt

TEST_F(Desktop, TheContextMenuOpensTheExcludedRangeAtTheClickOrAtThePickedStation)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraView& v = *kind->View();
    std::vector<int> geoeffnet;
    // Takes the place of the real dialog and only notes the index of the range, so that no modal
    // window holds up the test.
    app_->dialoge.bereichOhneErkennung = [&](QWidget*, CNivoraDoc&, int bereich) { geoeffnet.push_back(bereich); };
    auto& bereiche = v.Doc().bereicheOhneErkennung;
    ASSERT_FALSE(bereiche.empty());
    Paint(v);
    const CGetMouseDm::Flaeche& f = v.Ansicht().TrefferFlaechen().At(0);
    // Turns a fraction of the strip's width into a viewport point at half its height: 0 is the
    // left edge, 1 the right. HitTest below goes the other way, through ToLogical, and returns the
    // station.
    auto punkt = [&](double anteil) {
        return v.ToViewport({f.left + static_cast<int>((f.right - f.left) * anteil), (f.top + f.bottom) / 2});
    };
    // Station under the middle of the strip. The added range reaches 30 to either side of it, for
    // example from 1530 down to 1470 for 1500, and stands at the front, so index 0 is the one
    // expected to open.
    int innen = 0;
    ASSERT_TRUE(v.Ansicht().TrefferFlaechen().HitTest(v.ToLogical(punkt(0.5)), innen));
    // A second range over the same stations after a first one: the first decides.
    bereiche.insert(bereiche.begin(), BEREICH_OHNE_ERKENNUNG_DATEN{innen + 30, innen - 30, 0, "vorne"});
    // The picked station is what the keyboard case goes by, as it has no click position; its
    // QPoint is empty.
    v.Doc().klickStationen.Push(std::to_string(innen));

    struct Fall {
        const char* name;
        QPoint wo;
        bool perTastatur;
        bool aktiv;
    } faelle[] = {
        {"click inside", punkt(0.5), false, true},
        {"click outside every range", punkt(0.95), false, false},
        {"click beside every strip", QPoint(2, 2), false, false},
        {"keyboard at the picked station", QPoint(), true, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        geoeffnet.clear();
        // The menu comes back without being run, so the test can trigger the action itself. It is
        // deleted here in each case, after the trigger, because the action is a child of the menu.
        QMenu* menue = v.KontextMenue(fall.wo, fall.perTastatur);
        ASSERT_NE(menue, nullptr);
        auto* a = menue->findChild<QAction*>(QStringLiteral("bereichOhneErkennung"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8("Bereich ohne \u00dcberschreitungsauswertung anzeigen..."));
        EXPECT_EQ(a->isEnabled(), fall.aktiv);
        if (fall.aktiv) a->trigger();
        delete menue;
        ProcessEvents();
        // Also covers the disabled cases, in which nothing may have been noted.
        EXPECT_EQ(geoeffnet, fall.aktiv ? std::vector<int>{0} : std::vector<int>{});
    }
    // The keys that open the menu from the keyboard.
    for (auto [taste, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)},
                               std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(testing::Message() << "key " << taste);
        geoeffnet.clear();
        v.setFocus();
        QTest::keyClick(&v, taste, mods);
        ProcessEvents();
        // The menu opened by the key does not block, otherwise keyClick would not have returned.
        // It is found as the active popup.
        auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(offen, nullptr) << "no menu";
        QAction* a = offen->findChild<QAction*>(QStringLiteral("bereichOhneErkennung"));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        // Closed before the next key, so that activePopupWidget cannot return this menu again.
        offen->close();
        ProcessEvents();
        EXPECT_EQ(geoeffnet, std::vector<int>{0});
    }
    // Nothing picked yet: the keyboard's menu offers nothing.
    CFifo leer;
    // Keeps the size of the document's own store, so that the missing entries are the only
    // difference.
    leer.SetSize(v.Doc().klickStationen.Size());
    v.Doc().klickStationen = leer;
    QMenu* menue = v.KontextMenue(QPoint(), true);
    EXPECT_FALSE(menue->findChild<QAction*>(QStringLiteral("bereichOhneErkennung"))->isEnabled());
    delete menue;
}

// ---------------------------------------------------------------------------------------------
// Screen readers

// Every input of a window has a name a screen reader says, and every label that names an
// input ("...:") leads to it.
void NamenPruefen(QWidget& fenster)
{
    SCOPED_TRACE(fenster.objectName().toStdString() + " " + fenster.windowTitle().toStdString());
    fenster.show();
    QApplication::processEvents();
    int eingaben = 0;
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        // Hidden controls are left out, as a screen reader does not come to them either.
        if (!w->isVisibleTo(&fenster)) continue;
        // QHeaderView is an item view too and would count as an input here, which is why it is
        // sorted out separately below.
        const bool eingabe = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        // Header and popup views belong to their list or combo box.
        if (qobject_cast<QHeaderView*>(w) || !w->window() || w->window() != &fenster) continue;
        // The list of a combo box sits in a container inside the box, so the box is two levels up.
        // The line edit of an editable box is only one level down and is therefore still checked.
        if (eingabe && qobject_cast<QComboBox*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            continue;
        if (!eingabe) continue;
        ++eingaben;
        const std::string wer = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        // ASSERT leaves only this function, not the calling test, so the remaining windows are
        // still examined.
        ASSERT_NE(i, nullptr);
        EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty()) << wer << " has no name";
        // A text input is led to by its label (one that a choice names, such as "anderes
        // Zeichen:", carries that name).
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // A text input needs either a label whose buddy it is or an accessible name of its
            // own. For lists, combo boxes and spin boxes the name asked for above is enough.
            bool gefuehrt = false;
            for (QLabel* l : fenster.findChildren<QLabel*>()) gefuehrt = gefuehrt || l->buddy() == w;
            EXPECT_TRUE(gefuehrt || !w->accessibleName().isEmpty()) << "no label leads to " << wer;
        }
    }
    // Guards against a window where the filters above drop everything, which would otherwise pass
    // unchecked.
    EXPECT_GT(eingaben, 0);
    fenster.hide();
}

TEST_F(Desktop, EveryInputOfEveryWindowHasANameAndItsLabelLeadsToIt)
{
    CChildFrame* kind = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(kind, nullptr);
    CNivoraDoc& doc = kind->View()->Doc();
    ASSERT_FALSE(doc.bereicheOhneErkennung.empty());
    platform::qt::QtSettings& settings = app_->Einstellungen();

    CVorabanpassungenDlg vorab(0, 5001);
    NamenPruefen(vorab);
    CBereichOhneErkennungDlg bereich(CBereichOhneErkennungModell(doc.bereicheOhneErkennung[0], true));
    NamenPruefen(bereich);
    const CAbschnittsListeModell liste = CAbschnittsListeModell::FromDoc(doc);
    const auto abschnitt = liste.SectionDialog(0, doc.bearbeitungsstand.RoadSurfaceName(), "", "");
    // SectionDialog may return nothing, so the result is tested before it is dereferenced.
    ASSERT_TRUE(abschnitt);
    CBreiteAendernDlg einer(*abschnitt);
    NamenPruefen(einer);
    CBreitenaendernDlg abschnitte(doc, &settings);
    NamenPruefen(abschnitte);
    CAuswertungDlg auswertung(doc, &settings);
    NamenPruefen(auswertung);
    CMessdatenexportDlg export_(doc, app_->Prompts(), &settings);
    NamenPruefen(export_);
    CAboutDlg info;
    NamenPruefen(info);
    // The file viewer belongs to the main window and is opened by its command, unlike the dialogs
    // above, which are built here directly.
    Frame().OnCommand(kDateiViewer);
    ProcessEvents();
    NamenPruefen(Frame().DateiViewer());
}

// ---------------------------------------------------------------------------------------------
// Colours

QPalette DunklePalette()
{
    QPalette p;
    const QColor fenster(38, 38, 42), basis(24, 24, 28), text(230, 230, 230);
    // Active and Inactive get the same colours, so the result does not depend on whether the
    // window has the focus. Of the Disabled group only WindowText is set.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, fenster);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, basis);
        p.setColor(g, QPalette::AlternateBase, fenster);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, fenster);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Mid, QColor(80, 80, 86));
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 140, 140));
    return p;
}

// Pixels of a symbol that stand out from the window's colour.
int Sichtbar(const QIcon& icon, const QColor& fenster)
{
    const QImage bild = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            // Counts a pixel that is mostly opaque and more than 90 of 255 away in lightness. The
            // dark window colour (38, 38, 42) has lightness 40, so only pixels lighter than 130
            // count there.
            if (c.alpha() > 160 && std::abs(c.lightness() - fenster.lightness()) > 90) ++n;
        }
    return n;
}

TEST_F(Desktop, ToolBarSymbolsAndTheFileViewerFollowThePalette)
{
    ASSERT_NE(Open(Example("f7-lindenallee.txt")), nullptr);
    Frame().OnCommand(kDateiViewer);
    ProcessEvents();
    // The palette of the desktop is the application's.
    const QPalette hell = QApplication::palette();
    // Restores the palette in its destructor, so also when an ASSERT leaves the test early. The
    // palette belongs to the application and would otherwise stay dark for the tests that follow.
    struct Zurueck {
        QPalette p;
        ~Zurueck() { QApplication::setPalette(p); }
    } zurueck{hell};
    struct Fall {
        const char* name;
        QPalette palette;
    } faelle[] = {{"dark", DunklePalette()}, {"light", hell}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Set on the whole application while the windows are open, and the events are processed
        // before anything is read. As dark comes first and light second, the way back is tested
        // too.
        QApplication::setPalette(f.palette);
        ProcessEvents();
        const QColor fenster = f.palette.color(QPalette::Window);
        int symbole = 0;
        for (QAction* a : Frame().Symbolleiste()->actions()) {
            if (a->isSeparator()) continue;
            ++symbole;
            EXPECT_GE(Sichtbar(a->icon(), fenster), 12) << "symbol of command " << a->data().toInt() << " vanishes";
        }
        // Makes sure the loop looked at a real set of symbols and not at an empty tool bar.
        EXPECT_GT(symbole, 10);

        QListView* liste = Frame().DateiViewer().Liste();
        ASSERT_NE(liste, nullptr);
        const QColor grund = liste->palette().color(QPalette::Base);
        const QColor schrift = liste->palette().color(QPalette::Text);
        // Text and ground must stay readable whatever the palette. The light case has lightness
        // 191 against 0 when the text is black.
        EXPECT_GT(std::abs(grund.lightness() - schrift.lightness()), 100);
        // The viewer's grey belongs to the palette: dark on a dark one, 0xBFBFBF on black on white.
        EXPECT_EQ(grund.lightness() < 128, f.palette.color(QPalette::Base).lightness() < 128);
        // The exact grey is compared only when the desktop's palette is pure white and black; with
        // other colours the two checks above have to do.
        if (f.palette.color(QPalette::Base) == Qt::white && f.palette.color(QPalette::Text) == Qt::black) {
            EXPECT_EQ(grund, QColor(0xBF, 0xBF, 0xBF));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Printing from the command line

TEST_F(Desktop, PrintingFromTheCommandLineEndsAsAFailureWhenTheDeviceRefuses)
{
    // The fixture's program has to end first, since the cases below start their own with the same
    // settings file and guard folder.
    Stop();
    struct Fall {
        const char* name;
        QString ziel;
        bool gelingt;
    } faelle[] = {
        {"a writable PDF", TempPath(QStringLiteral("gedruckt.pdf")), true},
        {"a PDF in a missing folder", TempPath(QStringLiteral("fehlt/gedruckt.pdf")), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        AnwendungsOptionen o;
        o.einstellungsDatei = SettingsFile();
        o.appDatenOrdner = AppData();
        o.einzelInstanzOrdner = GuardFolder();
        o.langDatei = TempPath(QStringLiteral("lang.txt"));
        auto app = std::make_unique<CNivoraApp>(o);
        std::vector<QString> meldungen;
        app->Prompts().erstesLaden = nullptr;
        // Notes the text instead of showing the box, which would wait for a click nobody makes.
        app->Prompts().anzeigen = [&](QMessageBox& box) { meldungen.push_back(box.text()); };
        app->Drucker().setOutputFormat(QPrinter::PdfFormat);
        app->Drucker().setOutputFileName(f.ziel);
        // False in both cases: after printing with /p there is no window to go on with. Whether
        // the job succeeded is told by OhneFehlerBeendet alone.
        EXPECT_FALSE(app->InitInstance({QStringLiteral("/p"), Example("f7-lindenallee.txt")}));
        EXPECT_EQ(app->OhneFehlerBeendet(), f.gelingt);
        EXPECT_EQ(meldungen.size(), f.gelingt ? 0u : 1u);
        // The missing folder leaves no PDF behind, for which PdfPages gives -1.
        EXPECT_EQ(PdfPages(f.ziel), f.gelingt ? 2 : -1);
        // Ends the program while meldungen, which its message hook refers to, still exists, and
        // before the next case starts another.
        app.reset();
        ProcessEvents();
    }
}

}  // namespace
