// Two real `nivora` processes: the first runs in a virtual X display (Xvfb) with its
// settings folder blocked and the guard on; later starts hand their files to it. What the first
// shows is read from the window titles with xdotool.

#include "ErsteInstanz.h"
#include "base/Version.h"

#ifdef NIVORA_DESKTOP_EXE

namespace {

class ZweiStarts : public ErsteInstanzTest {};

TEST_F(ZweiStarts, BlockedSettingsFolderThenLaterStartsHandTheirFilesToTheFirst)
{
    {
        // A plain file where the settings folder belongs.
        QFile blockiert(dir_.filePath(QStringLiteral("data/Nivora4")));
        ASSERT_TRUE(blockiert.open(QIODevice::WriteOnly));
        blockiert.write("kein Ordner");
    }
    // A measurement with a processing state opens without any question or message.
    for (const char* endung : {"", ".zi4"})
        ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt") + QLatin1String(endung),
                                dir_.filePath(QStringLiteral("zweite.txt")) + QLatin1String(endung)));
    StartErste();
    ASSERT_TRUE(FensterDa(QStringLiteral("^Fehler 3377$")));

    // While the message is open, a second start hands over its file and ends.
    QString fehler;
    EXPECT_EQ(WeitererStart(dir_.filePath(QStringLiteral("zweite.txt")), &fehler), 0) << fehler.toStdString();
    EXPECT_EQ(erste_.state(), QProcess::Running);

    // OK on the message: start-up goes on, the main window opens the handed-over file.
    Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Fehler 3377$"), QStringLiteral("key"),
             QStringLiteral("--window"), QStringLiteral("%1"), QStringLiteral("Return")});
    EXPECT_TRUE(FensterDa(QStringLiteral("^Nivora 4\\.5\\.51 - zweite\\.txt"))) << Fenster();

    // A processing-state file opens the measurement beside it, in the same window.
    EXPECT_EQ(WeitererStart(Example("f7-lindenallee.txt.zi4"), &fehler), 0) << fehler.toStdString();
    EXPECT_TRUE(FensterDa(QStringLiteral("^Nivora 4\\.5\\.51 - f7-lindenallee\\.txt"))) << Fenster();
    EXPECT_EQ(Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Nivora 4\\.5\\.51")})
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
              1);
    EXPECT_EQ(erste_.state(), QProcess::Running);
}

TEST_F(ZweiStarts, AFirstThatDiedLeavesNoGuardBehind)
{
    // Offscreen: nothing is shown, so nothing waits for a user.
    auto starte = [&](QProcess& p) {
        QProcessEnvironment env = Umgebung();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(NIVORA_DESKTOP_EXE), QStringList());
        ASSERT_TRUE(p.waitForStarted(10000));
    };
    auto guardDa = [&] {
        for (int i = 0; i < 200; ++i) {
            if (!QDir(dir_.path()).entryList({QStringLiteral("Nivora_" NIVORA_VERSION_KURZ "_Class*.socket")}, QDir::System).isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    };
    QProcess tot;
    starte(tot);
    ASSERT_TRUE(guardDa());
    tot.kill();   // no clean end: lock file and socket stay behind
    tot.waitForFinished(5000);

    starte(erste_);
    // The new one takes the guard over and runs; a further start hands over to it.
    EXPECT_FALSE(erste_.waitForFinished(1500));
    QString fehler;
    EXPECT_EQ(WeitererStart(Example("f7-lindenallee.txt"), &fehler), 0) << fehler.toStdString();
    EXPECT_EQ(erste_.state(), QProcess::Running);
}

}  // namespace

#endif
