// The diagram view driven through its commands, keys and mouse on the bundled example.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QScrollBar>
#include <QSettings>
#include <QtTest/QTest>
#include <cmath>

#include "UiFixture.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "base/Util.h"
#include "platform/qt/QtSettings.h"
#include "resources/Befehle.h"
#include "view/Achse.h"
#include "view/ui/NivoraView.h"
#include "base/Version.h"

using namespace befehl;

namespace {

class ViewCommands : public UiTest {
protected:
    // The program has to run before a file can be opened. If the ASSERT fails, GoogleTest skips
    // the test body, so no test works with a null view_.
    void SetUp() override
    {
        UiTest::SetUp();
        Start();
        frame_ = Open(Example("f7-lindenallee.txt"));
        ASSERT_NE(frame_, nullptr);
        view_ = frame_->View();
    }

    CDiagrammAnsicht& A() { return view_->Ansicht(); }

    // A viewport point over strip k of the page shown, at a fraction of its width, and the
    // station the hit test must give there, worked out from the strip's axis.
    QPoint PointOnStrip(int k, double anteil, int& station)
    {
        // The hit areas are read after a fresh paint, so they fit the page, zoom and scale in
        // force now.
        Paint(*view_);
        const CGetMouseDm::Flaeche& f = A().TrefferFlaechen().At(k);
        // A strip from 1000 to 5000 with the fraction 0.25 gives x = 2000; y is the middle of the
        // strip's height.
        const platform::Point logisch{f.left + static_cast<int>((f.right - f.left) * anteil), (f.top + f.bottom) / 2};
        const QPoint p = view_->ToViewport(logisch);
        // Going to whole pixels shifts the point a little. The expected station is worked out from
        // the point converted back, because that is what the view sees when the click arrives.
        const platform::Point zurueck = view_->ToLogical(p);
        const Achse achse{f.right - f.left, static_cast<double>(f.von), static_cast<double>(f.bis)};
        // Truncates instead of rounding: 124.9 becomes station 124. The tests compare for
        // equality, so this has to match the hit test.
        station = static_cast<int>(achse.ToValue(zurueck.x - f.left));
        return p;
    }

    void Click(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A scroll area receives its mouse events through the viewport, so the click goes there
        // and not to the view itself.
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, mods, p);
        ProcessEvents();
    }

    QString Status() { return Frame().DistanzPane()->text(); }

    CChildFrame* frame_ = nullptr;
    CNivoraView* view_ = nullptr;
};

TEST_F(ViewCommands, PagesTurnWithinTheFirstAndLastPage)
{
    // With exactly two pages, starting on the first, the steps below run against both ends.
    ASSERT_EQ(A().Layout().SeitenAnzahl(), 2);
    ASSERT_EQ(A().Layout().AktuelleSeite(), 1);
    struct Schritt {
        int befehl;
        int seite;
    } schritte[] = {
        {kSeiteZurueck, 1},      {kSeiteZurueckTaste, 1}, {kSeiteWeiter, 2}, {kSeiteWeiter, 2},
        {kSeiteWeiterTaste, 2},  {kSeiteZurueckTaste, 1}, {kSeiteWeiterTaste, 2}, {kSeiteZurueck, 1},
    };
    // Each step starts from the page the one before left. Going back on page 1 stays on 1 and
    // going on from page 2 stays on 2, for the plain commands and for their key variants.
    for (const Schritt& s : schritte) {
        Frame().OnCommand(s.befehl);
        EXPECT_EQ(A().Layout().AktuelleSeite(), s.seite) << "after command " << s.befehl;
    }
}

TEST_F(ViewCommands, PageKeysReachTheView)
{
    // Accelerators work in the active window.
    Frame().activateWindow();
    // activateWindow is just a request to the window system; this makes Qt treat the frame as
    // active at once.
    QApplication::setActiveWindow(&Frame());
    view_->setFocus();
    QTest::keyClick(view_, Qt::Key_PageDown);
    EXPECT_EQ(A().Layout().AktuelleSeite(), 2);
    QTest::keyClick(view_, Qt::Key_PageUp);
    EXPECT_EQ(A().Layout().AktuelleSeite(), 1);
}

