/*
 * Builds the folder list for the desktop gallery and remembers which folders were opened lately.
 * The service finds the standard folders under HOME and keeps the recent paths as a JSON array in
 * the preferences. The repository merges both lists, counts the media of each folder on a worker
 * and returns a Result, so exceptions thrown by the service end up as a logged Failure. The
 * preferences entry is the only state that lasts between calls.
 */
#include "data/local_gallery/desktop_folder_service.h"

#include "core/platform/preferences_store.h"
#include "core/services/app_logger.h"
#include "domain/local_gallery/media_extensions.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

DesktopFolderServiceImpl::DesktopFolderServiceImpl(std::shared_ptr<IPreferencesStore> preferences)
    : m_preferences(std::move(preferences)) {}

QList<DesktopFolderEntity> DesktopFolderServiceImpl::systemFolders() const {
    QList<DesktopFolderEntity> folders;
    // Without HOME there is no base for the standard folders, so the list is empty rather than an
    // error.
    if (!qEnvironmentVariableIsSet("HOME"))
        return folders;
    const QString home = qEnvironmentVariable("HOME");
    for (const char* name : {"Pictures", "Desktop", "Downloads", "Movies", "Documents"}) {
        const QString path = home + QLatin1Char('/') + QLatin1String(name);
        // Folders that do not exist are left out. The count stays 0 here; getFolders fills it in
        // later.
        if (QFileInfo(path).isDir())
            folders.append(DesktopFolderEntity{path, QLatin1String(name), DesktopFolderKind::system, 0});
    }
    return folders;
}

// A missing, empty or non-array value reads as an empty list, and array items that are not strings
// are skipped, so damaged preferences do not stop the caller.
QStringList DesktopFolderServiceImpl::readRecent() const {
    const auto text = m_preferences->getString(kRecentKey);
    if (!text || text->isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray())
        return {};
    QStringList paths;
    for (const auto& value : document.array())
        if (value.isString())
            paths.append(value.toString());
    return paths;
}

QCoro::Task<QStringList> DesktopFolderServiceImpl::recentFolderPaths() {
    co_return readRecent();
}

QCoro::Task<void> DesktopFolderServiceImpl::pushRecentFolder(QString path) {
    // The new path goes first and its older entry is dropped: with A, B, C stored, pushing B gives
    // B, A, C. Paths are compared as plain text, so the same folder with a trailing slash counts
    // as another entry.
    QStringList paths{path};
    for (const auto& existing : readRecent())
        if (existing != path && paths.size() < kRecentLimit)
            paths.append(existing);
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact);
    if (!m_preferences->setString(kRecentKey, QString::fromUtf8(json)))
        throw std::runtime_error("the recent folders could not be stored");
    co_return;
}

DesktopFolderRepositoryImpl::DesktopFolderRepositoryImpl(std::shared_ptr<IDesktopFolderService> service,
                                                         std::shared_ptr<IAppLogger> logger)
    : m_service(std::move(service))
    , m_logger(std::move(logger)) {}

qint64 DesktopFolderRepositoryImpl::countMedia(const QString& folderPath) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(folderPath.toStdString()), ec);
    if (ec)
        return 0;
    qint64 count = 0;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A listing that breaks off midway keeps the count reached so far.
        if (ec)
            break;
        std::error_code typeError;
        // is_regular_file follows links, so links must be ruled out first or their targets would
        // be counted too.
        if (it->is_symlink(typeError) || !it->is_regular_file(typeError))
            continue;
        if (MediaExtensions::normalized(QString::fromStdString(it->path().filename().string())))
            ++count;
    }
    return count;
}

QCoro::Task<Result<QList<DesktopFolderEntity>>> DesktopFolderRepositoryImpl::getFolders() {
    std::exception_ptr error;
    try {
        QList<DesktopFolderEntity> folders = m_service->systemFolders();
        // Used to skip recent folders that are already listed as standard ones.
        QSet<QString> systemPaths;
        for (const auto& folder : folders)
            systemPaths.insert(folder.path);
        const QStringList recent = co_await m_service->recentFolderPaths();
        for (const auto& path : recent) {
            // Recent folders that have vanished are hidden but stay stored, so they show up again
            // when the path returns.
            if (systemPaths.contains(path) || !QFileInfo(path).isDir())
                continue;
            // cleanPath removes a trailing slash, without which fileName would be empty:
            // "/a/Photos/" gives "Photos".
            folders.append(DesktopFolderEntity{path, QFileInfo(QDir::cleanPath(path)).fileName(),
                                               DesktopFolderKind::recent, 0});
        }
        QStringList paths;
        for (const auto& folder : folders)
            paths.append(folder.path);
        // The worker gets its own copy of the paths, so it shares nothing with the folder list
        // held by this coroutine.
        auto counting = QtConcurrent::run([paths] {
            QHash<QString, qint64> result;
            for (const auto& path : paths)
                result.insert(path, countMedia(path));
            return result;
        });
        const QHash<QString, qint64> counts = co_await counting;
        for (auto& folder : folders)
            folder.mediaCount = counts.value(folder.path, 0);
        co_return Result<QList<DesktopFolderEntity>>(std::move(folders));
    } catch (...) {
        error = std::current_exception();
    }
    const QString cause = describeException(error);
    m_logger->error(QStringLiteral("getFolders failed"), cause);
    Failure failure;
    failure.cause = cause;
    co_return Result<QList<DesktopFolderEntity>>(failure);
}

QCoro::Task<Result<void>> DesktopFolderRepositoryImpl::addRecentFolder(QString path) {
    std::exception_ptr error;
    try {
        co_await m_service->pushRecentFolder(path);
        co_return Result<void>();
    } catch (...) {
        error = std::current_exception();
    }
    const QString cause = describeException(error);
    m_logger->error(QStringLiteral("addRecentFolder failed"), cause);
    Failure failure;
    failure.cause = cause;
    co_return Result<void>(failure);
}
