// The window of the first-load question: its controls follow the model as the user ticks
// the boxes and types, and it hands back the mirror box and the kilometrage result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestApp.h"
#include "document/ui/VorabanpassungenDlg.h"

namespace {

using dlgtest::Text;

class DialogVorabanpassungen : public ::testing::Test {
protected:
    void SetUp() override { dlgtest::App(); }

    // Null if the control has another type. The tests use the result mostly unchecked, so id and
    // type must match.
    QCheckBox* Box(CVorabanpassungenDlg& d, int id) { return qobject_cast<QCheckBox*>(d.Control(id)); }
    QLineEdit* Edit(CVorabanpassungenDlg& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
    QColor Background(CVorabanpassungenDlg& d, int id)
    {
        return d.Control(id)->palette().color(QPalette::Window);
    }
    // What 1143, 1144 and 1148 show.
    std::string Adjusted(CVorabanpassungenDlg& d)
    {
        // The bars keep the three texts apart; "||" means that they are all empty.
        return Text(d.Control(1143)) + "|" + Text(d.Control(1144)) + "|" + Text(d.Control(1148));
    }
};

const QColor kHell(191, 255, 255);

TEST_F(DialogVorabanpassungen, OpensWithTheRunAsRead)
{
    // Values are passed in tenths: 5001 is shown as 500.1.
    CVorabanpassungenDlg d(0, 5001);
    EXPECT_EQ(dlgtest::Cp(d.windowTitle()), "Datenanpassungen");
    EXPECT_EQ(Text(d.Control(1141)), "0.0");
    EXPECT_EQ(Text(d.Control(1142)), "500.1");
    EXPECT_EQ(Text(d.Control(1145)), "0.0");
    EXPECT_EQ(Text(d.Control(1040)), "500.1");
    EXPECT_EQ(Adjusted(d), "||");
    EXPECT_NE(Background(d, 1143), kHell);
    EXPECT_FALSE(Box(d, 1139)->isChecked());
    EXPECT_TRUE(Box(d, 1138)->isChecked());
    EXPECT_FALSE(Box(d, 1140)->isChecked());
    for (int id : {1145, 1040, 1138, 1146, 1147}) EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Edit(d, 1040)->isReadOnly());
    // isVisible would not do here: it is false for any child as long as the dialog itself has not
    // been shown.
    EXPECT_TRUE(d.Control(2)->isHidden());
    EXPECT_TRUE(qobject_cast<QPushButton*>(d.Control(1))->isDefault());
    EXPECT_EQ(Text(d.Control(1140)),
              "Abfolge der Messwerte \"spiegeln\". Der Startpunkt wird also zum Endpunkt und umgekehrt.");
    dlgtest::Picture(&d, "vorabanpassungen-offen");
}

TEST_F(DialogVorabanpassungen, NewStartKeepsTheLength)
{
    CVorabanpassungenDlg d(0, 5001);
    Box(d, 1139)->click();
    for (int id : {1145, 1040, 1138, 1146, 1147}) EXPECT_TRUE(d.Control(id)->isEnabled()) << id;
    EXPECT_EQ(Adjusted(d), "||");   // ticked, nothing changed yet
    // The end moves along with the start: 1000.0 + 500.1 = 1500.1.
    Edit(d, 1145)->setText("1000");
    EXPECT_EQ(Text(d.Control(1040)), "1500.1");
    EXPECT_EQ(Adjusted(d), "1000.0|1500.1|angepasst");
    EXPECT_EQ(Background(d, 1143), kHell);
    EXPECT_EQ(Background(d, 1144), kHell);
    dlgtest::Picture(&d, "vorabanpassungen-angepasst");
    qobject_cast<QPushButton*>(d.Control(1))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The start is given in tenths, 1000.0 as 10000, followed by 1 for ascending.
    EXPECT_EQ(d.Modell().ergebnis, "10000;1");
    EXPECT_FALSE(d.Modell().spiegeln);
}

TEST_F(DialogVorabanpassungen, DescendingAndMirrored)
{
    CVorabanpassungenDlg d(0, 5001);
    Box(d, 1139)->click();
    Box(d, 1138)->click();
    // Descending, the length is subtracted from the start: 0.0 - 500.1.
    EXPECT_EQ(Text(d.Control(1040)), "-500.1");
    EXPECT_EQ(Adjusted(d), "0.0|-500.1|angepasst");
    Box(d, 1140)->click();
    EXPECT_EQ(Adjusted(d), "-500.1|0.0|angepasst und gespiegelt");
    dlgtest::Picture(&d, "vorabanpassungen-gespiegelt");
    d.accept();
    // Mirroring swapped the two ends shown but leaves the result alone: start 0, then 0 for
    // descending. The swap is handed back through spiegeln.
    EXPECT_EQ(d.Modell().ergebnis, "0;0");
    EXPECT_TRUE(d.Modell().spiegeln);
}

// Ticking the box is not a change in itself. Start and direction still equal what was read, so the
// result is empty and not "0;1".
TEST_F(DialogVorabanpassungen, TickingWithoutChangeGivesNoResult)
{
    CVorabanpassungenDlg d(0, 5001);
    Box(d, 1139)->click();
    d.accept();
    EXPECT_EQ(d.Modell().ergebnis, "");
}

TEST_F(DialogVorabanpassungen, MirrorOnlyAndClosedWithoutOk)
{
    CVorabanpassungenDlg d(0, 5001);
    Box(d, 1140)->click();
    // Without box 1139 the ends as read, 0.0 and 500.1, simply change places.
    EXPECT_EQ(Adjusted(d), "500.1|0.0|gespiegelt");
    EXPECT_EQ(Background(d, 1143), kHell);
    d.reject();
    EXPECT_EQ(d.Modell().ergebnis, "");
    EXPECT_TRUE(d.Modell().spiegeln);
}

TEST_F(DialogVorabanpassungen, StartTextIsRewrittenWhenLeft)
{
    struct Fall {
        const char* eingabe;
        const char* ende;
        const char* danach;
    };
    // 12,5 and 12.5 both mean 125 tenths, so the end is 125 + 5001 = 5126, shown as 512.6. The
    // text abc counts as 0, which leaves the end at 500.1 and is rewritten to 0.0.
    const Fall faelle[] = {{"12,5", "512.6", "12.5"}, {"12.5", "512.6", "12.5"}, {"abc", "500.1", "0.0"}};
    for (const Fall& f : faelle) {
        CVorabanpassungenDlg d(0, 5001);
        Box(d, 1139)->click();
        QLineEdit* e = Edit(d, 1145);
        e->setText(QString::fromUtf8(f.eingabe));
        EXPECT_EQ(Text(e), f.eingabe);   // not rewritten while typing
        EXPECT_EQ(Text(d.Control(1040)), f.ende);
        // Sent by hand because the dialog is not on screen and its field has no real focus to
        // lose.
        QFocusEvent weg(QEvent::FocusOut);
        QApplication::sendEvent(e, &weg);
        EXPECT_EQ(Text(e), f.danach) << f.eingabe;
        // The std::string makes this a comparison of characters; two plain pointers would compare
        // addresses.
        EXPECT_EQ(d.Modell().startNeu, f.danach == std::string("12.5") ? 125 : 0);
    }
}

TEST_F(DialogVorabanpassungen, ShownModally)
{
    bool spiegeln = false;
    // Preset so that an output left untouched would be noticed.
    std::string ergebnis = "alt";
    // Registered before the call, because ShowVorabanpassungenDlg does not return until the dialog
    // has closed. The typed 25 comes back as 250 tenths.
    dlgtest::OnNextModal(
        [](QWidget* w) {
            w->findChild<QCheckBox*>("1139")->click();
            w->findChild<QLineEdit*>("1145")->setText("25");
            w->findChild<QCheckBox*>("1140")->click();
        },
        1);
    EXPECT_TRUE(ShowVorabanpassungenDlg(nullptr, 100, 300, spiegeln, ergebnis));
    EXPECT_TRUE(spiegeln);
    EXPECT_EQ(ergebnis, "250;1");

    // Escape or the close box: no kilometrage, the mirror box still counts.
    dlgtest::OnNextModal([](QWidget* w) { w->findChild<QCheckBox*>("1140")->click(); qobject_cast<QDialog*>(w)->reject(); }, 0);
    EXPECT_FALSE(ShowVorabanpassungenDlg(nullptr, 100, 300, spiegeln, ergebnis));
    EXPECT_TRUE(spiegeln);
    EXPECT_EQ(ergebnis, "");
}

}  // namespace

