#pragma once
// One running program per user. The guard is a lock file and a local channel in a per-user
// folder of its own (the runtime folder), never in the settings folder, so that a settings
// folder that cannot be created does not stop the program. A second start hands its file
// names to the running one over the channel, which opens them and comes to the front. The
// channel holds out against misuse: a connection that sends no whole message in time is
// closed, a message over the bounds (document/UebergabeNachricht.h) is refused as a whole,
// and the channel is opened again whenever it stopped listening.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QTimer;

class CEinzelInstanz : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis {
        Erste,        // this is the only instance; the guard holds until destruction
        Uebergeben,   // another instance runs and has taken the files (and comes to the front)
        KeineAntwort, // another instance holds the guard but did not take the files
        Abgelehnt,    // another instance runs but refused the files (too many, too long): Grund()
        Fehler,       // no guard could be set up
    };

    // name: the guard's name ("Nivora <version> Class"); ordner: the per-user folder of the lock
    // and the channel (empty: StandardOrdner()).
    explicit CEinzelInstanz(const QString& name, const QString& ordner = QString(), QObject* parent = nullptr);
    ~CEinzelInstanz() override;

    // The user's runtime folder; the temporary folder where there is none.
    static QString StandardOrdner();

    // dateien: absolute paths the running instance is to open when there is one.
    Ergebnis Erwerben(const QStringList& dateien = {});
    // Whether a running instance holds the guard now: a look that takes nothing (Erwerben
    // decides). Needs no application object.
    bool Belegt() const;
    // Called by Erwerben when another instance holds the guard, before the files are handed
    // over (which waits for the running one): what this start prepared for itself can stop.
    std::function<void()> vorUebergabe;
    QString Ordner() const { return ordner_; }
    // How long a second start waits for the running one to answer.
    void SetWartezeit(int ms) { warteMs_ = ms; }
    // The local channel's name (a socket path in the folder where the system allows it).
    QString KanalName() const;
    // Why Erwerben gave Fehler, KeineAntwort or Abgelehnt (for the log of the caller; English).
    QString FehlerText() const { return fehlerText_; }
    // Why the files were refused, for the user (Windows-1252).
    const std::string& Grund() const { return grund_; }

    // How long a connection may take to send its whole message.
    static constexpr int kFristMs = 2000;
    // How often the running instance looks whether its channel still listens.
    static constexpr int kWacheMs = 1000;

signals:
    // A second start handed over these files (maybe none) and asks to come to the front.
    void aktivierungGewuenscht(const QStringList& dateien);

private:
    QString DateiName(const QString& endung) const;
    Ergebnis Uebergeben(const QStringList& dateien);
    void NeueVerbindung();
    struct Verbindung;
    void Lesen(QLocalSocket* socket, Verbindung& v);
    bool Lauschen();
    bool KanalDa() const;
    void KanalPruefen();

    QString name_;
    QString ordner_;
    QString fehlerText_;
    std::string grund_;
    std::unique_ptr<QLockFile> sperre_;
    QLocalServer* server_ = nullptr;
    QTimer* wache_ = nullptr;
    // The socket file the channel made (device and inode), to see when it is gone.
    bool kanalDatei_ = false;
    unsigned long long kanalGeraet_ = 0, kanalInode_ = 0;
    bool kanalGestoertGemeldet_ = false;
    int warteMs_;
};
