// The bounds of a hand-over as the two starts see them: a second start with more than a
// message may hold says why and sends nothing, a refusal of the running one reaches the user,
// messages of earlier builds are still understood, and the files of one hand-over that fail
// are told in one message.

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

#include "UiFixture.h"
#include "ZweiterStart.h"
#include "document/UebergabeNachricht.h"
#include "document/NivoraDoc.h"
#include "document/ui/ChildFrame.h"
#include "document/ui/MainFrame.h"
#include "base/Text.h"
#include "base/Version.h"

namespace {

using Ergebnis = CEinzelInstanz::Ergebnis;

// Plays both sides of a hand-over within the test process, from the bytes of the message to the
// files opened by the receiver. Two starts find each other through a shared folder and the channel
// name derived there, so the folder given to both sides must be the same. What arrives through the
// event loop is awaited with Warten, or given a round of events before it is counted. Reasons come
// back in code page 1252 and pass through Utf8 before they are compared.
QString Utf8(const std::string& cp1252)
{
    return QString::fromStdString(platform::FromCp1252(cp1252));
}

// Gives up after 300 rounds, which is no fixed time: a round lasts about 10 ms at most and ends
// sooner when no event is pending. The condition is asked once more at the end, so a success in
// the last round still counts.
template <class F>
bool Warten(F cond)
{
    for (int i = 0; i < 300 && !cond(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}

TEST(UebergabeGrenzen, MessagesAsEarlierBuildsWroteThemAreReadAlike)
{
    // The names cover a blank, an umlaut, characters outside code page 1252, one that takes two
    // UTF-16 units, and a null string.
    const QStringList dateien{QStringLiteral("/a/b c.txt"), QString::fromUtf8("/d/Straße.dat.zi4"),
                              QString::fromUtf8("/e/測定 \U0001F600.txt"), QString()};
    QByteArray alt;
    {
        // Builds the message with QDataStream alone, a tag followed by the list, so the reader is
        // tested against bytes that Schreiben did not produce.
        QDataStream out(&alt, QIODevice::WriteOnly);
        out << QStringLiteral("nivora-uebergabe-1") << dateien;
    }
    const uebergabe::Ergebnis e = uebergabe::Lesen(std::string_view(alt.constData(), static_cast<std::size_t>(alt.size())));
    ASSERT_EQ(e.status, uebergabe::Status::Fertig) << e.grund;
    ASSERT_EQ(e.namen.size(), 4u);
    for (int i = 0; i < dateien.size(); ++i)
        EXPECT_EQ(QString::fromUtf16(e.namen[i].data(), static_cast<qsizetype>(e.namen[i].size())), dateien[i]);
    // And what this build writes, an earlier one reads.
    const std::string neu = uebergabe::Schreiben(e.namen);
    QDataStream in(QByteArray(neu.data(), static_cast<qsizetype>(neu.size())));
    QString tag;
    QStringList gelesen;
    in >> tag >> gelesen;
    EXPECT_EQ(tag, QStringLiteral("nivora-uebergabe-1"));
    // QString treats null and empty as equal, so the last name may come back as either.
    EXPECT_EQ(gelesen, (QStringList{dateien[0], dateien[1], dateien[2], QString(QLatin1String(""))}));
}

class UebergabeGrenzenApp : public UiTest {};

TEST_F(UebergabeGrenzenApp, ASecondStartOverTheBoundsSaysWhyAndSendsNothing)
{
    struct Fall {
        const char* name;
        QStringList dateien;
        const char* grund;
    };
    QStringList viele;
    // The <= is intended: counting from 0 to 4096 gives 4097 names, one more than allowed.
    for (int i = 0; i <= static_cast<int>(uebergabe::kHoechstensNamen); ++i) viele << QStringLiteral("/m/%1.txt").arg(i);
    const std::vector<Fall> faelle = {
        {"too many", viele, "Die Übergabe nennt 4097 Dateien; höchstens 4096 werden auf einmal geöffnet."},
        {"too long", {QStringLiteral("/") + QString(5000, QLatin1Char('n'))},
         "Ein Dateiname der Übergabe ist 5001 Zeichen lang; höchstens 4096 sind möglich."},
    };
    // Name and folder have to match those the application below uses. Otherwise it would find no
    // running instance and become the first one itself.
    CEinzelInstanz erste(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), GuardFolder());
    ASSERT_EQ(erste.Erwerben(), Ergebnis::Erste);
    QSignalSpy gerufen(&erste, &CEinzelInstanz::aktivierungGewuenscht);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        AnwendungsOptionen o;
        o.einstellungsDatei = SettingsFile();
        o.appDatenOrdner = AppData();
        o.einzelInstanzOrdner = GuardFolder();
        o.einzelInstanzWarteMs = 1000;
        CNivoraApp zweite(o);
        std::vector<QString> texte;
        // Installed before InitInstance, which reports the refusal while it runs.
        zweite.Prompts().anzeigen = [&](QMessageBox& box) { texte.push_back(box.text()); };
        EXPECT_FALSE(zweite.InitInstance(f.dateien));
        EXPECT_FALSE(zweite.OhneFehlerBeendet());
        ASSERT_EQ(texte.size(), 1u);
        EXPECT_EQ(texte[0], QString::fromUtf8("Nivora läuft bereits und hat die Dateien nicht übernommen:\n") +
                                QString::fromUtf8(f.grund));
        // Delivers anything that was sent to the first instance after all. Without this round the
        // count of 0 would prove little.
        QCoreApplication::processEvents();
        EXPECT_EQ(gerufen.count(), 0);
    }
}

TEST(UebergabeGrenzen, ARefusalOfTheRunningOneReachesTheSecondStart)
{
    EnsureUiApp();
    QTemporaryDir dir;
    // A running one that refuses every message with its reason.
    CEinzelInstanz probe(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir.path());
    // The lock file carries the channel's name with the last suffix replaced by .lock. Holding it
    // makes the second start believe that an instance is running, so it turns to the channel.
    QLockFile gehalten(QDir(dir.path()).filePath(QFileInfo(probe.KanalName()).completeBaseName() + QStringLiteral(".lock")));
    ASSERT_TRUE(gehalten.tryLock(0));
    QLocalServer server;
    ASSERT_TRUE(server.listen(probe.KanalName()));
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
            s->readAll();
            // The answer is "nein", a blank, the reason and a line end. The caller gets the bare
            // reason, as the last check shows.
            s->write(QString::fromUtf8("nein Die Übergabe ist größer als 4194304 Bytes.\n").toUtf8());
            // Pending data is still written before the socket closes, so the answer is not cut
            // off.
            s->disconnectFromServer();
        });
    });
    std::string grund;
    EXPECT_EQ(ZweiterStart(dir.path(), {QStringLiteral("/x.txt")}, 5000, &grund), Ergebnis::Abgelehnt);
    EXPECT_EQ(Utf8(grund), QString::fromUtf8("Die Übergabe ist größer als 4194304 Bytes."));
}

