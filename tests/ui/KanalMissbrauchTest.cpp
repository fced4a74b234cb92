// The running program's channel after misuse by another process of the same user: idle and
// half-sent connections, messages over the bounds, a server that stopped, a socket file that was
// deleted. After each, the first still runs and a later start hands its file over.

#include "ErsteInstanz.h"

// Linux: a socket file in the runtime folder, and another process's descriptor limit.
#if defined(NIVORA_DESKTOP_EXE) && defined(__linux__)

#include <QFileInfo>
#include <QLocalSocket>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "document/UebergabeNachricht.h"
#include "document/ui/EinzelInstanz.h"
#include "base/Version.h"

namespace {

enum class Missbrauch {
    Leerlauf,           // connections that send nothing
    Abgebrochen,        // connections that send half a message and stop
    RiesigeAnzahl,      // 46 bytes announcing 2^31 names
    ZuVieleNamen,       // 80,000 names
    RiesigerName,       // one name of 1.5 million characters
    ServerGestoppt,     // no descriptors left: the server closes itself and removes its socket
    SocketGeloescht,    // the socket file deleted under the server
};

const char* Name(Missbrauch m)
{
    switch (m) {
    case Missbrauch::Leerlauf: return "IdleConnections";
    case Missbrauch::Abgebrochen: return "TruncatedMessages";
    case Missbrauch::RiesigeAnzahl: return "HugeCount";
    case Missbrauch::ZuVieleNamen: return "TooManyNames";
    case Missbrauch::RiesigerName: return "HugeName";
    case Missbrauch::ServerGestoppt: return "ServerStoppedByDescriptorExhaustion";
    case Missbrauch::SocketGeloescht: return "SocketFileDeleted";
    }
    return "?";
}

using Verbindungen = std::vector<std::unique_ptr<QLocalSocket>>;

class KanalMissbrauch : public ErsteInstanzTest, public ::testing::WithParamInterface<Missbrauch> {
protected:
    void SetUp() override
    {
        ErsteInstanzTest::SetUp();
        std::signal(SIGPIPE, SIG_IGN);   // writing to a connection the first has closed
    }

    QString Kanal() const { return CEinzelInstanz(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), dir_.path()).KanalName(); }

    bool KanalDa(bool da = true) const
    {
        for (int i = 0; i < 400; ++i) {
            if (QFileInfo::exists(Kanal()) == da) return true;
            QThread::msleep(50);
        }
        return false;
    }

    std::unique_ptr<QLocalSocket> Verbinden() const
    {
        auto s = std::make_unique<QLocalSocket>();
        s->connectToServer(Kanal());
        if (!s->waitForConnected(5000)) return nullptr;
        return s;
    }

    // Sends the bytes on a connection of its own; the answer line (empty when there was none).
    QByteArray Senden(const std::string& bytes) const
    {
        std::unique_ptr<QLocalSocket> s = Verbinden();
        if (!s) return {};
        s->write(bytes.data(), static_cast<qint64>(bytes.size()));
        QByteArray antwort;
        QElapsedTimer t;
        t.start();
        while (!antwort.endsWith('\n') && t.elapsed() < 10000) {
            if (s->state() == QLocalSocket::ConnectedState) s->waitForBytesWritten(50);
            antwort += s->readAll();
            if (antwort.endsWith('\n')) break;
            if (s->state() != QLocalSocket::ConnectedState && !s->bytesAvailable()) break;
            s->waitForReadyRead(50);
        }
        return antwort;
    }

    // Every connection the first was given is closed by it in time.
    static void AlleGeschlossen(Verbindungen& offen)
    {
        for (auto& s : offen)
            ASSERT_TRUE(s->state() == QLocalSocket::UnconnectedState || s->waitForDisconnected(10000))
                << "a connection that sent no whole message stays open";
    }

    static std::string Nachricht(const std::vector<std::u16string>& namen) { return uebergabe::Schreiben(namen); }
};

