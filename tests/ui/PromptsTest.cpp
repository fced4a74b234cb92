// Message boxes, the wait window and the first-load question of the desktop program, and
// what the user sees when a file is refused.

#include <QLabel>
#include <QMessageBox>

#include "UiFixture.h"
#include "document/ui/MainFrame.h"
#include "platform/qt/widgets/QtPrompts.h"

namespace {

// Checks QtPrompts on its own and then as part of the application that opens files. Boxes are
// either built without being shown or caught by the anzeigen hook, which receives the finished
// box, so no test stops at a modal window. The RefusedFile tests follow a file that cannot be
// opened up to its one message. The last of them starts an application of its own, because there
// the result of the start itself counts.
TEST(QtPrompts, KindsMapToTheirIcons)
{
    EnsureUiApp();
    struct Fall {
        platform::MessageKind kind;
        QMessageBox::Icon icon;
    } faelle[] = {
        {platform::MessageKind::Error, QMessageBox::Critical},
        {platform::MessageKind::Warning, QMessageBox::Warning},
        {platform::MessageKind::Information, QMessageBox::Information},
    };
    platform::qt::QtPrompts prompts;
    for (const Fall& f : faelle) {
        EXPECT_EQ(platform::qt::QtPrompts::IconFor(f.kind), f.icon);
        // \xE4 is "ä" in code page 1252, and the box must show it as Unicode. The escape ends
        // there only because "n" is no hex digit. The empty title makes the box fall back to the
        // caption "Nivora".
        auto box = prompts.BuildBox(f.kind, std::string(), "Achtung!\n\nDie Messreihe ist eventuell unvollst\xE4ndig");
        EXPECT_EQ(box->icon(), f.icon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Nivora"));
        EXPECT_EQ(box->text(), QString::fromUtf8("Achtung!\n\nDie Messreihe ist eventuell unvollständig"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
}

TEST(QtPrompts, MessagesGoThroughTheShowingStepWithTheirCaption)
{
    EnsureUiApp();
    platform::qt::QtPrompts prompts;
    std::vector<std::pair<QString, QString>> gezeigt;
    prompts.anzeigen = [&](QMessageBox& box) { gezeigt.emplace_back(box.windowTitle(), box.text()); };
    prompts.Message(platform::MessageKind::Error, "Unerwartetes Dateiformat.");
    prompts.MessageMitTitel(platform::MessageKind::Error, "Fehler 3377", "Fehler 3377:\nx");
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[0].first, QStringLiteral("Nivora"));
    EXPECT_EQ(gezeigt[0].second, QStringLiteral("Unerwartetes Dateiformat."));
    EXPECT_EQ(gezeigt[1].first, QStringLiteral("Fehler 3377"));
}

TEST(QtPrompts, BusyWindowShowsItsTextUntilClosed)
{
    EnsureUiApp();
    platform::qt::QtPrompts prompts;
    prompts.Busy(true, "Moment bitte ...");
    ASSERT_NE(prompts.BusyWindow(), nullptr);
    EXPECT_TRUE(prompts.BusyWindow()->isVisible());
    const QLabel* text = prompts.BusyWindow()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Moment bitte ..."));
    EXPECT_EQ(text->font().pointSize(), 14);
    // Closing hides the window but keeps the object, which is why BusyWindow() can still be used
    // in the next check.
    prompts.Busy(false, std::string());
    EXPECT_FALSE(prompts.BusyWindow()->isVisible());
}

TEST(QtPrompts, FirstLoadAnswersOkWithoutChangesUnlessADialogIsThere)
{
    EnsureUiApp();
    platform::qt::QtPrompts prompts;
    // Both start values differ from the expected answer, so a call that left its arguments
    // untouched would fail.
    bool spiegeln = true;
    std::string ergebnis = "alt";
    prompts.FirstLoad(0, 5001, spiegeln, ergebnis);
    EXPECT_FALSE(spiegeln);
    EXPECT_EQ(ergebnis, "");

    int start = 0, ende = 0;
    // Once set, this hook answers instead of the default. It gets the range as given and returns
    // its choices through the two references.
    prompts.erstesLaden = [&](QWidget*, int a, int b, bool& s, std::string& e) {
        start = a;
        ende = b;
        s = true;
        e = "10000;1";
    };
    prompts.FirstLoad(0, 5001, spiegeln, ergebnis);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(ende, 5001);
    EXPECT_TRUE(spiegeln);
    EXPECT_EQ(ergebnis, "10000;1");
}

class RefusedFile : public UiTest {};

TEST_F(RefusedFile, ShowsUnexpectedFormatAndNoWindow)
{
    Start();
    // The exchange text is read only while the export switch is on.
    EXPECT_EQ(app_->OpenDocumentFile(Example("f1002-imexport001-weidenweg.exp")), nullptr);
    ProcessEvents();
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0].text, QStringLiteral("Unerwartetes Dateiformat."));
    EXPECT_EQ(meldungen_[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_EQ(Frame().MenueNummer(), 128);
    // A refused file must not enter the recent-file list.
    EXPECT_TRUE(app_->LetzteDateien().isEmpty());
    // The wait window is gone.
    EXPECT_TRUE(!app_->Prompts().BusyWindow() || !app_->Prompts().BusyWindow()->isVisible());
}

TEST_F(RefusedFile, AMissingFileIsReportedAndOpensNothing)
{
    Start();
    EXPECT_EQ(app_->OpenDocumentFile(TempPath(QStringLiteral("gibt-es-nicht.txt"))), nullptr);
    ASSERT_EQ(meldungen_.size(), 1u);
    // The temporary folder differs from run to run, so only the file name is looked for.
    EXPECT_TRUE(meldungen_[0].text.contains(QStringLiteral("gibt-es-nicht.txt")));
    EXPECT_TRUE(Frame().Children().isEmpty());
}

TEST_F(RefusedFile, CommandLineWithARefusedFileEndsTheStart)
{
    AnwendungsOptionen o;
    o.einstellungsDatei = SettingsFile();
    o.appDatenOrdner = AppData();
    // Without this the start could hand the file to an instance already running instead of
    // refusing it itself.
    o.einzelInstanz = false;
    CNivoraApp app(o);
    std::vector<QString> texte;
    // Set before InitInstance, because the message comes up during that call and would otherwise
    // open a real box.
    app.Prompts().anzeigen = [&](QMessageBox& box) { texte.push_back(box.text()); };
    EXPECT_FALSE(app.InitInstance({Example("f1002-imexport001-weidenweg.exp")}));
    EXPECT_FALSE(app.OhneFehlerBeendet());
    EXPECT_EQ(texte, std::vector<QString>{QStringLiteral("Unerwartetes Dateiformat.")});
}

}  // namespace
