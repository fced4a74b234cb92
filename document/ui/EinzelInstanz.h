#pragma once
// One running program per user. The guard is a lock file and a local channel in a per-user
// folder of its own (the runtime folder), never in the settings folder, so that a settings
// folder that cannot be created does not stop the program. A second start hands its file
// names to the running one over the channel, which opens them and comes to the front.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class CEinzelInstanz : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis {
        Erste,        // this is the only instance; the guard holds until destruction
        Uebergeben,   // another instance runs and has taken the files (and comes to the front)
        KeineAntwort, // another instance holds the guard but did not take the files
        Fehler,       // no guard could be set up
    };

    // name: the guard's name ("Nivora 4.5.51 Class"); ordner: the per-user folder of the lock
    // and the channel (empty: StandardOrdner()).
    explicit CEinzelInstanz(const QString& name, const QString& ordner = QString(), QObject* parent = nullptr);
    ~CEinzelInstanz() override;

    // The user's runtime folder; the temporary folder where there is none.
    static QString StandardOrdner();

    // dateien: absolute paths the running instance is to open when there is one.
    Ergebnis Erwerben(const QStringList& dateien = {});
    QString Ordner() const { return ordner_; }
    // How long a second start waits for the running one to answer.
    void SetWartezeit(int ms) { warteMs_ = ms; }
    // The local channel's name (a socket path in the folder where the system allows it).
    QString KanalName() const;
    // Why Erwerben gave Fehler (for the log of the caller; English).
    QString FehlerText() const { return fehlerText_; }

signals:
    // A second start handed over these files (maybe none) and asks to come to the front.
    void aktivierungGewuenscht(const QStringList& dateien);

private:
    QString DateiName(const QString& endung) const;
    Ergebnis Uebergeben(const QStringList& dateien);
    void NeueVerbindung();
    void Lesen(QLocalSocket* socket);

    QString name_;
    QString ordner_;
    QString fehlerText_;
    std::unique_ptr<QLockFile> sperre_;
    QLocalServer* server_ = nullptr;
    int warteMs_;
};
