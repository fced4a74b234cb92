#include "document/ui/EinzelInstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

const QByteArray kAktivieren = QByteArrayLiteral("aktivieren\n");

}  // namespace

CEinzelInstanz::CEinzelInstanz(const QString& name, const QString& ordner, QObject* parent)
    : QObject(parent), name_(name), ordner_(ordner)
{
}

CEinzelInstanz::~CEinzelInstanz()
{
    if (server_) server_->close();
    if (sperre_) sperre_->unlock();
}

QString CEinzelInstanz::KanalName() const
{
    // Local socket names are shared by all users on some systems; the folder is per user.
    const QByteArray schluessel = QDir(ordner_).absolutePath().toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(schluessel, QCryptographicHash::Sha1).toHex().left(16));
    QString basis = name_;
    basis.replace(QLatin1Char(' '), QLatin1Char('_'));
    return basis + QLatin1Char('-') + hash;
}

CEinzelInstanz::Ergebnis CEinzelInstanz::Erwerben()
{
    QDir().mkpath(ordner_);
    QString datei = name_;
    datei.replace(QLatin1Char(' '), QLatin1Char('_'));
    sperre_ = std::make_unique<QLockFile>(QDir(ordner_).filePath(datei + QStringLiteral(".lock")));
    // Never stale by age, as the program runs for hours; the lock of a process that died is
    // taken over all the same.
    sperre_->setStaleLockTime(0);
    if (!sperre_->tryLock(0)) {
        const bool andere = sperre_->error() == QLockFile::LockFailedError;
        sperre_.reset();
        if (!andere) return Ergebnis::Fehler;
        QLocalSocket socket;
        socket.connectToServer(KanalName());
        if (socket.waitForConnected(2000)) {
            socket.write(kAktivieren);
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
        }
        return Ergebnis::LaeuftSchon;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(KanalName());   // left behind by a process that died
    if (!server_->listen(KanalName())) {
        delete server_;
        server_ = nullptr;
        sperre_->unlock();
        sperre_.reset();
        return Ergebnis::Fehler;
    }
    connect(server_, &QLocalServer::newConnection, this, &CEinzelInstanz::NeueVerbindung);
    return Ergebnis::Erste;
}

void CEinzelInstanz::NeueVerbindung()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto lesen = [this, socket] {
            if (socket->readAll().contains(kAktivieren.trimmed())) emit aktivierungGewuenscht();
        };
        connect(socket, &QLocalSocket::readyRead, this, lesen);
        if (socket->bytesAvailable() > 0) lesen();
    }
}