TEST_F(ViewCommands, ZoomCycleRunsFromFiveDownToMinusTwoAndBackToFive)
{
    view_->SetZoomLevel(5);
    // Eight commands pass through the eight levels and return to 5; the ninth shows that the round
    // begins again.
    const int erwartet[] = {4, 3, 2, 1, 0, -1, -2, 5, 4};
    for (int stufe : erwartet) {
        Frame().OnCommand(kZoom);
        EXPECT_EQ(A().Layout().ZoomStufe(), stufe);
        EXPECT_DOUBLE_EQ(A().Layout().ZoomFaktor(), CDiagrammLayout::ZoomFaktorFuerStufe(stufe));
        // The scrollable extent follows the factor.
        const double s = view_->Skala();
        // The width is cut to whole logical units first and rounded to pixels after scaling. With
        // factor 4.0 and a scale of 0.05, 35000 becomes 140000 and then 7000 pixels; keep both
        // roundings in this order.
        const int breite = static_cast<int>(std::lround(static_cast<int>(35000 * A().Layout().ZoomFaktor()) * s));
        // A page narrower than the viewport leaves nothing to scroll, hence the lower bound of 0.
        // At 7000 pixels and a viewport of 900 the maximum is 6100.
        EXPECT_EQ(view_->horizontalScrollBar()->maximum(), std::max(0, breite - view_->viewport()->width()));
    }
}

TEST_F(ViewCommands, PlusAndMinusKeysZoomWithinTheLimits)
{
    // Plus lowers the level, because lower levels enlarge: level 5 has factor 1.0, level -1 has
    // 4.0. Unlike the zoom command, the keys stop at -2 and 5 and do not wrap round. Both the main
    // keys and the keypad are tried.
    struct Fall {
        int von;
        Qt::Key taste;
        Qt::KeyboardModifiers mods;
        int nach;
    } faelle[] = {
        {4, Qt::Key_Plus, Qt::NoModifier, 3},     {-2, Qt::Key_Plus, Qt::NoModifier, -2},
        {-1, Qt::Key_Plus, Qt::KeypadModifier, -2}, {4, Qt::Key_Minus, Qt::NoModifier, 5},
        {5, Qt::Key_Minus, Qt::KeypadModifier, 5}, {0, Qt::Key_Minus, Qt::KeypadModifier, 1},
    };
    for (const Fall& f : faelle) {
        // Sets the start level anew, so that no case depends on the one before.
        view_->SetZoomLevel(f.von);
        QTest::keyClick(view_, f.taste, f.mods);
        EXPECT_EQ(A().Layout().ZoomStufe(), f.nach) << "from " << f.von;
    }
}

TEST_F(ViewCommands, StripsPerPageToggleRecomputesThePagesButKeepsThePage)
{
    // At 1:200 the 320 m of the example make 7 strips of 50 m.
    view_->Doc().bearbeitungsstand.SetMassstab(200);
    // The new scale reaches the layout with this paint; the counts below would otherwise belong to
    // the old one.
    Paint(*view_);
    ASSERT_EQ(A().Layout().StreifenAnzahl(), 7);
    ASSERT_EQ(A().Layout().StreifenProSeite(), 3);
    // Seven strips at three per page fill two pages and leave one strip for a third.
    EXPECT_EQ(A().Layout().SeitenAnzahl(), 3);
    Frame().OnCommand(kSeiteWeiter);
    Frame().OnCommand(kSeiteWeiter);
    Frame().OnCommand(kStreifenUmschalten);
    EXPECT_EQ(A().Layout().StreifenProSeite(), 2);
    // Seven strips at two per page need four pages: 2 + 2 + 2 + 1.
    EXPECT_EQ(A().Layout().SeitenAnzahl(), 4);
    // The page number is kept, not the strips on it: page 3 now starts with the fifth strip
    // instead of the seventh.
    EXPECT_EQ(A().Layout().AktuelleSeite(), 3);
    Frame().OnCommand(kStreifenUmschalten);
    EXPECT_EQ(A().Layout().StreifenProSeite(), 3);
    EXPECT_EQ(A().Layout().SeitenAnzahl(), 3);
    // Page 3 is still the last page after switching back, so the number needs no correction.
    EXPECT_EQ(A().Layout().AktuelleSeite(), 3);
}