TEST_P(KanalMissbrauch, ALaterStartStillHandsOverItsFile)
{
    for (const char* endung : {"", ".zi4"})
        ASSERT_TRUE(QFile::copy(Example("f7-lindenallee.txt") + QLatin1String(endung),
                                dir_.filePath(QStringLiteral("zweite.txt")) + QLatin1String(endung)));
    StartErste();
    ASSERT_TRUE(KanalDa()) << "the first instance does not listen";
    ASSERT_TRUE(FensterDa(QStringLiteral("^Nivora-Viewer 4\\.5\\.51$"))) << Fenster();

    Verbindungen offen;
    switch (GetParam()) {
    case Missbrauch::Leerlauf:
        for (int i = 0; i < 64; ++i) {
            offen.push_back(Verbinden());
            ASSERT_TRUE(offen.back());
        }
        AlleGeschlossen(offen);
        break;
    case Missbrauch::Abgebrochen: {
        const std::string ganz = Nachricht({u"/a/b.txt", u"/c/d.txt"});
        for (std::size_t n : {std::size_t{3}, std::size_t{40}, ganz.size() - 1}) {
            offen.push_back(Verbinden());
            ASSERT_TRUE(offen.back());
            offen.back()->write(ganz.data(), static_cast<qint64>(n));
            offen.back()->waitForBytesWritten(5000);
        }
        AlleGeschlossen(offen);
        break;
    }
    case Missbrauch::RiesigeAnzahl: {
        std::string bytes = Nachricht({}).substr(0, 40) + std::string("\x80\0\0\0\0\0", 6);
        ASSERT_EQ(bytes.size(), 46u);
        const QByteArray antwort = Senden(bytes);
        EXPECT_TRUE(antwort.startsWith("nein ") && antwort.contains("2147483648 Dateien")) << antwort.toStdString();
        break;
    }
    case Missbrauch::ZuVieleNamen: {
        std::vector<std::u16string> namen;
        for (int i = 0; i < 80000; ++i) namen.push_back(u"/nicht/da/" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".txt");
        const QByteArray antwort = Senden(Nachricht(namen));
        EXPECT_TRUE(antwort.startsWith("nein ") && antwort.contains("80000 Dateien")) << antwort.toStdString();
        break;
    }
    case Missbrauch::RiesigerName: {
        const QByteArray antwort = Senden(Nachricht({u"/" + std::u16string(1500000, u'x')}));
        EXPECT_TRUE(antwort.startsWith("nein ") && antwort.contains("1500001 Zeichen")) << antwort.toStdString();
        break;
    }
    case Missbrauch::ServerGestoppt: {
        // Only a few descriptors left to the first: its server cannot accept and closes.
        const qint64 pid = erste_.processId();
        // The first's descriptors once start-up has settled (the same count a few times).
        auto belegt = [&] {
            return QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .size();
        };
        qsizetype zahl = belegt();
        for (int gleich = 0, i = 0; gleich < 5 && i < 100; ++i) {
            QThread::msleep(50);
            const qsizetype jetzt = belegt();
            gleich = jetzt == zahl ? gleich + 1 : 0;
            zahl = jetzt;
        }
        struct rlimit vorher {};
        ASSERT_EQ(prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, nullptr, &vorher), 0);
        struct rlimit knapp = vorher;
        knapp.rlim_cur = static_cast<rlim_t>(zahl + 8);
        ASSERT_EQ(prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &knapp, nullptr), 0);
        for (int i = 0; i < 60 && QFileInfo::exists(Kanal()); ++i) {
            if (auto s = Verbinden()) offen.push_back(std::move(s));
            QThread::msleep(20);
        }
        const bool weg = KanalDa(false);
        const qsizetype zuletzt = belegt();
        ASSERT_EQ(prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &vorher, nullptr), 0);
        ASSERT_TRUE(weg) << "the server did not stop; first running: " << (erste_.state() == QProcess::Running)
                         << ", descriptors " << zahl << " then " << zuletzt << ", connections " << offen.size();
        AlleGeschlossen(offen);
        break;
    }
    case Missbrauch::SocketGeloescht:
        ASSERT_TRUE(QFile::remove(Kanal()));
        break;
    }

    EXPECT_EQ(erste_.state(), QProcess::Running);
    QString fehler;
    EXPECT_EQ(WeitererStart(dir_.filePath(QStringLiteral("zweite.txt")), &fehler), 0) << fehler.toStdString();
    EXPECT_TRUE(FensterDa(QStringLiteral("^Nivora 4\\.5\\.51 - zweite\\.txt"))) << Fenster();
    EXPECT_EQ(erste_.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Kanal, KanalMissbrauch,
                         ::testing::Values(Missbrauch::Leerlauf, Missbrauch::Abgebrochen, Missbrauch::RiesigeAnzahl,
                                           Missbrauch::ZuVieleNamen, Missbrauch::RiesigerName,
                                           Missbrauch::ServerGestoppt, Missbrauch::SocketGeloescht),
                         [](const ::testing::TestParamInfo<Missbrauch>& info) { return std::string(Name(info.param)); });

}  // namespace

#endif
