#include "document/ui/EinzelInstanz.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <string_view>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "document/UebergabeNachricht.h"
#include "platform/qt/QtText.h"
#include "resources/OeffnenTexte.h"

namespace {

// The running instance answers a message with this line, or with "nein " and the reason.
const QByteArray kQuittung = QByteArrayLiteral("ok\n");
const QByteArray kAbsage = QByteArrayLiteral("nein ");
// An answer is one short line.
constexpr qint64 kLaengsteAntwort = 4096;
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

using platform::qt::ToQt;

}  // namespace

// What one connection to the channel sent so far.
struct CEinzelInstanz::Verbindung {
    QByteArray puffer;
    bool erledigt = false;
};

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
        if (vorUebergabe) vorUebergabe();
        return Uebergeben(dateien);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Lauschen()) {
        fehlerText_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        sperre_->unlock();
        sperre_.reset();
        return Ergebnis::Fehler;
    }
    connect(server_, &QLocalServer::newConnection, this, &CEinzelInstanz::NeueVerbindung);
    // The server closes itself when it cannot accept (no descriptors left) and removes its
    // socket, without a signal; a socket file can also be deleted under it. Either way later
    // starts could not reach this one any more, so the channel is watched and opened again.
    wache_ = new QTimer(this);
    connect(wache_, &QTimer::timeout, this, &CEinzelInstanz::KanalPruefen);
    wache_->start(kWacheMs);
    return Ergebnis::Erste;
}

bool CEinzelInstanz::Belegt() const
{
    QLockFile sperre(QDir(ordner_).filePath(DateiName(QStringLiteral(".lock"))));
    sperre.setStaleLockTime(0);
    if (sperre.tryLock(0)) {
        sperre.unlock();
        return false;
    }
    return sperre.error() == QLockFile::LockFailedError && !SperreEinesToten(sperre);
}

bool CEinzelInstanz::Lauschen()
{
    QLocalServer::removeServer(KanalName());   // left behind by a process that died, or stale
    if (!server_->listen(KanalName())) return false;
#ifndef Q_OS_WIN
    struct stat st {};
    kanalDatei_ = ::stat(QFile::encodeName(server_->fullServerName()).constData(), &st) == 0;
    if (kanalDatei_) {
        kanalGeraet_ = static_cast<unsigned long long>(st.st_dev);
        kanalInode_ = static_cast<unsigned long long>(st.st_ino);
    }
#endif
    return true;
}

bool CEinzelInstanz::KanalDa() const
{
#ifndef Q_OS_WIN
    if (!kanalDatei_) return true;   // no socket file to watch
    struct stat st {};
    return ::stat(QFile::encodeName(server_->fullServerName()).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           static_cast<unsigned long long>(st.st_dev) == kanalGeraet_ &&
           static_cast<unsigned long long>(st.st_ino) == kanalInode_;
#else
    return true;   // a named pipe has no file that could go
#endif
}

void CEinzelInstanz::KanalPruefen()
{
    if (server_->isListening() && KanalDa()) return;
    if (!kanalGestoertGemeldet_) {
        const QString warum = server_->isListening() ? QStringLiteral("its socket file is gone") : server_->errorString();
        std::fprintf(stderr, "nivora: warning: the single-instance channel stopped listening (%s); opening it again\n",
                     warum.toUtf8().constData());
        kanalGestoertGemeldet_ = true;
    }
    server_->close();
    // Fails while descriptors are short; the next look tries again.
    if (Lauschen()) {
        std::fprintf(stderr, "nivora: the single-instance channel listens again\n");
        kanalGestoertGemeldet_ = false;
    }
}

CEinzelInstanz::Ergebnis CEinzelInstanz::Uebergeben(const QStringList& dateien)
{
    std::vector<std::u16string> namen;
    namen.reserve(static_cast<std::size_t>(dateien.size()));
    for (const QString& d : dateien)
        namen.emplace_back(reinterpret_cast<const char16_t*>(d.utf16()), static_cast<std::size_t>(d.size()));
    const std::string bytes = uebergabe::Schreiben(namen);
    // What the running one would refuse is not sent: the same reader says so here.
    const uebergabe::Ergebnis probe = uebergabe::Lesen(bytes);
    if (probe.status != uebergabe::Status::Fertig) {
        grund_ = probe.grund.empty() ? std::string(oeffnentexte::kUebergabeUnbekannt) : probe.grund;
        fehlerText_ = QStringLiteral("the files exceed what a hand-over may hold: %1").arg(ToQt(grund_));
        return Ergebnis::Abgelehnt;
    }
    const QByteArray nachricht(bytes.data(), static_cast<qsizetype>(bytes.size()));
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
    while (!antwort.endsWith('\n') && antwort.size() < kLaengsteAntwort && !frist.hasExpired()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, frist.remainingTime()))))
            break;
        antwort += socket.read(kLaengsteAntwort - antwort.size());
    }
    socket.disconnectFromServer();
    if (antwort == kQuittung) return Ergebnis::Uebergeben;
    if (antwort.startsWith(kAbsage) && antwort.endsWith('\n')) {
        const QString text = QString::fromUtf8(antwort.mid(kAbsage.size()).chopped(1));
        grund_ = platform::qt::FromQt(text);
        fehlerText_ = QStringLiteral("the running instance refused the files: %1").arg(text);
        return Ergebnis::Abgelehnt;
    }
    fehlerText_ = QStringLiteral("the running instance did not take the files");
    return Ergebnis::KeineAntwort;
}

void CEinzelInstanz::NeueVerbindung()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto v = std::make_shared<Verbindung>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, v] { Lesen(socket, *v); });
        // Whatever has not sent its whole message by then is closed, so that idle connections
        // cannot use up the descriptors. What arrived while this one was busy counts.
        QTimer::singleShot(kFristMs, socket, [this, socket, v] {
            Lesen(socket, *v);
            if (!v->erledigt) socket->abort();
        });
        if (socket->bytesAvailable() > 0) Lesen(socket, *v);
    }
}

void CEinzelInstanz::Lesen(QLocalSocket* socket, Verbindung& v)
{
    if (v.erledigt) return;
    // Never more than the largest message (and one byte to see it is over).
    const qint64 platz = static_cast<qint64>(uebergabe::kHoechstensBytes) + 1 - v.puffer.size();
    if (platz > 0) v.puffer += socket->read(platz);
    const uebergabe::Ergebnis e = uebergabe::Lesen(std::string_view(v.puffer.constData(), static_cast<std::size_t>(v.puffer.size())));
    if (e.status == uebergabe::Status::Unvollstaendig) return;
    v.erledigt = true;
    v.puffer.clear();
    if (e.status == uebergabe::Status::Abgelehnt) {
        const QByteArray grund = ToQt(e.grund).toUtf8();
        std::fprintf(stderr, "nivora: warning: a hand-over was refused: %s\n", grund.constData());
        socket->write(kAbsage + grund + '\n');
        socket->disconnectFromServer();
        return;
    }
    QStringList dateien;
    dateien.reserve(static_cast<qsizetype>(e.namen.size()));
    for (const std::u16string& n : e.namen)
        dateien.append(QString::fromUtf16(n.data(), static_cast<qsizetype>(n.size())));
    socket->write(kQuittung);
    socket->disconnectFromServer();
    emit aktivierungGewuenscht(dateien);
}
