// The about box: caption, program name, purpose, labels and the neutral contact block.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "DialogTestApp.h"
#include "UiFixture.h"
#include "document/ui/AboutDlg.h"
#include "resources/Hersteller.h"
#include "base/Version.h"

namespace {

// Builds the about box and reads its widgets directly: first the caption and labels, then the
// contact field, which is shown on screen so that its layout can be measured, and finally the two
// links.
TEST(AboutDlg, ShowsNameVersionPurposeAndContact)
{
    EnsureUiApp();
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Info über Nivora"));
    QStringList texte;
    // The labels are searched by their whole text, so the line break within the purpose has to
    // match too.
    for (const QLabel* l : dlg.findChildren<QLabel*>()) texte << l->text();
    for (const char* t : {"Nivora " NIVORA_VERSION_KURZ, "Programm zur Darstellung und Auswertung der \nMessdaten von Zodureduven",
                          "Entwicklung, Vertrieb und Service:", "E-Mail:", "direkt zur Website:"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;

    EXPECT_TRUE(dlg.Kontakt()->isReadOnly());
    const QStringList zeilen = dlg.Kontakt()->toPlainText().split('\n');
    EXPECT_EQ(zeilen, (QStringList{hersteller::kName, hersteller::kTelefon, hersteller::kFax, hersteller::kEMail}));
    // The fourth line is shown whole, without scrolling.
    dlg.show();
    // Lets the pending show and layout events run, since the positions below depend on the final
    // size.
    QApplication::processEvents();
    QTextCursor ende(dlg.Kontakt()->document());
    ende.movePosition(QTextCursor::End);
    // cursorRect counts from the top of the viewport, so a bottom edge within its height means
    // that the last line is in view.
    EXPECT_LE(dlg.Kontakt()->cursorRect(ende).bottom(), dlg.Kontakt()->viewport()->height());
    // A maximum of 0 leaves the scroll bar no way to go.
    EXPECT_EQ(dlg.Kontakt()->verticalScrollBar()->maximum(), 0);
    dlgtest::Picture(&dlg, "info");

    EXPECT_TRUE(dlg.EMailLink()->text().contains(QStringLiteral("mailto:") + hersteller::kEMailAdresse));
    EXPECT_TRUE(dlg.WebLink()->text().contains(hersteller::kWebAdresse));
    EXPECT_TRUE(dlg.WebLink()->text().contains(QStringLiteral("color:#0000ff")));
    EXPECT_EQ(dlg.WebLink()->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