TEST_F(ViewCommands, StripsPerPageAreRememberedForTheNextView)
{
    Frame().OnCommand(kStreifenUmschalten);
    ASSERT_EQ(A().Layout().StreifenProSeite(), 2);
    Start();   // the views are destroyed and write their choice
    // Reads the file through a QSettings of its own, so the check covers what was stored and not
    // just what the program holds in memory.
    EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Sonstiges/DiagrammeProSeite").toInt(), 2);
    CChildFrame* frame = Open(Example("f7-lindenallee.txt"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->View()->Ansicht().Layout().StreifenProSeite(), 2);

    // A value outside 2..3 opens with three strips.
    Stop();
    // Written after Stop, because the views store their own choice when they are destroyed and
    // would replace the 7. The temporary object writes the value out when it ends, before the next
    // Start reads it.
    QSettings(SettingsFile(), QSettings::IniFormat).setValue("Sonstiges/DiagrammeProSeite", 7);
    Start();
    frame = Open(Example("f7-lindenallee.txt"));
    EXPECT_EQ(frame->View()->Ansicht().Layout().StreifenProSeite(), 3);
}

TEST_F(ViewCommands, GridToggleShowsItsCheckMark)
{
    EXPECT_FALSE(A().Raster2m());
    Frame().OnCommand(kRaster2m);
    EXPECT_TRUE(A().Raster2m());
    // The command is sent directly and not by clicking the menu entry, so Qt does not flip the
    // mark by itself; it has to follow the view's state.
    EXPECT_TRUE(Frame().Aktion(kRaster2m)->isChecked());
    Frame().OnCommand(kRaster2m);
    EXPECT_FALSE(A().Raster2m());
    EXPECT_FALSE(Frame().Aktion(kRaster2m)->isChecked());
}

TEST_F(ViewCommands, ClicksOnStripsPushStationsAndShowTheDistance)
{
    EXPECT_EQ(Status(), QStringLiteral("[ ] [ ]"));
    int erste = 0;
    const QPoint p1 = PointOnStrip(0, 0.25, erste);
    Click(p1);
    // Index 0 holds the latest station, index 1 the one before it. Both are kept as text, and an
    // empty text means that nothing was clicked yet.
    EXPECT_EQ(view_->Doc().klickStationen.At(0), std::to_string(erste));
    EXPECT_EQ(view_->Doc().klickStationen.At(1), "");
    // Stations count tenths of a metre, so 1234 is shown as 123.4.
    EXPECT_EQ(Status(), QStringLiteral("[ %1 ] [ ]").arg(erste / 10.0, 0, 'f', 1));

    // The same station again changes nothing.
    Click(p1);
    EXPECT_EQ(view_->Doc().klickStationen.At(1), "");

    int zweite = 0;
    const QPoint p2 = PointOnStrip(1, 0.5, zweite);
    Click(p2);
    // Equal stations would make the second click count as a repeat, and the checks below would say
    // nothing.
    ASSERT_NE(zweite, erste);
    EXPECT_EQ(view_->Doc().klickStationen.At(0), std::to_string(zweite));
    EXPECT_EQ(view_->Doc().klickStationen.At(1), std::to_string(erste));
    // Stations 1500 and 400 give "[ 150.0 ] [ 40.0 ]  Distanz 110.0m". The distance has no sign,
    // so the order of the clicks does not matter to it.
    EXPECT_EQ(Status(), QStringLiteral("[ %1 ] [ %2 ]  Distanz %3m")
                            .arg(zweite / 10.0, 0, 'f', 1)
                            .arg(erste / 10.0, 0, 'f', 1)
                            .arg(std::fabs(zweite / 10.0 - erste / 10.0), 0, 'f', 1));

    // Outside every strip and with Ctrl held nothing changes.
    int dritte = 0;
    const QPoint p3 = PointOnStrip(2, 0.75, dritte);
    Click(p3, Qt::ControlModifier);
    // A point in the corner of the viewport, outside the strips.
    Click(QPoint(2, 2));
    // Looking at index 0 is enough: a station pushed by either click would have moved this one to
    // index 1.
    EXPECT_EQ(view_->Doc().klickStationen.At(0), std::to_string(zweite));
}

TEST_F(ViewCommands, AltClickOpensTheFirstExcludedRangeAtTheStation)
{
    std::vector<int> geoeffnet;
    // Takes the place of the dialog and notes which range it was called for; a real modal dialog
    // would hold the test up.
    app_->dialoge.bereichOhneErkennung = [&](QWidget*, CNivoraDoc&, int bereich) { geoeffnet.push_back(bereich); };
    auto& bereiche = view_->Doc().bereicheOhneErkennung;
    // front() needs at least one element, so the test stops here if the example brings no range.
    ASSERT_FALSE(bereiche.empty());
    // Two ranges over the same stations: the first decides.
    bereiche.push_back(bereiche.front());

    int station = 0;
    const QPoint innen = PointOnStrip(0, 0.5, station);
    // Twenty tenths are 2 m to either side of the clicked station. With von above bis, a hit test
    // that just asks for von <= station <= bis would miss the range.
    bereiche.front().von = station + 20;   // descending order inside the range
    bereiche.front().bis = station - 20;
    Click(innen, Qt::AltModifier);
    EXPECT_EQ(geoeffnet, std::vector<int>{0});
    // A click with Alt opens the range and is not entered as a station.
    EXPECT_EQ(view_->Doc().klickStationen.At(0), "");

    int aussen = 0;
    Click(PointOnStrip(0, 0.9, aussen), Qt::AltModifier);
    // Still the one call from before: at this station no range is opened.
    EXPECT_EQ(geoeffnet.size(), 1u);
}

TEST_F(ViewCommands, TitleShowsNameAndPageBeforeEveryPaint)
{
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("f7-lindenallee.txt   Seite 1 von 2"));
    // The main window puts the program's name in front of the title of the active child window.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Nivora " NIVORA_VERSION_KURZ " - f7-lindenallee.txt   Seite 1 von 2"));
    Frame().OnCommand(kSeiteWeiter);
    Paint(*view_);
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("f7-lindenallee.txt   Seite 2 von 2"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Nivora " NIVORA_VERSION_KURZ " - f7-lindenallee.txt   Seite 2 von 2"));
}

TEST_F(ViewCommands, ScrollLockStartsTheEditorWithThePathAsItsOnlyArgument)
{
    // A folder name a shell would take apart.
    const QString ordner = TempPath(QStringLiteral("a b;c $(x) 'd'"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString messung = ordner + QStringLiteral("/f7.txt");
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), messung));
    // The command opens the processing state, so the state has to lie next to the copied
    // measurement under the same name.
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt.zi4"), messung + QStringLiteral(".zi4")));
    CChildFrame* frame = Open(messung);
    ASSERT_NE(frame, nullptr);

    QString programm;
    QStringList argumente;
    // Stands in for starting the process: it keeps program and arguments and reports success, so
    // no editor opens during the test.
    frame->View()->prozessStarten = [&](const QString& p, const QStringList& a) {
        programm = p;
        argumente = a;
        return true;
    };
    Frame().OnCommand(kEditorBearbeitungsstand);
    EXPECT_EQ(programm, CNivoraView::EditorProgramm());
    EXPECT_EQ(argumente, CNivoraView::EditorArgumente(messung + QStringLiteral(".zi4")));
    // The whole path has to be one element of the list, with blanks, semicolon and quotes
    // untouched.
    EXPECT_TRUE(argumente.contains(messung + QStringLiteral(".zi4")));
}