namespace {

TEST(DialogVorabanpassungenGrenzen, OkWithAStartOutOfRangeSaysSoAndStaysOpen)
{
    dlgtest::App();
    CVorabanpassungenDlg d(0, 5001);
    QStringList meldungen;
    d.melden = [&](const QString& text) { meldungen << text; };
    // Shown for real, so that isVisible can tell a dialog that stayed open from one that closed.
    d.show();
    auto* anpassen = qobject_cast<QCheckBox*>(d.Control(1139));
    auto* start = qobject_cast<QLineEdit*>(d.Control(1145));
    ASSERT_TRUE(anpassen && start);
    anpassen->setChecked(true);
    start->setText(QStringLiteral("99999999999999"));
    // The end field is emptied for such a start and does not keep the earlier 500.1.
    EXPECT_EQ(Text(d.Control(1040)), "");
    d.accept();
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8("au\u00dferhalb"))) << meldungen[0].toStdString();
    EXPECT_TRUE(d.isVisible());
    // A rejected dialog also has the result 0, so this check needs the one on visibility beside
    // it.
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(d.Modell().ergebnis, "");
    EXPECT_EQ(start->text(), QStringLiteral("99999999999999"));

    start->setText(QStringLiteral("1000"));
    EXPECT_EQ(Text(d.Control(1040)), "1500.1");
    // The corrected start goes through in the same dialog, and the count staying at 1 shows that
    // no second message came.
    d.accept();
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Modell().ergebnis, "10000;1");
}

}  // namespace
