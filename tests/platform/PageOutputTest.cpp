/*
 * Sends small drawings through PageOutput and inspects what lands on disk: PDF with pdfinfo, SVG
 * by searching its text and rendering it back, PNG by its pixels. A successful run goes through
 * Open, then BeginPage and EndPage on the surface from GetSurface, then Close, after which Files
 * names the results. Coordinates are hundredths of a millimetre with y growing upward, so a
 * landscape A4 sheet is 29700 wide and 21000 high. Errors come back as a false result and a text,
 * never as an exception the tests would have to catch.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <string>

#include "GuiApp.h"
#include "platform/qt/PageOutput.h"

using namespace platform;
using platform::qt::Orientation;
using platform::qt::PageOutput;

namespace {

// gtest builds a new fixture for every test, so each test gets its own empty folder, which
// QTemporaryDir deletes with the fixture.
class PageOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        // A fatal failure in SetUp keeps gtest from running the test body, which would have no
        // folder to write to.
        ASSERT_TRUE(dir_.isValid());
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Two pages with a frame, a hatched area and a text naming the page.
    static void DrawTwoPages(Surface& s, int width, int height)
    {
        for (int page = 1; page <= 2; ++page) {
            s.BeginPage(page);
            s.SetPen({Rgb(0, 0, 0), 10, false});
            // The final true switches the brush off, so the frame is an outline only. The hatched
            // area below switches the pen off the same way, which leaves nothing but hatch lines
            // for InkOfSvgPage to count there.
            s.SetBrush({0, Hatch::None, true});
            s.Rect(1000, height - 1000, width - 1000, 1000);
            s.SetPen({0, 0, true});
            s.SetBrush({Rgb(80, 80, 80), Hatch::BDiagonal, false});
            s.Rect(2000, 5000, 6000, 3000);
            s.SetFont({"Arial", 450, 400, false, false, false, 1});
            // The bytes after the page number are UTF-8 for a sum sign and a superscript two, so
            // text beyond ASCII is covered as well.
            s.Text(2000, height - 2000, "Seite " + std::to_string(page) + " \xE2\x88\x91 p\xC2\xB2");
            s.EndPage();
        }
    }

    // Gives an empty string when the file cannot be opened, so the searches in the tests fail with
    // a message instead of crashing.
    static std::string Read(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }

    struct Ink {
        int inside = 0;
        int outside = 0;
    };
    struct Pixels {
        int left, top, right, bottom;   // inclusive
        bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };
    // Renders an SVG page at 0.05 pixels per logical unit and counts the dark pixels of an
    // area that lie inside and outside a rectangle.
    static Ink InkOfSvgPage(const std::string& file, Pixels area, Pixels rect)
    {
        QSvgRenderer renderer(QString::fromStdString(file));
        EXPECT_TRUE(renderer.isValid()) << file;
        // 29700 x 0.05 = 1485 and 21000 x 0.05 = 1050. The size fits landscape pages only;
        // render() fills the whole image, so a portrait page would come out distorted.
        QImage img(1485, 1050, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, which could otherwise be counted as ink.
        img.fill(Qt::white);
        QPainter painter(&img);
        renderer.render(&painter);
        painter.end();
        Ink ink;
        // Both limits are inclusive, like Contains. The caller picks an area free of other
        // drawing, since any dark pixel in it counts, whatever shape it came from.
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                if (qGray(img.pixel(x, y)) < 200) ++(rect.Contains(x, y) ? ink.inside : ink.outside);
        return ink;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(PageOutputTest, PdfIsOneA4FileWithAPagePerPage)
{
    struct Case {
        Orientation orientation;
        const char* name;
        const char* size;
    };
    // The upper-case extension shows that the format is chosen without regard to case. 297 mm x 72
    // / 25.4 gives 842 points and 210 mm gives 595.
    for (const Case& c : {Case{Orientation::Landscape, "diagramm.PDF", "Page size:       842 x 595 pts (A4)"},
                          Case{Orientation::Portrait, "auswertung.pdf", "Page size:       595 x 842 pts (A4)"}}) {
        PageOutput out;
        std::string error;
        const std::string path = Path(c.name);
        ASSERT_TRUE(out.Open(path, c.orientation, error)) << error;
        // The sheet's lower left corner is 0, 0, so its right and top values are the width and
        // height DrawTwoPages wants.
        const qt::LogicalRect sheet = PageOutput::SheetRect(c.orientation);
        DrawTwoPages(out.GetSurface(), sheet.right, sheet.top);
        ASSERT_TRUE(out.Close(error)) << error;
        EXPECT_EQ(out.PageCount(), 2);
        ASSERT_EQ(out.Files(), std::vector<std::string>({path}));
        EXPECT_EQ(Read(path).substr(0, 4), "%PDF");

        // The pdfinfo tool must be on the search path; if it cannot start, waitForFinished returns
        // false and the test stops here.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
        ASSERT_TRUE(info.waitForFinished(30000));
        const std::string text = info.readAllStandardOutput().toStdString();
        EXPECT_NE(text.find("Pages:           2"), std::string::npos) << text;
        EXPECT_NE(text.find(c.size), std::string::npos) << text;
    }
}

TEST_F(PageOutputTest, PagesOntoADeviceTheCallerOwns)
{
    // A printer is such a device; a PDF writer stands in for it here, with margins.
    const std::string path = Path("drucker.pdf");
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    PageOutput out;
    std::string error;
    // A4 is 210 x 297 mm; less 10 mm on every side leaves 190 x 277 mm, hence 19000 x 27700. The
    // rectangle's order is left, top, right, bottom.
    ASSERT_TRUE(out.Open(writer, {0, 27700, 19000, 0}, error)) << error;   // the printable area
    DrawTwoPages(out.GetSurface(), 19000, 27700);
    ASSERT_TRUE(out.Close(error)) << error;
    EXPECT_EQ(out.PageCount(), 2);
    EXPECT_TRUE(out.Files().empty()) << "the device's file is the caller's";
    // 600 dots per inch over the 2540 logical units of an inch is about 0.236 pixels per unit. The
    // mapping can still be read after Close.
    EXPECT_NEAR(out.GetSurface().Mapping().scale, 600 / 2540.0, 0.002);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_NE(info.readAllStandardOutput().toStdString().find("Pages:           2"), std::string::npos);
}

TEST_F(PageOutputTest, SvgPerPageWithItsText)
{
    PageOutput out;
    std::string error;
    const std::string path = Path("seite.svg");
    ASSERT_TRUE(out.Open(path, Orientation::Landscape, error)) << error;
    DrawTwoPages(out.GetSurface(), 29700, 21000);
    ASSERT_TRUE(out.Close(error)) << error;
    // The page number goes in front of the extension, and Files lists the pages in the order they
    // were drawn.
    ASSERT_EQ(out.Files(), std::vector<std::string>({Path("seite-1.svg"), Path("seite-2.svg")}));
    for (int page = 1; page <= 2; ++page) {
        const std::string svg = Read(out.Files()[page - 1]);
        EXPECT_NE(svg.find("width=\"297mm\""), std::string::npos) << svg.substr(0, 600);
        EXPECT_NE(svg.find("height=\"210mm\""), std::string::npos);
        // 29700 units across 297 mm make one SVG unit a hundredth of a millimetre, the same as a
        // logical unit.
        EXPECT_NE(svg.find("viewBox=\"0 0 29700 21000\""), std::string::npos);
        EXPECT_NE(svg.find("Seite " + std::to_string(page) + " \xE2\x88\x91 p\xC2\xB2"), std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "no file under the bare name";

    // Rendered back, the hatch stays inside its rectangle (logical 2000..6000 x 3000..5000): the
    // generator does not clip, so the lines must be cut before they get there.
    const Ink ink = InkOfSvgPage(out.Files()[0], {60, 780, 360, 930}, {99, 799, 301, 901});
    // At 0.05 pixels per unit the hatch fills columns 100 to 300 and rows 800 to 900, and the
    // rectangle allows one pixel more for smoothed edges. The counted area begins at column 60,
    // right of the frame line at column 50, and ends at row 930, above the one at row 1000.
    EXPECT_GT(ink.inside, 200);
    EXPECT_EQ(ink.outside, 0);
}

TEST_F(PageOutputTest, SvgTextRectIsCutToItsRectangle)
{
    PageOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(Path("rahmen.svg"), Orientation::Landscape, error)) << error;
    Surface& s = out.GetSurface();
    s.BeginPage(1);
    s.SetFont({"Arial", 1500, 400, false, false, false, 0});
    // The text is far wider than the 4000 units of the rectangle, so its right part has to be cut
    // away.
    s.TextRect(2000, 15000, 6000, 13000, "Ueberschreitung", HAlign::Left, VAlign::Top);
    s.EndPage();
    ASSERT_TRUE(out.Close(error)) << error;

    // The rectangle covers columns 100 to 300 and rows (21000 - 15000) x 0.05 = 300 to 400. The
    // area reaches on to column 900, where uncut letters would show up.
    const Ink ink = InkOfSvgPage(out.Files().at(0), {50, 250, 900, 450}, {99, 299, 301, 401});
    EXPECT_GT(ink.inside, 1000);
    EXPECT_EQ(ink.outside, 0);
}

// At 150 dpi the sheet is 297 / 25.4 x 150 = 1754 pixels wide and 1240 high. The frame pen of 10
// units covers only 0.59 of a pixel, so its smoothed line is grey and the check asks for less than
// 160, not for black.
TEST_F(PageOutputTest, PngPerPageAt150Dpi)
{
    PageOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(Path("seite.png"), Orientation::Landscape, error)) << error;
    DrawTwoPages(out.GetSurface(), 29700, 21000);
    ASSERT_TRUE(out.Close(error)) << error;
    ASSERT_EQ(out.Files().size(), 2u);
    for (const std::string& file : out.Files()) {
        QImage img(QString::fromStdString(file));
        ASSERT_FALSE(img.isNull()) << file;
        EXPECT_EQ(img.width(), 1754);
        EXPECT_EQ(img.height(), 1240);
        EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255)) << "white sheet";
        // The frame line at logical x = 1000 is 59 pixels from the left edge.
        EXPECT_LT(qGray(img.pixel(59, 620)), 160);
    }

    PageOutput portrait;
    ASSERT_TRUE(portrait.Open(Path("hoch.png"), Orientation::Portrait, error)) << error;
    // A page that is begun and ended with nothing drawn on it still produces a file.
    portrait.GetSurface().BeginPage(7);
    portrait.GetSurface().EndPage();
    ASSERT_TRUE(portrait.Close(error));
    ASSERT_EQ(portrait.Files(), std::vector<std::string>({Path("hoch-7.png")})) << "named by the page number";
    EXPECT_EQ(QImage(QString::fromStdString(portrait.Files()[0])).size(), QSize(1240, 1754));
}

// One PageOutput is used throughout, so a failed Open or Close must leave it ready for the next
// Open.
TEST_F(PageOutputTest, FailuresAreReportedNotThrown)
{
    PageOutput out;
    std::string error;
    EXPECT_FALSE(out.Open(Path("seite.txt"), Orientation::Landscape, error));
    EXPECT_EQ(error, "Das Ausgabeformat von " + Path("seite.txt") + " ist unbekannt (erwartet: .pdf, .svg oder .png).");

    const std::string missing = Path("fehlt/diagramm.pdf");
    EXPECT_FALSE(out.Open(missing, Orientation::Landscape, error));
    EXPECT_EQ(error, "Die Datei " + missing + " kann nicht geschrieben werden (No such file or directory).");
    // For formats with a file per page, Open already fails on the path of page 1 and names that
    // path in the error.
    EXPECT_FALSE(out.Open(Path("fehlt/x.png"), Orientation::Landscape, error));
    EXPECT_EQ(error, "Die Datei " + Path("fehlt/x-1.png") + " kann nicht geschrieben werden (No such file or directory).");

    // A page file that cannot be written half way: a folder sits where page 2 should go.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("b-2.png")));
    ASSERT_TRUE(out.Open(Path("b.png"), Orientation::Landscape, error)) << error;
    DrawTwoPages(out.GetSurface(), 29700, 21000);
    // Drawing goes on without a sign of trouble; the failed page is reported by Close, and Files
    // keeps only the page that was written.
    EXPECT_FALSE(out.Close(error));
    EXPECT_EQ(error, "Die Datei " + Path("b-2.png") + " kann nicht geschrieben werden (is a folder).");
    EXPECT_EQ(out.Files(), std::vector<std::string>({Path("b-1.png")}));

    // Nothing drawn, nothing written.
    ASSERT_TRUE(out.Open(Path("leer.pdf"), Orientation::Landscape, error));
    // Close without any page is a success, and Open alone leaves no file behind.
    EXPECT_TRUE(out.Close(error));
    EXPECT_TRUE(out.Files().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("leer.pdf"))));
}

TEST(PageOutputNames, PagePathAndSheet)
{
    EXPECT_EQ(PageOutput::PagePath("out/x.svg", 2), "out/x-2.svg");
    // Only a dot after the last separator starts an extension, so the one in the folder name is
    // left alone. The next line shows the same for backslashes.
    EXPECT_EQ(PageOutput::PagePath("a.b/seite", 1), "a.b/seite-1");
    EXPECT_EQ(PageOutput::PagePath("C:\\p.q\\s.PNG", 10), "C:\\p.q\\s-10.PNG");
    const qt::LogicalRect land = PageOutput::SheetRect(Orientation::Landscape);
    EXPECT_EQ(std::vector<int>({land.left, land.top, land.right, land.bottom}), std::vector<int>({0, 21000, 29700, 0}));
    const qt::LogicalRect port = PageOutput::SheetRect(Orientation::Portrait);
    EXPECT_EQ(std::vector<int>({port.left, port.top, port.right, port.bottom}), std::vector<int>({0, 29700, 21000, 0}));
}
