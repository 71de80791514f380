#include "core/cache/kt_cache_manager.h"

#include "core/network/url_privacy.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

KtCacheManager::KtCacheManager(KtCacheConfig config)
    : m_config(std::move(config)) {
    if (m_config.folder.isEmpty())
        m_config.folder = defaultFolder();
    if (!m_config.clock)
        m_config.clock = SystemClock::shared();
    m_config.maxConcurrentDownloads = std::max(1, m_config.maxConcurrentDownloads);
    m_network.setAutoDeleteReplies(false);
}

KtCacheManager::~KtCacheManager() = default;

std::shared_ptr<KtCacheManager> KtCacheManager::instance() {
    // Kept until the process ends: its connection must not be torn down after the application object.
    static auto* cache = new std::shared_ptr<KtCacheManager>(std::make_shared<KtCacheManager>());
    return *cache;
}

QString KtCacheManager::defaultFolder() {
    return QDir::tempPath() + QLatin1Char('/') + KtCacheConfig::kKey;
}

QString KtCacheManager::cacheKey(const QUrl& url) {
    return UrlPrivacy::withoutPassword(url).toString(QUrl::FullyEncoded);
}

QString KtCacheManager::ensurePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("cache folder cannot be read: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cache folder cannot be made: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        // Made by someone else in between: check it like any existing folder.
        if (::lstat(native.constData(), &st) != 0)
            return QStringLiteral("cache folder cannot be read: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
    }
    // The temporary folder is shared with every user: whatever sits at our name must be ours.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("cache folder refused: it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("cache folder refused: it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("cache folder refused: it belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("cache folder cannot be made private: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QString KtCacheManager::filePath(const QString& name) const {
    return m_config.folder + QLatin1Char('/') + name;
}

bool KtCacheManager::isCurrent(const Entry& entry) const {
    return now() - entry.storedAt < m_config.maxAgeMs && QFile::exists(filePath(entry.file));
}

void KtCacheManager::loadIndex() {
    if (m_indexLoaded)
        return;
    m_indexLoaded = true;
    m_index.clear();
    if (!ensurePrivateFolder(m_config.folder).isEmpty())
        return;
    QFile file(filePath(kIndexFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray entries =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject o = value.toObject();
        const QString key = o.value(QStringLiteral("key")).toString();
        Entry entry;
        entry.file = o.value(QStringLiteral("file")).toString();
        entry.storedAt = o.value(QStringLiteral("storedAt")).toInteger();
        entry.touchedAt = o.value(QStringLiteral("touchedAt")).toInteger();
        entry.length = o.value(QStringLiteral("length")).toInteger();
        // Only plain names inside our folder are taken from the index.
        if (key.isEmpty() || entry.file.isEmpty() || entry.file.contains(QLatin1Char('/')) ||
            entry.file.startsWith(QLatin1Char('.')))
            continue;
        m_index.insert(key, entry);
    }
    enforceLimits();
}

void KtCacheManager::saveIndex() {
    if (!ensurePrivateFolder(m_config.folder).isEmpty())
        return;
    QJsonArray entries;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it) {
        entries.append(QJsonObject{{QStringLiteral("key"), it.key()},
                                   {QStringLiteral("file"), it->file},
                                   {QStringLiteral("storedAt"), it->storedAt},
                                   {QStringLiteral("touchedAt"), it->touchedAt},
                                   {QStringLiteral("length"), it->length}});
    }
    QSaveFile file(filePath(kIndexFileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(kPrivateFile);
    file.write(
        QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("entries"), entries}})
            .toJson(QJsonDocument::Compact));
    file.commit();
}

void KtCacheManager::dropEntry(const QString& key) {
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    QFile::remove(filePath(it->file));
    m_index.erase(it);
}

void KtCacheManager::enforceLimits() {
    // Expired entries first, then the least recently used ones beyond the entry limit.
    QStringList expired;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        if (now() - it->storedAt >= m_config.maxAgeMs)
            expired.append(it.key());
    for (const QString& key : expired)
        dropEntry(key);
    if (m_index.size() <= m_config.maxEntries)
        return;
    QList<QPair<qint64, QString>> byUse;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        byUse.append({it->touchedAt, it.key()});
    std::sort(byUse.begin(), byUse.end());
    for (qsizetype i = 0; i < byUse.size() && m_index.size() > m_config.maxEntries; ++i)
        dropEntry(byUse[i].second);
}

