#pragma once

#include "domain/services/desktop_update_installer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class IAppLogger;
class IHttpClient;
class IInstallerLauncher;
class ITimerScheduler;
class IUrlOpener;

// Downloads the offered Debian package over TLS into a fresh private folder, checks its detached
// Ed25519 signature against the key this build carries and that its control data names the offered
// version, newer than the running build; then hands it to xdg-open and quits 400 ms later. Without
// an https address, a Debian package, a key, a whole download, a valid signature, the right version
// or a launch, the download page opens instead.
class DesktopUpdateInstallerImpl : public IDesktopUpdateInstaller {
public:
    static constexpr int kQuitDelayMs = 400;

    struct Dependencies {
        std::shared_ptr<IAppLogger> logger;
        std::shared_ptr<IUrlOpener> opener;
        // A plain client of its own: no base address, no session token, no request log.
        std::shared_ptr<IHttpClient> http;
        std::shared_ptr<IInstallerLauncher> launcher;
        std::shared_ptr<ITimerScheduler> timers;
        std::function<void(int exitCode)> quit;
        QByteArray publicKeyPem;
        QString downloadSite;
        QString temporaryRoot;
        QString runningVersion; // the build's own version: only a newer package is installed

        // The process's own: the build's key and site, xdg-open, the event loop's exit.
        static Dependencies standard(std::shared_ptr<IAppLogger> logger, std::shared_ptr<IUrlOpener> opener);
    };

    explicit DesktopUpdateInstallerImpl(Dependencies deps);

    // The detached signature's address: the package's path with ".sig", its query kept.
    static QUrl signatureUrl(const QUrl& package);

    QCoro::Task<std::optional<DesktopUpdateResult>> install(AppUpdateEvent offer,
                                                            std::function<void(double)> onProgress) override;

private:
    // True when the package was handed to the desktop.
    QCoro::Task<bool> downloadAndLaunch(QUrl installer, QString fileName, std::optional<QString> version,
                                        std::function<void(double)> onProgress);
    DesktopUpdateResult openDownloadPage(const AppUpdateEvent& offer);
    QString makePrivateFolder();

    Dependencies m_deps;
};