TEST_F(ViewCommands, WindowLayoutResetRemovesTheColumnWidthsOnly)
{
    {
        // The block ends the QSettings object, which writes the values to the file before the
        // command runs.
        QSettings s(SettingsFile(), QSettings::IniFormat);
        s.setValue("Spaltenbreiten/AuswertungDlg", "40;0;100;");
        // A key in a nested group, to show that the removal reaches below the first level.
        s.setValue("Spaltenbreiten/Unter/Tiefer", "1");
        s.setValue("Sonstiges/LastFileOpen", "x");
    }
    Frame().OnCommand(kFensterlayoutZuruecksetzen);
    // A new object, so that the keys are looked up after the command has done its work.
    QSettings s(SettingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(s.contains("Spaltenbreiten/AuswertungDlg"));
    EXPECT_FALSE(s.contains("Spaltenbreiten/Unter/Tiefer"));
    EXPECT_TRUE(s.contains("Sonstiges/LastFileOpen"));
}

TEST_F(ViewCommands, SectionListConfirmedAppliesTheSectionTextAgain)
{
    struct Fall {
        bool ok;
        bool neuBerechnet;
    } faelle[] = {{false, false}, {true, true}};
    for (const Fall& f : faelle) {
        int geoeffnet = 0;
        // Answers in place of the dialog; the return value says whether the user confirmed.
        app_->dialoge.abschnitte = [&](QWidget*, CNivoraDoc&) {
            ++geoeffnet;
            return f.ok;
        };
        CNivoraDoc& doc = view_->Doc();
        const std::string text = doc.bearbeitungsstand.Abschnitte();
        // Emptied so that a recalculation shows: the entry is filled again if the statistics are
        // computed and stays empty if not.
        doc.bearbeitungsstand.Set("STATGES", "");
        Frame().OnCommand(kStreckenabschnitte);
        EXPECT_EQ(geoeffnet, 1);
        // The section text must survive both ways, since the dialog here changes nothing.
        EXPECT_EQ(doc.bearbeitungsstand.Abschnitte(), text);
        // Confirming recomputes the route statistics.
        EXPECT_EQ(doc.bearbeitungsstand.Get("STATGES", "") != "", f.neuBerechnet);
    }
}

TEST_F(ViewCommands, EvaluationAndSectionDialogsAreThere)
{
    EXPECT_TRUE(Frame().Aktion(kAuswertung)->isEnabled());
    EXPECT_TRUE(Frame().Aktion(kStreckenabschnitte)->isEnabled());
    // Just checks that a handler is set; nothing is opened.
    EXPECT_TRUE(static_cast<bool>(app_->dialoge.bereichOhneErkennung));
    EXPECT_TRUE(erstesLadenVerdrahtet_);
}

TEST_F(ViewCommands, PrintingPreparesFactorOneAndPrintsThePagesOfItsKind)
{
    // A level other than 5, so that the factor of 1.0 below must come from PreparePrinting.
    view_->SetZoomLevel(-1);
    struct Fall {
        bool auswertung;
        int von;
        int bis;
        int seiten;
    } faelle[] = {{false, 1, 2, 2}, {false, 2, 2, 1}, {true, 1, 99, -1}};
    int n = 0;
    for (const Fall& f : faelle) {
        // Set before PreparePrinting, which counts the pages of the kind chosen here.
        view_->auswertungsModus = f.auswertung;
        const int anzahl = view_->PreparePrinting();
        EXPECT_EQ(A().Layout().ZoomStufe(), 5);
        EXPECT_DOUBLE_EQ(A().Layout().ZoomFaktor(), 1.0);
        // A negative count in the table means that the number is taken from the document. The
        // range 1 to 99 reaches past the end there, and just the existing pages may come out.
        const int erwartet = f.seiten < 0 ? view_->Doc().auswertungsDruck.PageCount() : f.seiten;
        ASSERT_GT(anzahl, 0);
        const QString pdf = TempPath(QStringLiteral("druck-%1.pdf").arg(++n));
        {
            // The writer ends with this block, so the PDF is complete before its pages are
            // counted.
            QPdfWriter writer(pdf);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                             f.auswertung ? QPageLayout::Portrait : QPageLayout::Landscape,
                                             QMarginsF(0, 0, 0, 0)));
            // The sheet must have the same orientation as the page layout given to the writer
            // above.
            const auto blatt = platform::qt::PageOutput::SheetRect(f.auswertung ? platform::qt::Orientation::Portrait
                                                                                 : platform::qt::Orientation::Landscape);
            EXPECT_TRUE(view_->PrintPages(writer, blatt, f.von, f.bis));
        }
        EXPECT_EQ(PdfPages(pdf), erwartet);
        EXPECT_FALSE(Frame().druckAktiv);
    }
    // The scrollable extent stays that of the zoom level chosen before.
    Paint(*view_);
    // Level -1 has factor 4.0, which gives 140000, although the layout's own factor was set to 1.0
    // for printing.
    EXPECT_EQ(A().Layout().ScrollExtent().cx, static_cast<int>(35000 * 4.0));
    EXPECT_TRUE(meldungen_.empty());
}

