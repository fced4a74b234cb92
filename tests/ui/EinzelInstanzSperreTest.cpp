// The single-instance lock of a program that was killed: taken over by the next start even when
// that start got the dead program's process id (as wine hands ids out), but never while a live
// handle holds the lock.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <memory>

#include "UiFixture.h"
#include "ZweiterStart.h"
#include "document/ui/EinzelInstanz.h"

namespace {

using Ergebnis = CEinzelInstanz::Ergebnis;

const QString kName = QStringLiteral("Nivora 4.5.51 Class");

QString LockPfad(const QString& ordner)
{
    CEinzelInstanz probe(kName, ordner);
    return QDir(ordner).filePath(QFileInfo(probe.KanalName()).completeBaseName() + QStringLiteral(".lock"));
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
        {"this id on another host", false, true, Ergebnis::KeineAntwort},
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
        }
    }
}