class EineMeldung : public UiTest {};

TEST_F(EineMeldung, TheFilesOfOneHandOverThatFailAreToldInOneMessage)
{
    Start();
    const QString fehlt = TempPath(QStringLiteral("fehlt.txt"));
    const QString fremd = TempPath(QStringLiteral("fremd.txt"));
    {
        QFile f(fremd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Messformat\n");
    }
    // At 4001 characters the name stays within the 4096 a hand-over allows, so it is sent. It is
    // far longer than common file systems accept, so the failure comes only when the receiver
    // opens it.
    const QString unmoeglich = QStringLiteral("/") + QString(4000, QLatin1Char('u'));
    // Two-digit numbers from 00 keep one name from being the beginning of another, which matters
    // for the contains checks.
    auto fehlende = [&](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << TempPath(QStringLiteral("fehlt-%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        return l;
    };
    struct Fall {
        const char* name;
        QStringList dateien;
        std::vector<QString> enthalten;   // in the one message
        std::vector<QString> nicht;       // not in it
    };
    // Each case ends with a good file, whose window shows that the hand-over was worked through.
    // In "many", 15 files fail and ten are listed: index 9 is the last one named, index 10 must be
    // absent, and 15 - 10 leaves the "5 weitere".
    const std::vector<Fall> faelle = {
        // One failure keeps its own message.
        {"one", {fehlt, Example("f7-lindenallee.txt")}, {fehlt + QString::fromUtf8("\nDie Datei kann nicht geöffnet werden.")},
         {QStringLiteral("Dateien konnten")}},
        {"kinds",
         {fehlt, fremd, unmoeglich, Example("f7-lindenallee.txt")},
         {QString::fromUtf8("3 Dateien konnten nicht geöffnet werden.\n\n") + fehlt, fremd + QStringLiteral("\nUnerwartetes Dateiformat."),
          // A name of thousands of characters is cut in the middle.
          QStringLiteral("/") + QString(99, QLatin1Char('u')) + QString::fromUtf8("…uuu")},
         {QString(200, QLatin1Char('u'))}},
        {"many", fehlende(15) + QStringList{Example("f7-lindenallee.txt")},
         {QString::fromUtf8("15 Dateien konnten nicht geöffnet werden."), fehlende(15)[9],
          QString::fromUtf8("\n\n… und 5 weitere.")},
         {fehlende(15)[10]}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen_.clear();
        EXPECT_EQ(ZweiterStart(GuardFolder(), f.dateien), Ergebnis::Uebergeben);
        // Waits for the window and the message together, so the test does not depend on which
        // comes first.
        ASSERT_TRUE(Warten([&] {
            return Frame().ActiveChild() && Frame().ActiveChild()->Document()->dokumentName == "f7-lindenallee.txt" &&
                   !meldungen_.empty();
        }));
        // One more round, so that a surplus second message would be recorded before the count.
        QCoreApplication::processEvents();
        ASSERT_EQ(meldungen_.size(), 1u);
        EXPECT_EQ(meldungen_[0].icon, QMessageBox::Critical);
        // A failure prints only the first 80 characters, since some of the expected texts are very
        // long.
        for (const QString& t : f.enthalten) EXPECT_TRUE(meldungen_[0].text.contains(t)) << t.left(80).toStdString();
        for (const QString& t : f.nicht) EXPECT_FALSE(meldungen_[0].text.contains(t)) << t.left(80).toStdString();
        // Another window first, so that the next case sees its hand-over arrive.
        app_->NewDocument();
    }
}

}  // namespace