TEST_F(ViewCommands, CommandsChooseThePrinterOrientation)
{
    QPrinter& p = app_->Drucker();
    view_->auswertungsModus = true;
    // Begins upright, so that the landscape found below must have been set by PreparePrinting.
    app_->SetPrinterPortrait();
    view_->auswertungsModus = false;
    view_->PreparePrinting();
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    view_->auswertungsModus = true;
    app_->SetPrinterPortrait();
    // In evaluation mode the upright sheet has to stay; PreparePrinting must not turn it back to
    // landscape.
    view_->PreparePrinting();
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Portrait);
}

// The printer is set up only when first needed; what was asked for before holds for it.
TEST_F(ViewCommands, APrinterSetUpLaterHasTheOrientationAskedForBefore)
{
    app_->SetPrinterLandscape();
    EXPECT_EQ(app_->Drucker().pageLayout().orientation(), QPageLayout::Landscape);
    // This time the printer already exists, so the request has to reach it directly.
    app_->SetPrinterPortrait();
    EXPECT_EQ(app_->Drucker().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(ViewCommands, PreviewOpensAtThePageShownAndLeavesFactorOne)
{
    // Any level but 5 would do; it shows that the factor of 1.0 afterwards comes from the preview.
    view_->SetZoomLevel(0);
    Frame().OnCommand(kSeiteWeiter);
    int seite = 0, seiten = 0;
    bool druckAktivInDerVorschau = false;
    // Looked at once the preview's own event loop runs, then closed.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // Without a modal window both numbers stay 0, and the checks after the command fail.
        if (!w) return;
        if (auto* vorschau = w->findChild<QPrintPreviewWidget*>()) {
            seite = vorschau->currentPage();
            seiten = vorschau->pageCount();
        }
        druckAktivInDerVorschau = Frame().druckAktiv;
        // Closing the window ends its event loop; only then does OnCommand return.
        w->close();
    });
    Frame().OnCommand(kSeitenansicht);
    EXPECT_EQ(seiten, 2);
    // The view was turned to page 2 before, and the preview has to open there and not at page 1.
    EXPECT_EQ(seite, 2);
    EXPECT_FALSE(druckAktivInDerVorschau);   // only while pages are drawn
    EXPECT_FALSE(view_->auswertungsModus);
    EXPECT_EQ(A().Layout().ZoomStufe(), 5);
    EXPECT_DOUBLE_EQ(A().Layout().ZoomFaktor(), 1.0);
    EXPECT_EQ(app_->Drucker().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(meldungen_.empty());
}

// A run of two points 1000 km apart: thousands of diagram pages.
QString LangerLauf(const QString& pfad)
{
    QFile f(pfad);
    // An empty path tells the caller that the file could not be made. Otherwise f is closed when
    // the function returns, so the rows are on disk before the run is opened.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("14.05.2024 09:32:10\r\n0.0;1.0;3.50;0;\r\n1000000.0;1.0;3.50;0;\r\n");
    return pfad;
}

TEST_F(ViewCommands, PrintingThousandsOfPagesAsksFirstAndADeclineDrawsNothing)
{
    CChildFrame* frame = Open(LangerLauf(TempPath(QStringLiteral("lang.txt"))));
    ASSERT_NE(frame, nullptr);
    CNivoraView& v = *frame->View();
    const QString pdf = TempPath(QStringLiteral("lang.pdf"));
    // Both commands share this printer, so a file under this name would show that something was
    // drawn.
    app_->Drucker().setOutputFileName(pdf);
    QStringList fragen;
    // Takes the place of the question to the user and declines each time.
    v.fragen = [&](const QString& text) {
        fragen << text;
        return false;
    };
    for (int befehl : {kDruckenDirekt, kDruckvorschau}) {
        fragen.clear();
        v.OnCommand(befehl);
        ASSERT_EQ(fragen.size(), 1) << "command " << befehl;
        EXPECT_GT(v.Ansicht().Layout().SeitenAnzahl(), CDruckAuftrag::kSeitenGrenze);
        // The question has to name the number of pages, so that the user knows what is being
        // decided.
        EXPECT_TRUE(fragen[0].contains(QString::number(v.Ansicht().Layout().SeitenAnzahl())));
        // A job whose first page lies after its last is empty.
        EXPECT_GT(v.letzterAuftrag.von, v.letzterAuftrag.bis);   // nothing drawn
        EXPECT_FALSE(v.letzterAuftrag.vorschau);
    }
    EXPECT_FALSE(QFile::exists(pdf));

    // The two pages of the example do not ask.
    fragen.clear();
    // The same declining answer: if the question came up here, nothing would be printed and the
    // page count below would fail.
    view_->fragen = v.fragen;
    // The long run was opened last and its window is active, so the example's window is brought
    // back first.
    Frame().MdiArea()->setActiveSubWindow(frame_);
    view_->OnCommand(kDruckenDirekt);
    EXPECT_TRUE(fragen.isEmpty());
    EXPECT_EQ(PdfPages(pdf), 2);
}

TEST_F(ViewCommands, LongPrintoutsShowTheirProgress)
{
    view_->Doc().bearbeitungsstand.SetMassstab(100);   // 1 : 100, many short strips
    Paint(*view_);
    const int seiten = view_->PreparePrinting();
    ASSERT_GT(seiten, 3);
    // A threshold below the page count and no delay make the progress window due even when the
    // pages are drawn quickly.
    view_->seitenOhneFortschritt = 2;
    view_->fortschrittNachMs = 0;
    const QString pdf = TempPath(QStringLiteral("fortschritt.pdf"));
    app_->Drucker().setOutputFileName(pdf);
    QStringList texte;
    int hoechsterWert = -1, maximum = -1;
    QTimer beobachter;
    // OnCommand does not return until printing is over, so the window can be watched only from a
    // timer. It fires when the printing itself lets events run; without that nothing would be
    // recorded.
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        for (QProgressDialog* d : Frame().findChildren<QProgressDialog*>()) {
            if (!d->isVisible()) continue;
            // Keeps a text only when it differs from the last one, as the timer fires many times
            // per page.
            if (texte.isEmpty() || texte.back() != d->labelText()) texte << d->labelText();
            hoechsterWert = std::max(hoechsterWert, d->value());
            maximum = d->maximum();
        }
    });
    beobachter.start(0);
    view_->OnCommand(kDruckenDirekt);
    beobachter.stop();
    EXPECT_EQ(PdfPages(pdf), seiten);
    EXPECT_EQ(maximum, seiten);
    // The last value may go unseen, because the window can close as soon as it is reached.
    EXPECT_GE(hoechsterWert, seiten - 1);
    // arg replaces both places marked %1, so twelve pages give "Seite 12 von 12".
    EXPECT_TRUE(texte.contains(QStringLiteral("Seite %1 von %1").arg(seiten))) << texte.join('|').toStdString();
    EXPECT_TRUE(Frame().findChildren<QProgressDialog*>().isEmpty());   // gone afterwards
}

