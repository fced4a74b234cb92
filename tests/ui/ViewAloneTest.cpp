// The diagram view on its own: no application, no main frame, only the interface it talks up
// through, recorded.

#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "platform/Prompts.h"
#include "platform/qt/QtSettings.h"
#include "resources/Befehle.h"
#include "view/ui/AnsichtRahmen.h"
#include "view/ui/NivoraView.h"

using namespace befehl;

namespace {

// Writes each call down as text in the order it comes, so a test can compare the whole sequence at
// once and notice a missing, extra or misplaced call.
struct Rahmen : CAnsichtRahmen {
    std::vector<std::string> aufrufe;
    QString pdf;
    // Two empty stations give "distanz |".
    void ShowDistance(const std::string& a, const std::string& b) override { aufrufe.push_back("distanz " + a + "|" + b); }
    void UpdateFileViewer() override { aufrufe.push_back("viewer"); }
    void SetDruckerQuer(bool quer) override { aufrufe.push_back(quer ? "quer" : "hoch"); }
    void SetDruckAktiv(bool aktiv) override { aufrufe.push_back(aktiv ? "druck an" : "druck aus"); }
    void DruckerVorbereiten(QPrinter& printer) override
    {
        aufrufe.push_back("vorbereiten");
        printer.setOutputFileName(pdf);
        // Whatever a printer object may carry over, the job prints all pages of its kind.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
    }
    void DruckerMerken(const QPrinter&) override { aufrufe.push_back("merken"); }
};

struct Meldungen : platform::Prompts {
    std::vector<std::string> texte;
    void Message(platform::MessageKind, const std::string& text) override { texte.push_back(text); }
};

class ViewAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApp();
        ASSERT_TRUE(dir_.isValid());
        einstellungen_ = std::make_unique<platform::qt::QtSettings>(dir_.filePath("s.ini").toStdString());
        rahmen_.pdf = dir_.filePath("druck.pdf");
        doc_ = std::make_shared<CNivoraDoc>(VORGABEN(), &meldungen_);
        ASSERT_TRUE(doc_->OnOpenDocument(Example("f7-lindenallee.txt").toStdString()));
        // The view gets references to members of this fixture and a pointer to rahmen_, so they
        // must outlive it.
        view_ = std::make_unique<CNivoraView>(AnsichtUmgebung{kontext_, *einstellungen_, meldungen_, dialoge_, &rahmen_}, doc_);
        view_->resize(800, 600);
        view_->show();
        // repaint draws at once instead of waiting for the event loop, so each test starts with a
        // view that has been painted.
        view_->viewport()->repaint();
    }

    QTemporaryDir dir_;
    AnwendungsKontext kontext_;
    std::unique_ptr<platform::qt::QtSettings> einstellungen_;
    Meldungen meldungen_;
    AnsichtDialoge dialoge_;
    Rahmen rahmen_;
    std::shared_ptr<CNivoraDoc> doc_;
    // Declared last and therefore destroyed first, while the document, the frame and the settings
    // it was given still exist.
    std::unique_ptr<CNivoraView> view_;
};

TEST_F(ViewAlone, TalksUpOnlyThroughItsFrameInterface)
{
    // Drops what opening and painting in SetUp have recorded.
    rahmen_.aufrufe.clear();
    view_->OnActivate();
    EXPECT_EQ(rahmen_.aufrufe, (std::vector<std::string>{"viewer", "distanz |"}));

    // A print without dialog: landscape, a fresh job with all pages, the flag around drawing.
    rahmen_.aufrufe.clear();
    view_->OnCommand(kDruckenDirekt);
    // The flag is switched on and off once around the whole job. "merken" is absent: printing
    // without a dialog leaves nothing for the frame to remember.
    EXPECT_EQ(rahmen_.aufrufe, (std::vector<std::string>{"quer", "vorbereiten", "druck an", "druck aus"}));
    // The printer came back from the frame with the range 2 to 2; obeying it would give one page
    // instead of all.
    EXPECT_EQ(PdfPages(rahmen_.pdf), view_->Ansicht().Layout().SeitenAnzahl());
    EXPECT_EQ(view_->letzterAuftrag.von, 1);
    EXPECT_EQ(view_->letzterAuftrag.bis, 2);
    EXPECT_TRUE(meldungen_.texte.empty());
    // Without dialogs given, their commands are not the view's.
    EXPECT_FALSE(view_->HasHandler(kAuswertung));
    EXPECT_FALSE(view_->HasHandler(kStreckenabschnitte));
}

}  // namespace
