#pragma once
// A real `nivora` as the first instance, in a virtual X display (Xvfb) of its own, with settings,
// data and runtime folder of the test; later starts of the program hand their files to it. What
// the first shows is read from the window titles with xdotool.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "UiFixture.h"

#ifdef NIVORA_DESKTOP_EXE

class ErsteInstanzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApp();
        ASSERT_TRUE(dir_.isValid());
        for (const char* programm : {"Xvfb", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(programm)).isEmpty())
                << programm << " is missing (scripts/deps installs it)";
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
    }

    void TearDown() override
    {
        for (QProcess* p : {&erste_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    // Settings, data and runtime folder of this test only; a locale without German.
    QProcessEnvironment Umgebung() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("APPDATA"));
        return env;
    }

    // A virtual X display of this test (Xvfb picks a free number and tells it), and the first
    // instance on it.
    void StartErste()
    {
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(xvfb_.waitForStarted(10000));
        QByteArray nummer;
        QElapsedTimer t;
        t.start();
        while (!nummer.endsWith('\n') && t.elapsed() < 20000 && xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(200);
            nummer += xvfb_.readAllStandardOutput();
        }
        ASSERT_TRUE(nummer.endsWith('\n')) << "Xvfb did not start";
        anzeige_ = QLatin1Char(':') + QString::fromLatin1(nummer.trimmed());

        QProcessEnvironment env = Umgebung();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), anzeige_);
        env.remove(QStringLiteral("XAUTHORITY"));
        erste_.setProcessEnvironment(env);
        erste_.setWorkingDirectory(dir_.path());
        erste_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        erste_.start(QStringLiteral(NIVORA_DESKTOP_EXE), QStringList());
        ASSERT_TRUE(erste_.waitForStarted(10000));
    }

    // xdotool on the first's display; its output.
    QString Xdotool(const QStringList& args, int* status = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), anzeige_);
        env.remove(QStringLiteral("XAUTHORITY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        if (status) *status = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Waits until a window whose name matches the pattern is there.
    bool FensterDa(const QString& muster) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            int status = 1;
            Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), muster}, &status);
            if (status == 0) return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Every window name on the display, for failure messages.
    std::string Fenster() const
    {
        std::string alle;
        for (const QString& id : Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            alle += Xdotool({QStringLiteral("getwindowname"), id}).toStdString() + "\n";
        return alle;
    }

    // A further start of the program (no display needed: it hands over and ends).
    int WeitererStart(const QString& datei, QString* fehler = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = Umgebung();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(NIVORA_DESKTOP_EXE), {datei});
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (fehler) *fehler = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir dir_;
    QProcess erste_;
    QString anzeige_;
    QProcess xvfb_;
};

#endif
