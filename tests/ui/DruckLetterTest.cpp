// A Letter sheet in the print path of the desktop program: the printable area reaches the
// evaluation page in the sheet's own size, and the page fits it.

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "UiFixture.h"
#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "platform/Prompts.h"
#include "platform/RecordingSurface.h"
#include "view/ui/NivoraView.h"

TEST(PrintableRect, LetterSheetReachesTheEvaluationPageInItsOwnSize)
{
    EnsureUiApp();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(false);
    for (int rand : {0, 10, 25}) {
        SCOPED_TRACE(rand);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(rand, rand, rand, rand), QPageLayout::Millimeter));
        const platform::qt::LogicalRect r = CNivoraView::PrintableRect(printer);
        // 215.9 mm x 279.4 mm.
        EXPECT_EQ(r.left, rand * 100);
        EXPECT_EQ(r.top, 27940 - rand * 100);
        EXPECT_EQ(r.right, 21590 - rand * 100);
        EXPECT_EQ(r.bottom, rand * 100);

        AnwendungsKontext kontext;
        platform::SilentPrompts prompts;
        CNivoraDoc doc(kontext.vorgabenNeueFahrten, &prompts);
        ASSERT_TRUE(doc.OnOpenDocument(Example("f7-lindenallee.txt").toStdString()));
        platform::RecordingSurface s;
        CDruckAuftrag auftrag(doc, kontext, CDruckAuftrag::Art::Auswertung);
        auftrag.druckbereich = SeitenRechteck{r.left, r.top, r.right, r.bottom};
        ASSERT_GT(auftrag.Print(s).seitenAnzahl, 0);
        // The frame, 255 mm high as laid out, stays on the shorter sheet.
        for (const platform::RectRecord& f : s.Rects()) {
            EXPECT_GE(f.left, r.left);
            EXPECT_LE(f.right, r.right);
            EXPECT_LE(f.top, r.top);
            EXPECT_GE(f.bottom, r.bottom);
        }
    }
}