int KtCacheManager::entryCount() {
    loadIndex();
    return int(m_index.size());
}

QCoro::Task<QString> KtCacheManager::getSingleFile(QUrl url, Headers headers) {
    auto self = shared_from_this();
    loadIndex();
    const QString key = cacheKey(url);
    const auto it = m_index.find(key);
    if (it != m_index.end()) {
        if (isCurrent(*it)) {
            it->touchedAt = now();
            saveIndex();
            co_return filePath(it->file);
        }
        dropEntry(key);
    }
    auto task = download(std::move(url), key, std::move(headers));
    co_return co_await std::move(task);
}

QCoro::Task<QString> KtCacheManager::download(QUrl url, QString key, Headers headers) {
    auto self = shared_from_this();
    const QString shown = UrlPrivacy::redacted(url);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw CacheError(QStringLiteral("not a web address: ") + shown);

    if (m_active < m_config.maxConcurrentDownloads) {
        ++m_active;
    } else {
        SlotAwaiter slot{this};
        co_await slot;
    }
    m_peak = std::max(m_peak, m_active);
    struct SlotGuard {
        KtCacheManager* cache;
        ~SlotGuard() { cache->releaseSlot(); }
    } guard{this};

    const QString folderError = ensurePrivateFolder(m_config.folder);
    if (!folderError.isEmpty())
        throw CacheError(folderError);

    QNetworkRequest request(url);
    bool withToken = false;
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
        withToken = withToken || name.compare("Authorization", Qt::CaseInsensitive) == 0;
    }
    // A redirect elsewhere must not take the token along.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         withToken ? QNetworkRequest::SameOriginRedirectPolicy
                                   : QNetworkRequest::NoLessSafeRedirectPolicy);

    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString partPath = filePath(QLatin1Char('.') + name + QLatin1Char('.') +
                                      QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part"));
    auto part = std::make_unique<QFile>(partPath);
    if (!part->open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        throw CacheError(QStringLiteral("cache file cannot be written for ") + shown);

    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    bool writeFailed = false;
    QFile* partFile = part.get();
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [r = reply.get(), partFile, &writeFailed] {
                         const QByteArray chunk = r->readAll();
                         if (partFile->write(chunk) != chunk.size())
                             writeFailed = true;
                     });
    auto finished = qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    co_await std::move(finished);

    if (reply->bytesAvailable() > 0 && part->write(reply->readAll()) < 0)
        writeFailed = true;
    part->close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    if (reply->error() != QNetworkReply::NoError && status == 0)
        failure = QStringLiteral("download failed (") + reply->errorString().replace(url.toString(), shown) +
                  QStringLiteral(")");
    else if (status < 200 || status > 299)
        failure = QStringLiteral("download failed with status ") + QString::number(status);
    else if (writeFailed)
        failure = QStringLiteral("cache file cannot be written");
    if (!failure.isEmpty()) {
        QFile::remove(partPath);
        throw CacheError(failure + QStringLiteral(": ") + shown);
    }

    const QString target = filePath(name);
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partPath);
        throw CacheError(QStringLiteral("cache file cannot be stored for ") + shown);
    }
    loadIndex();
    Entry entry;
    entry.file = name;
    entry.storedAt = now();
    entry.touchedAt = entry.storedAt;
    entry.length = QFileInfo(target).size();
    m_index.insert(key, entry);
    enforceLimits();
    saveIndex();
    co_return QString(target);
}

void KtCacheManager::releaseSlot() {
    if (m_waiting.empty()) {
        --m_active;
        return;
    }
    // Resumed from the event loop, not from inside the download that is ending.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    QMetaObject::invokeMethod(
        this, [next] { next.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<void> KtCacheManager::removeFile(QUrl url) {
    loadIndex();
    const QString key = cacheKey(url);
    if (m_index.contains(key)) {
        dropEntry(key);
        saveIndex();
    }
    co_return;
}

QCoro::Task<void> KtCacheManager::emptyCache() {
    loadIndex();
    const QStringList keys = m_index.keys();
    for (const QString& key : keys)
        dropEntry(key);
    QFile::remove(filePath(kIndexFileName));
    // The next use reads the folder afresh (it may be deleted and made again in between).
    m_indexLoaded = false;
    co_return;
}
