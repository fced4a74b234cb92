#include "document/ui/EinzelInstanz.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace {

// What a second start sends: this tag, then the file names.
const QString kUebergabe = QStringLiteral("nivora-uebergabe-1");
const QByteArray kQuittung = QByteArrayLiteral("ok\n");
// More than any list of file names; garbage on the channel is dropped.
constexpr qint64 kGroessteNachricht = 4 * 1024 * 1024;
// How long a second start waits for a first one that is still starting, or busy.
constexpr int kWarteMs = 10000;

// A lock left by a program that died, which QLockFile still takes for held: it judges by the
// process id in the lock, and wine hands ids out again at once (the next start often gets the
// id of the one that was killed, which then seems to be running). Removes such a lock and says
// whether it did.
//  - Windows: a live lock is an open handle that shares no deletion, so a lock that can be
//    deleted has no holder; the system closed the dead program's handle.
//  - Elsewhere: a live lock holds the file's native lock, and a lock naming this very process
//    (which no other live process can be) that is not held so was left by a dead one.
bool SperreEinesToten(QLockFile& sperre)
{
#ifndef Q_OS_WIN
    qint64 pid = 0;
    QString rechner, programm;
    if (!sperre.getLockInfo(&pid, &rechner, &programm)) return false;
    if (pid != QCoreApplication::applicationPid() || rechner != QSysInfo::machineHostName()) return false;
#endif
    return sperre.removeStaleLockFile();
}

QString Benutzer()
{
    QString b = qEnvironmentVariable("USER");
    if (b.isEmpty()) b = qEnvironmentVariable("USERNAME");
    return b;
}

}  // namespace

CEinzelInstanz::CEinzelInstanz(const QString& name, const QString& ordner, QObject* parent)
    : QObject(parent), name_(name), ordner_(ordner.isEmpty() ? StandardOrdner() : ordner), warteMs_(kWarteMs)
{
}

CEinzelInstanz::~CEinzelInstanz()
{
    if (server_) server_->close();
    if (sperre_) sperre_->unlock();
}

QString CEinzelInstanz::StandardOrdner()
{
    const QString laufzeit = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return laufzeit.isEmpty() ? QDir::tempPath() : laufzeit;
}

QString CEinzelInstanz::DateiName(const QString& endung) const
{
    QString datei = name_;
    datei.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The temporary folder is shared by all users; the runtime folder is not, but the name
    // costs nothing there.
    const QString benutzer = Benutzer();
    if (!benutzer.isEmpty()) datei += QLatin1Char('-') + benutzer;
    return datei + endung;
}

QString CEinzelInstanz::KanalName() const
{
#ifndef Q_OS_WIN
    // A socket in the per-user folder, so that only this user can reach it.
    const QString pfad = QDir(ordner_).absoluteFilePath(DateiName(QStringLiteral(".socket")));
    if (QFile::encodeName(pfad).size() < 100) return pfad;
#endif
    // Too long for a socket path, or a named pipe: a name unique per user and folder.
    const QByteArray schluessel = (QDir(ordner_).absolutePath() + QLatin1Char('|') + Benutzer()).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(schluessel, QCryptographicHash::Sha1).toHex().left(16));
    return DateiName(QString()) + QLatin1Char('-') + hash;
}

CEinzelInstanz::Ergebnis CEinzelInstanz::Erwerben(const QStringList& dateien)
{
    if (!QDir().mkpath(ordner_)) {
        fehlerText_ = QStringLiteral("cannot create %1").arg(ordner_);
        return Ergebnis::Fehler;
    }
    sperre_ = std::make_unique<QLockFile>(QDir(ordner_).filePath(DateiName(QStringLiteral(".lock"))));
    // Never stale by age, as the program runs for hours; the lock of a process that died is
    // taken over all the same.
    sperre_->setStaleLockTime(0);
    if (!sperre_->tryLock(0) && !(SperreEinesToten(*sperre_) && sperre_->tryLock(0))) {
        const bool andere = sperre_->error() == QLockFile::LockFailedError;
        sperre_.reset();
        if (!andere) {
            fehlerText_ = QStringLiteral("cannot create the lock file in %1").arg(ordner_);
            return Ergebnis::Fehler;
        }
        return Uebergeben(dateien);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(KanalName());   // left behind by a process that died
    if (!server_->listen(KanalName())) {
        fehlerText_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        sperre_->unlock();
        sperre_.reset();
        return Ergebnis::Fehler;
    }
    connect(server_, &QLocalServer::newConnection, this, &CEinzelInstanz::NeueVerbindung);
    return Ergebnis::Erste;
}

CEinzelInstanz::Ergebnis CEinzelInstanz::Uebergeben(const QStringList& dateien)
{
    QByteArray nachricht;
    {
        QDataStream out(&nachricht, QIODevice::WriteOnly);
        out << kUebergabe << dateien;
    }
    // The first instance may hold the lock a moment before its channel listens.
    const QDeadlineTimer frist(warteMs_);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(KanalName());
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, frist.remainingTime())))) break;
        if (frist.hasExpired()) {
            fehlerText_ = QStringLiteral("the running instance does not answer: %1").arg(socket.errorString());
            return Ergebnis::KeineAntwort;
        }
        QThread::msleep(50);
    }
    socket.write(nachricht);
    // The files only count as handed over when the first one has read them.
    QByteArray antwort;
    while (!antwort.endsWith('\n') && !frist.hasExpired()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, frist.remainingTime()))))
            break;
        antwort += socket.readAll();
    }
    socket.disconnectFromServer();
    if (antwort != kQuittung) {
        fehlerText_ = QStringLiteral("the running instance did not take the files");
        return Ergebnis::KeineAntwort;
    }
    return Ergebnis::Uebergeben;
}

void CEinzelInstanz::NeueVerbindung()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Lesen(socket); });
        if (socket->bytesAvailable() > 0) Lesen(socket);
    }
}

void CEinzelInstanz::Lesen(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kGroessteNachricht) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.startTransaction();
    QString tag;
    QStringList dateien;
    in >> tag >> dateien;
    if (!in.commitTransaction()) return;   // the rest is still on its way
    if (tag != kUebergabe) {
        socket->abort();
        return;
    }
    socket->write(kQuittung);
    socket->flush();
    emit aktivierungGewuenscht(dateien);
}
