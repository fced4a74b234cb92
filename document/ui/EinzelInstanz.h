#pragma once
// One running program per user: a lock file in the settings folder, and a local channel by
// which a second start asks the running one to come to the front.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class CEinzelInstanz : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis {
        Erste,        // this is the only instance; the guard holds until destruction
        LaeuftSchon,  // another instance runs; it has been asked to come to the front
        Fehler,       // the activation channel could not be set up
    };

    // name: the guard's name ("Nivora 4.5.51 Class"); ordner: where the lock file lies.
    CEinzelInstanz(const QString& name, const QString& ordner, QObject* parent = nullptr);
    ~CEinzelInstanz() override;

    Ergebnis Erwerben();
    // The local channel's name: the guard's name made unique per user and folder.
    QString KanalName() const;

signals:
    // A second start asked this instance to come to the front.
    void aktivierungGewuenscht();

private:
    void NeueVerbindung();

    QString name_;
    QString ordner_;
    std::unique_ptr<QLockFile> sperre_;
    QLocalServer* server_ = nullptr;
};