TEST(PrintableRect, MapsThePaintAreaOfTheSheetToLogicalUnits)
{
    // This test has no fixture, and QPrinter needs an application object.
    EnsureUiApp();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Without full page the margins count; they are given as left, top, right, bottom in
    // millimetres.
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 5, 20, 15),
                                      QPageLayout::Millimeter));
    const platform::qt::LogicalRect r = CNivoraView::PrintableRect(printer);
    // Logical units are hundredths of a millimetre, so the left margin of 10 mm becomes 1000.
    EXPECT_EQ(r.left, 1000);
    // Heights count upwards from the lower edge: the sheet is 210 mm high, and 5 mm of margin
    // leave 20500.
    EXPECT_EQ(r.top, 21000 - 500);
    EXPECT_EQ(r.right, 29700 - 2000);
    // The bottom margin of 15 mm is the distance from zero itself; the right edge above is 29700
    // less 20 mm, which is 27700.
    EXPECT_EQ(r.bottom, 1500);
    printer.setFullPage(true);
    // With full page the same margins are ignored, and the rectangle is the whole sheet.
    const platform::qt::LogicalRect ganz = CNivoraView::PrintableRect(printer);
    EXPECT_EQ(ganz.left, 0);
    EXPECT_EQ(ganz.top, 21000);
    EXPECT_EQ(ganz.right, 29700);
    EXPECT_EQ(ganz.bottom, 0);
}

}  // namespace

