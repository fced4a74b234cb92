#pragma once
// A second start's guard, run on a thread of its own while this one serves the first
// instance's channel (both in one thread would wait for each other).

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "document/ui/EinzelInstanz.h"
#include "base/Version.h"

// grund: where the reason of a refusal goes; vorUebergabe: the second's hook (on its thread).
inline CEinzelInstanz::Ergebnis ZweiterStart(const QString& ordner, const QStringList& dateien, int warteMs = 10000,
                                             std::string* grund = nullptr, std::function<void()> vorUebergabe = {})
{
    std::atomic<bool> fertig{false};
    CEinzelInstanz::Ergebnis ergebnis = CEinzelInstanz::Ergebnis::Fehler;
    std::thread t([&] {
        CEinzelInstanz zweite(QStringLiteral("Nivora " NIVORA_VERSION_KURZ " Class"), ordner);
        zweite.SetWartezeit(warteMs);
        zweite.vorUebergabe = vorUebergabe;
        ergebnis = zweite.Erwerben(dateien);
        if (grund) *grund = zweite.Grund();
        fertig = true;
    });
    while (!fertig) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    t.join();
    return ergebnis;
}
