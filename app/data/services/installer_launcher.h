#pragma once

#include <QCoroTask>
#include <QString>

// Hands a downloaded package to the desktop, which opens it in its software installer (that one
// shows the package and asks for confirmation and administrator rights).
class IInstallerLauncher {
public:
    virtual ~IInstallerLauncher() = default;
    // True when the desktop took the file.
    virtual QCoro::Task<bool> launch(QString packagePath) = 0;
};

// `xdg-open <path>`, started without a shell in a session of its own, off the interface thread. It
// took the file when it exits with status 0, or is still running after the grace time (it then
// lives on past the application).
class XdgOpenInstallerLauncher : public IInstallerLauncher {
public:
    static constexpr int kGraceMs = 5000;
    explicit XdgOpenInstallerLauncher(QString program = QStringLiteral("xdg-open"));
    QCoro::Task<bool> launch(QString packagePath) override;

private:
    QString m_program;
};
