// The desktop program's command line, run as the built program: options are options, help and
// version need no viewer, and a word that is no option of ours or Qt's is refused before it
// could be opened or handed to a running viewer.

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "UiFixture.h"

#ifdef NIVORA_DESKTOP_EXE

namespace {

struct Lauf {
    bool beendet = false;
    int status = -1;
    std::string out;
    std::string err;
};

// A run of its own, help and refusals included.
Lauf Starte(const QTemporaryDir& dir, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(ProgrammUmgebung(dir));
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(NIVORA_DESKTOP_EXE), args);
    Lauf l;
    // A viewer that started instead of answering would run until it is stopped.
    l.beendet = p.waitForFinished(30000);
    if (!l.beendet) {
        p.kill();
        p.waitForFinished();
    }
    l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.out = p.readAllStandardOutput().toStdString();
    l.err = p.readAllStandardError().toStdString();
    return l;
}

std::string Version()
{
    return "nivora " + std::to_string(NIVORA_VERSION_MAJOR) + "." + std::to_string(NIVORA_VERSION_MINOR) + "." +
           std::to_string(NIVORA_VERSION_PATCH) + "." + std::to_string(NIVORA_VERSION_TWEAK) + "\n";
}

TEST(NivoraBefehlszeile, HelpAndVersionEndAtOnce)
{
    EnsureUiApp();
    QTemporaryDir dir;
    const QString f7 = Example("f7-lindenallee.txt");
    struct Case {
        QStringList args;
        bool hilfe;   // else the version
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--help")}, true},
        {{QStringLiteral("-h")}, true},
        {{f7, QStringLiteral("--help")}, true},
        {{QStringLiteral("--help"), QStringLiteral("--bogus")}, true},
        {{QStringLiteral("--version")}, false},
        {{QStringLiteral("-v")}, false},
        // Qt's own options stay Qt's.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-v")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Lauf l = Starte(dir, c.args);
        ASSERT_TRUE(l.beendet);
        EXPECT_EQ(l.status, 0) << l.err;
        EXPECT_EQ(l.err, "");
        if (c.hilfe) {
            EXPECT_EQ(l.out.rfind("Usage: nivora [FILE...]\n", 0), 0u) << l.out;
            for (const char* o : {"/p FILE", "/pt FILE PRINTER", "--screenshot OUT.png", "-h, --help",
                                  "-v, --version", "--  "})
                EXPECT_NE(l.out.find(std::string("  ") + o), std::string::npos) << o << "\n" << l.out;
        } else {
            EXPECT_EQ(l.out, Version());
        }
    }
    // Nothing was opened: no recent-file list was started.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Nivora4/recent.txt"))));
}

TEST(NivoraBefehlszeile, UnknownOptionsAndMissingValuesAreRefused)
{
    EnsureUiApp();
    QTemporaryDir dir;
    const QString f7 = Example("f7-lindenallee.txt");
    struct Case {
        QStringList args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--bogus")}, "unknown option '--bogus'"},
        {{QStringLiteral("--bogus=1"), f7}, "unknown option '--bogus'"},
        {{f7, QStringLiteral("-x")}, "unknown option '-x'"},
        {{QStringLiteral("/p")}, "/p needs FILE"},
        {{QStringLiteral("/p"), f7, QStringLiteral("/pt"), f7}, "only one /pt FILE"},
        {{QStringLiteral("/p"), f7, f7}, "/p prints one FILE; give the others alone"},
        {{QStringLiteral("--screenshot")}, "--screenshot needs OUT.png"},
        {{QStringLiteral("--screenshot"), QStringLiteral("a.png"), QStringLiteral("/p"), f7},
         "/p and --screenshot do not go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Lauf l = Starte(dir, c.args);
        ASSERT_TRUE(l.beendet);
        EXPECT_EQ(l.status, 2);
        EXPECT_EQ(l.out, "");
        EXPECT_EQ(l.err, "nivora: error: " + c.error + "\nTry 'nivora --help' for more information.\n");
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Nivora4/recent.txt"))));
}

// With a viewer running, help, version and a wrong option are answered by the new start
// itself: none of them is handed to the running one as a file to open.
TEST(NivoraBefehlszeile, ARunningViewerIsNotHandedOptions)
{
    EnsureUiApp();
    QTemporaryDir dir;
    QProcess erste;
    erste.setProcessEnvironment(ProgrammUmgebung(dir));
    erste.setWorkingDirectory(dir.path());
    erste.start(QStringLiteral(NIVORA_DESKTOP_EXE), QStringList());
    ASSERT_TRUE(erste.waitForStarted(10000));
    // It listens once its channel's socket is there.
    auto lauscht = [&] {
        for (QDirIterator it(dir.path(), QDir::System | QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            if (it.next().endsWith(QStringLiteral(".socket"))) return true;
        return false;
    };
    QElapsedTimer t;
    t.start();
    while (!lauscht() && t.elapsed() < 20000) QThread::msleep(50);
    ASSERT_TRUE(lauscht()) << "the first viewer did not start its channel";

    const Lauf hilfe = Starte(dir, {QStringLiteral("--help")});
    EXPECT_EQ(hilfe.status, 0);
    EXPECT_EQ(hilfe.out.rfind("Usage: nivora", 0), 0u) << hilfe.out;
    const Lauf version = Starte(dir, {QStringLiteral("-v")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, Version());
    const Lauf falsch = Starte(dir, {QStringLiteral("--bogus")});
    EXPECT_EQ(falsch.status, 2);
    EXPECT_NE(falsch.err.find("unknown option '--bogus'"), std::string::npos) << falsch.err;

    EXPECT_EQ(erste.state(), QProcess::Running);
    erste.kill();
    erste.waitForFinished();
}

// After "--" every word is a file, one that begins with "-" too.
TEST(NivoraBefehlszeile, DoubleDashEndsTheOptions)
{
    EnsureUiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt"), dir.filePath(QStringLiteral("-linden.txt"))));
    const QString bild = dir.filePath(QStringLiteral("bild.png"));
    const Lauf l = Starte(dir, {QStringLiteral("--screenshot=") + bild, QStringLiteral("--"), QStringLiteral("-linden.txt")});
    ASSERT_TRUE(l.beendet);
    EXPECT_EQ(l.status, 0) << l.err;
    // Opened without a message (none about a file "--").
    EXPECT_NE(l.err.find("nivora: wrote " + bild.toStdString() + "\n"), std::string::npos) << l.err;
    EXPECT_EQ(l.err.find("nivora: warning"), std::string::npos) << l.err;
    EXPECT_EQ(l.err.find("nivora: error"), std::string::npos) << l.err;
    EXPECT_TRUE(QFileInfo(bild).size() > 0);
}

}  // namespace

#endif
