/*
 * Carries out a desktop update: install examines the offer, then downloadAndLaunch fetches the
 * package and its signature, has them checked on a worker and passes the file to the launcher. A
 * refusal or an exception on the way leads to openDownloadPage instead. The check must stay after
 * both downloads and before the launch, since no later step looks at the package's content. The
 * collaborators come in through Dependencies, so each can be replaced.
 */
#include "data/services/desktop_update_installer_impl.h"

#include "build_config.h"
#include "core/network/http_client.h"
#include "core/network/network_http_client.h"
#include "core/platform/url_opener.h"
#include "core/services/app_logger.h"
#include "core/services/timer_scheduler.h"
#include "data/services/installer_launcher.h"
#include "data/services/update_package_check.h"
#include "data/services/update_package_name.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtConcurrent>

#include <cstdlib>

namespace {

bool usesTls(const QUrl& url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// The callers catch std::exception, so the cast is what recovers a TransportError's own message.
QString describe(const std::exception& e) {
    if (const auto* transport = dynamic_cast<const TransportError*>(&e))
        return transport->message();
    return QString::fromUtf8(e.what());
}

// Removes the attempt's folder and whatever it holds, unless the package was handed on.
struct FolderCleanup {
    QString folder;
    bool keep = false;
    // Runs however the owner's scope ends, a throw included. The test for an empty name matters
    // because QDir takes an empty path as the current folder, which would then be deleted.
    ~FolderCleanup() {
        if (!keep && !folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

} // namespace

DesktopUpdateInstallerImpl::Dependencies
DesktopUpdateInstallerImpl::Dependencies::standard(std::shared_ptr<IAppLogger> logger,
                                                   std::shared_ptr<IUrlOpener> opener) {
    Dependencies deps;
    deps.logger = std::move(logger);
    deps.opener = std::move(opener);
    HttpClientOptions options;
    // Requests made here carry full addresses, so the client needs no base.
    options.baseAddress = [] { return QUrl(); };
    deps.http = std::make_shared<NetworkHttpClient>(QList<std::shared_ptr<IHttpInterceptor>>{}, options);
    deps.launcher = std::make_shared<XdgOpenInstallerLauncher>();
    deps.timers = QtTimerScheduler::shared();
    deps.quit = [](int code) { QCoreApplication::exit(code); };
    deps.publicKeyPem = QByteArrayLiteral(QUILLANE_UPDATE_PUBLIC_KEY);
    deps.downloadSite = QStringLiteral(QUILLANE_DOWNLOAD_SITE);
    deps.temporaryRoot = QDir::tempPath();
    deps.runningVersion = QStringLiteral(QUILLANE_VERSION);
    return deps;
}

DesktopUpdateInstallerImpl::DesktopUpdateInstallerImpl(Dependencies deps)
    : m_deps(std::move(deps)) {}

QUrl DesktopUpdateInstallerImpl::signatureUrl(const QUrl& package) {
    QUrl signature = package;
    // The path goes in and out in encoded form, so /a%20b.deb?x=1 becomes /a%20b.deb.sig?x=1. The
    // default DecodedMode would take the % literally and escape it again.
    signature.setPath(package.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::TolerantMode);
    signature.setFragment(QString());
    return signature;
}

// Returns nullopt when the installer was launched and the application is about to quit, otherwise
// the outcome of opening the download page. The tests on the offer and the key come first, so
// nothing is downloaded for an offer that fails them.
QCoro::Task<std::optional<DesktopUpdateResult>>
DesktopUpdateInstallerImpl::install(AppUpdateEvent offer, std::function<void(double)> onProgress) {
    const std::optional<QString> address = offer.installerUrl();
    if (!address)
        co_return openDownloadPage(offer);
    const QUrl installer(*address);
    if (!usesTls(installer))
        co_return openDownloadPage(offer);
    const std::optional<QString> fileName = UpdatePackageName::forOffer(offer.version, installer);
    if (!fileName) {
        m_deps.logger->warning(QStringLiteral("The offered update is not a Debian package"));
        co_return openDownloadPage(offer);
    }
    if (m_deps.publicKeyPem.trimmed().isEmpty()) {
        m_deps.logger->warning(QStringLiteral("This build has no update key; updates go through the download page"));
        co_return openDownloadPage(offer);
    }

    // Set only once the await returns, so an exception leaves it false and the code below opens
    // the download page; the catch needs only to log.
    bool launched = false;
    try {
        launched = co_await downloadAndLaunch(installer, *fileName, offer.version, std::move(onProgress));
    } catch (const std::exception& e) {
        m_deps.logger->exception(describe(e), {}, QStringLiteral("Desktop update failed"));
    }
    if (!launched)
        co_return openDownloadPage(offer);

    // Copied out so that the timer's callback does not need this object, which may be gone when it
    // fires. The delay gives the caller time to receive the result before the exit.
    const auto quit = m_deps.quit;
    m_deps.timers->singleShot(kQuitDelayMs, [quit] { quit(0); });
    co_return std::nullopt;
}

QCoro::Task<bool> DesktopUpdateInstallerImpl::downloadAndLaunch(QUrl installer, QString fileName,
                                                                std::optional<QString> version,
                                                                std::function<void(double)> onProgress) {
    // From here on the folder is deleted however the coroutine ends, unless keep is set.
    FolderCleanup cleanup{makePrivateFolder()};
    const QString path = QDir(cleanup.folder).filePath(fileName);

    HttpRequest package = HttpRequest::to("GET", installer.toString(QUrl::FullyEncoded));
    package.responseType = HttpResponseType::Stream;
    package.downloadTo = path;
    package.onReceiveProgress = [onProgress](qint64 received, qint64 total) {
        // 250 of 1000 bytes reports 0.25; a total below 1 reports -1, meaning the length is
        // unknown, and also avoids a division by zero.
        if (onProgress)
            onProgress(total >= 1 ? double(received) / double(total) : -1.0);
    };
    QCoro::Task<HttpResponse> fetching = m_deps.http->send(std::move(package));
    co_await std::move(fetching);
    // Readable by this user only: it is handed to the desktop, never run by the application.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    HttpRequest signatureRequest = HttpRequest::to("GET", signatureUrl(installer).toString(QUrl::FullyEncoded));
    signatureRequest.responseType = HttpResponseType::Bytes;
    QCoro::Task<HttpResponse> signing = m_deps.http->send(std::move(signatureRequest));
    const HttpResponse signature = co_await std::move(signing);

    // The whole file is hashed and dpkg is asked: on a worker, so the window keeps drawing.
    auto checking = QtConcurrent::run([path, signature = signature.body, key = m_deps.publicKeyPem, version,
                                       running = m_deps.runningVersion] {
        // The lambda holds copies of what it needs, so the worker never reads m_deps. An empty
        // string means the package is accepted, anything else is the reason for refusing it.
        return UpdatePackageCheck::refusal(path, signature, key, version, running);
    });
    const QString why = co_await checking;
    if (!why.isEmpty()) {
        m_deps.logger->error(QStringLiteral("Update package refused"), why);
        co_return false; // the cleanup deletes it
    }

    // A launch error is caught here and not left to install, so it gets a log entry of its own;
    // launched stays false and the folder is removed.
    bool launched = false;
    try {
        QCoro::Task<bool> launching = m_deps.launcher->launch(path);
        launched = co_await std::move(launching);
    } catch (const std::exception& e) {
        m_deps.logger->exception(describe(e), {}, QStringLiteral("Launch installer failed"));
    }
    // The installer may still be reading the file after this returns, so the folder must outlive a
    // successful launch.
    cleanup.keep = launched;
    co_return launched;
}

QString DesktopUpdateInstallerImpl::makePrivateFolder() {
    // mkdtemp: a new folder with an unpredictable name, mode 0700, that nobody else can have made.
    QByteArray pattern = QFile::encodeName(QDir(m_deps.temporaryRoot).filePath(QStringLiteral("quillane-update-XXXXXX")));
    // mkdtemp needs the six X at the end of the pattern and overwrites them in place, so
    // afterwards pattern holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a private folder for the update");
    return QFile::decodeName(pattern);
}

// The offer's store page wins if it can be opened; otherwise the address is built from the
// download site. Slashes at the end of the site are cut first, so it reads the same with or
// without them.
DesktopUpdateResult DesktopUpdateInstallerImpl::openDownloadPage(const AppUpdateEvent& offer) {
    QUrl page;
    if (const auto store = offer.storePageUrl(); store && IUrlOpener::isOpenable(QUrl(*store)))
        page = QUrl(*store);
    else
        page = QUrl(QString(m_deps.downloadSite).remove(QRegularExpression(QStringLiteral("/+$"))) +
                    QStringLiteral("/download"));
    bool opened = false;
    // An opener that throws counts like one that returns false: the result is failed, and install
    // still ends normally.
    try {
        opened = m_deps.opener->open(page);
    } catch (const std::exception& e) {
        m_deps.logger->exception(describe(e), {}, QStringLiteral("Open download page failed"));
    }
    return opened ? DesktopUpdateResult::openedDownloadPage : DesktopUpdateResult::failed;
}
