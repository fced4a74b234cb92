// The desktop program as a whole: `nivora --screenshot OUT.png FILE` opens the example, draws
// the main window once and saves it.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "UiFixture.h"

#ifdef NIVORA_DESKTOP_EXE

namespace {

TEST(Screenshot, MainWindowWithTheOpenedExample)
{
    EnsureUiApp();
    QTemporaryDir dir;
    const QString bild = dir.filePath(QStringLiteral("fenster.png"));
    QProcess p;
    p.setProcessEnvironment(ProgrammUmgebung(dir));
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(NIVORA_DESKTOP_EXE), {QStringLiteral("--screenshot"), bild, Example("f7-lindenallee.txt")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QImage image(bild);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1400);
    EXPECT_EQ(image.height(), 900);
    // The diagram is drawn: the middle of the window holds more than one colour.
    QSet<QRgb> farben;
    for (int y = 200; y < 700; y += 7)
        for (int x = 100; x < 1300; x += 7) farben.insert(image.pixel(x, y));
    EXPECT_GT(farben.size(), 5);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Nivora4/recent.txt"))));
}

TEST(Screenshot, ARefusedFileEndsWithTheMessageAndFailure)
{
    EnsureUiApp();
    QTemporaryDir dir;
    QProcess p;
    p.setProcessEnvironment(ProgrammUmgebung(dir));
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(NIVORA_DESKTOP_EXE),
            {QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")), Example("f1002-imexport001-weidenweg.exp")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("Unerwartetes Dateiformat."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.png"))));
}

}  // namespace

#endif
