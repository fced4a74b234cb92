// The single-instance lock of a program that was killed: taken over by the next start even when
// that start got the dead program's process id (as wine hands ids out), but never while a live
// handle holds the lock. On Windows no live handle is all it takes; elsewhere a lock of another
// host is left alone.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <memory>

#include "UiFixture.h"
#include "ZweiterStart.h"
#include "document/ui/EinzelInstanz.h"
#include "base/Version.h"

namespace {

using Ergebnis = CEinzelInstanz::Ergebnis;

const QString kName = QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class");

// The guard's lock file in ordner: the one a first start makes there.
QString LockPfad(const QString& ordner)
{
    CEinzelInstanz probe(kName, ordner);
    EXPECT_EQ(probe.Erwerben(), Ergebnis::Erste);
    const QStringList locks = QDir(ordner).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(locks.size(), 1);
    return locks.isEmpty() ? QString() : QDir(ordner).filePath(locks.first());
}

// The bytes a QLockFile of this process writes: process id, program, host, ...
QByteArray LockInhalt(const QString& pfad)
{
    QLockFile l(pfad);
    EXPECT_TRUE(l.tryLock(0));
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    f.close();
    l.unlock();
    return inhalt;
}

}  // namespace

TEST(EinzelInstanzSperre, ALockLeftByADeadProgramWithThisProcessIdIsTakenOverButNoLiveOne)
{
    EnsureUiApp();
    struct Fall {
        const char* name;
        bool lebend;              // a handle of this process holds the lock
        bool andererRechner;      // the lock names another host
        Ergebnis erwartet;
    } faelle[] = {
        {"dead program, this id", false, false, Ergebnis::Erste},
        {"live holder, this id", true, false, Ergebnis::KeineAntwort},
#ifdef Q_OS_WIN
        {"this id on another host", false, true, Ergebnis::Erste},
#else
        {"this id on another host", false, true, Ergebnis::KeineAntwort},
#endif
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        const QString pfad = LockPfad(dir.path());
        std::unique_ptr<QLockFile> gehalten;
        if (f.lebend) {
            gehalten = std::make_unique<QLockFile>(pfad);
            ASSERT_TRUE(gehalten->tryLock(0));
        } else {
            QByteArray inhalt = LockInhalt(pfad);
            if (f.andererRechner) {
                QList<QByteArray> zeilen = inhalt.split('\n');
                ASSERT_GE(zeilen.size(), 3);
                zeilen[2] = "ein-anderer-rechner";
                inhalt = zeilen.join('\n');
            }
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(inhalt);
        }
        CEinzelInstanz start(kName, dir.path());
        start.SetWartezeit(300);
        EXPECT_EQ(start.Erwerben(), f.erwartet);
        if (f.erwartet == Ergebnis::Erste) {
            // The lock is this start's now: a further start hands its files over.
            EXPECT_EQ(ZweiterStart(dir.path(), {QStringLiteral("/z.txt")}), Ergebnis::Uebergeben);
        } else {
            EXPECT_TRUE(QFile::exists(pfad)) << "a lock that may be live is left alone";
            gehalten.reset();
        }
    }
}