// "Print to file" of the print dialog names a file Qt writes itself: one of the files the
// measurement was read from is refused, and it keeps its bytes.
TEST_F(ViewCommands, PrintToFileNeverReplacesAFileRead)
{
    // Works on copies, so that a failing check cannot cost the bundled example its contents.
    const QString messung = TempPath(QStringLiteral("kopie.txt"));
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), messung));
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt.zi4"), messung + QStringLiteral(".zi4")));
    CChildFrame* frame = Open(messung);
    ASSERT_NE(frame, nullptr);
    CNivoraView* view = frame->View();
    const auto blatt = platform::qt::PageOutput::SheetRect(platform::qt::Orientation::Landscape);
    // Both files belong to what was read: the measurement and the processing state beside it.
    for (const QString& ziel : {messung, messung + QStringLiteral(".zi4")}) {
        SCOPED_TRACE(ziel.toStdString());
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray vorher = f.readAll();
        f.close();
        // Empties the list for each target, so that exactly one message is expected in either
        // pass.
        meldungen_.clear();
        ASSERT_GT(view->PreparePrinting(), 0);
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(ziel);
        EXPECT_FALSE(view->PrintPages(drucker, blatt, 1, 1));
        ASSERT_EQ(meldungen_.size(), 1u);
        EXPECT_TRUE(meldungen_[0].text.contains(QStringLiteral("ist eine der gelesenen Dateien"))) << meldungen_[0].text.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Opening the file again starts at its first byte, so this compares the complete contents
        // before and after.
        EXPECT_EQ(f.readAll(), vorher);
    }
    // Another file is printed to as before.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(TempPath(QStringLiteral("seiten.pdf")));
    ASSERT_GT(view->PreparePrinting(), 0);
    // The counterpart to the refusals: printing to a file still works when the target is not one
    // of those read.
    EXPECT_TRUE(view->PrintPages(drucker, blatt, 1, 1));
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("seiten.pdf"))));
}
