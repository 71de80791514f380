#include "core/cache/kt_cache_manager.h"

#include "core/network/network_http_client.h"
#include "core/network/url_privacy.h"
#include "core/platform/app_locations.h"

#include <QCoreApplication>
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
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kIndexWriteDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &KtCacheManager::flushIndex);
    // The process-wide cache is never destroyed: write what is pending when the application ends.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &KtCacheManager::flushIndex);
}

KtCacheManager::~KtCacheManager() {
    flushIndex();
}

void KtCacheManager::scheduleSave() {
    m_indexDirty = true;
    if (m_saveTimer.isActive())
        return;
    // The first change after a quiet second is written at once, later ones together a second on.
    if (!m_lastWrite.isValid() || m_lastWrite.elapsed() >= kIndexWriteDelayMs)
        flushIndex();
    else
        m_saveTimer.start(int(kIndexWriteDelayMs - m_lastWrite.elapsed()));
}

void KtCacheManager::flushIndex() {
    m_saveTimer.stop();
    if (!m_indexDirty)
        return;
    m_indexDirty = false;
    m_lastWrite.start();
    saveIndex();
}

bool KtCacheManager::Pending::wanted() const {
    for (const CacheInterest& interest : interests)
        if (!interest.gone())
            return true;
    return interests.empty();
}

std::shared_ptr<KtCacheManager> KtCacheManager::instance() {
    // Kept until the process ends: its connection must not be torn down after the application object.
    static auto* cache = new std::shared_ptr<KtCacheManager>(std::make_shared<KtCacheManager>());
    return *cache;
}

QString KtCacheManager::defaultFolder() {
    return AppLocations::cacheFolder() + QLatin1Char('/') + KtCacheConfig::kKey;
}

QString KtCacheManager::cacheKey(const QUrl& url) {
    return UrlPrivacy::withoutPassword(url).toString(QUrl::FullyEncoded);
}

QString KtCacheManager::ensurePrivateFolder(const QString& path) {
    const QString error = AppLocations::ensurePrivateFolder(path);
    return error.isEmpty() ? error : QStringLiteral("cache ") + error;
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
    // Without an index (none written yet, or unreadable) every file of the folder is unlisted.
    const QJsonArray entries =
        file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toArray()
            : QJsonArray();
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
    sweepUnlisted();
    enforceLimits();
}

void KtCacheManager::sweepUnlisted() {
    // The index reaches the disk a second late and part files outlive a crash: what it does not list
    // is nobody's and would never be counted against the limits. (Another process over the same
    // folder loses at worst a fresh file it then fetches again.)
    QHash<QString, QString> keyOfFile;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        keyOfFile.insert(it->file, it.key());
    const QFileInfoList files =
        QDir(m_config.folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        if (name == kIndexFileName)
            continue;
        const auto listed = keyOfFile.constFind(name);
        if (listed == keyOfFile.cend() || info.isSymLink()) {
            QFile::remove(info.filePath());
            continue;
        }
        // The size on disk is what counts against the byte bound.
        m_index[listed.value()].length = info.size();
    }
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
    // Expired entries first, then the least recently used ones (the oldest use first, by key among
    // equals) while the cache holds more entries or bytes than it may. Runs on every store: a store
    // into a full cache drops one entry or a few, each found in one pass without sorting the index.
    const qint64 at = now();
    qint64 bytes = 0;
    for (auto it = m_index.begin(); it != m_index.end();) {
        if (at - it->storedAt >= m_config.maxAgeMs) {
            QFile::remove(filePath(it->file));
            it = m_index.erase(it);
        } else {
            bytes += it->length;
            ++it;
        }
    }
    const auto overLimits = [&] {
        return m_index.size() > qMax(0, m_config.maxEntries) ||
               (m_config.maxBytes > 0 && bytes > m_config.maxBytes);
    };
    constexpr int kScanLimit = 8;
    for (int n = 0; n < kScanLimit && overLimits(); ++n) {
        auto oldest = m_index.cbegin();
        for (auto it = std::next(oldest); it != m_index.cend(); ++it)
            if (it->touchedAt < oldest->touchedAt ||
                (it->touchedAt == oldest->touchedAt && it.key() < oldest.key()))
                oldest = it;
        bytes -= oldest->length;
        const QString key = oldest.key();
        dropEntry(key);
    }
    if (!overLimits())
        return;
    QList<QPair<qint64, QString>> byUse;
    byUse.reserve(m_index.size());
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        byUse.append({it->touchedAt, it.key()});
    std::sort(byUse.begin(), byUse.end());
    for (qsizetype i = 0; i < byUse.size() && overLimits(); ++i) {
        bytes -= m_index.value(byUse[i].second).length;
        dropEntry(byUse[i].second);
    }
}

int KtCacheManager::entryCount() {
    loadIndex();
    return int(m_index.size());
}

qint64 KtCacheManager::storedBytes() {
    loadIndex();
    qint64 bytes = 0;
    for (const Entry& entry : std::as_const(m_index))
        bytes += entry.length;
    return bytes;
}

QCoro::Task<QString> KtCacheManager::getSingleFile(QUrl url, Headers headers, CacheInterest interest) {
    auto self = shared_from_this();
    loadIndex();
    const QString key = cacheKey(url);
    const auto it = m_index.find(key);
    if (it != m_index.end()) {
        if (isCurrent(*it)) {
            it->touchedAt = now();
            scheduleSave();
            co_return filePath(it->file);
        }
        dropEntry(key);
        scheduleSave();
    }
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw CacheError(QStringLiteral("not a web address: ") + UrlPrivacy::redacted(url));
    std::shared_ptr<Pending> pending = m_pending.value(key);
    if (!pending) {
        pending = std::make_shared<Pending>();
        pending->url = std::move(url);
        pending->key = key;
        pending->headers = std::move(headers);
        m_pending.insert(key, pending);
        m_queue.push_back(pending);
    }
    pending->interests.push_back(std::move(interest));
    pumpQueue();
    PendingAwaiter wait{this, pending};
    co_await wait;
    if (pending->dropped)
        throw CacheRequestDropped(pending->error);
    if (!pending->error.isEmpty())
        throw CacheError(pending->error);
    co_return QString(pending->path);
}

void KtCacheManager::pumpQueue() {
    while (!m_queue.empty() && m_active < m_config.maxConcurrentDownloads) {
        std::shared_ptr<Pending> next = m_queue.front();
        m_queue.pop_front();
        if (!next->wanted()) {
            // Every view that asked for it has gone (scrolled away): no download.
            next->dropped = true;
            next->error =
                QStringLiteral("download dropped: no longer wanted: ") + UrlPrivacy::redacted(next->url);
            finish(next);
            continue;
        }
        ++m_active;
        ++m_started;
        m_peak = std::max(m_peak, m_active);
        runDownload(std::move(next));
    }
}

void KtCacheManager::finish(const std::shared_ptr<Pending>& pending) {
    pending->done = true;
    const auto it = m_pending.find(pending->key);
    if (it != m_pending.end() && it.value() == pending)
        m_pending.erase(it);
    std::vector<std::coroutine_handle<>> waiters;
    waiters.swap(pending->waiters);
    // Resumed from the event loop, not from inside the download that is ending.
    for (const std::coroutine_handle<> waiter : waiters)
        QMetaObject::invokeMethod(
            this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<void> KtCacheManager::runDownload(std::shared_ptr<Pending> pending) {
    auto self = shared_from_this();
    try {
        auto task = download(pending->url, pending->key, pending->headers);
        pending->path = co_await std::move(task);
    } catch (const std::exception& e) {
        pending->error = QString::fromUtf8(e.what());
        if (pending->error.isEmpty())
            pending->error = QStringLiteral("download failed");
    }
    --m_active;
    finish(pending);
    pumpQueue();
}

QCoro::Task<QString> KtCacheManager::download(QUrl url, QString key, Headers headers) {
    auto self = shared_from_this();
    const QString shown = UrlPrivacy::redacted(url);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw CacheError(QStringLiteral("not a web address: ") + shown);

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
    // The body is kept in memory and written in one step at the end: a part file lingering through
    // the download could be swept away meanwhile by a clear of the folder (by this or another process
    // of the user), which made the final rename fail.
    // Deleted later: an aborted reply resumes this task from inside its own abort().
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(m_network.get(request),
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    QByteArray body;
    // The HTTP layer's limits: first the connect time-out, then, once bytes move, the inactivity one.
    const HttpClientOptions httpDefaults;
    const auto inactivityLimit = m_config.inactivityTimeout.value_or(httpDefaults.inactivityTimeout);
    bool timedOut = false;
    bool tooLarge = false;
    const qint64 bodyLimit = m_config.maxBodyBytes;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), [r = reply.get(), &timedOut] {
        timedOut = true;
        // From the event loop, not from inside this timer, which lives in the task's frame.
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    // A body over the limit is given up where it is seen: nothing more of it is read or kept.
    const auto refuse = [r = reply.get(), &tooLarge, &limit] {
        if (tooLarge)
            return;
        tooLarge = true;
        limit.stop();
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    if (bodyLimit > 0)
        reply->setReadBufferSize(std::min<qint64>(bodyLimit + 1, 256 * 1024));
    const auto activity = [&limit, &tooLarge, inactivityLimit] {
        if (!tooLarge)
            limit.start(inactivityLimit);
    };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), activity);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [r = reply.get(), activity, refuse, bodyLimit] {
                         activity();
                         bool known = false;
                         const qint64 announced =
                             r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
                         if (bodyLimit > 0 && known && announced > bodyLimit)
                             refuse();
                     });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), activity);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [r = reply.get(), &body, &tooLarge, activity, refuse, bodyLimit] {
                         if (tooLarge)
                             return;
                         if (bodyLimit > 0 && body.size() + r->bytesAvailable() > bodyLimit) {
                             refuse();
                             return;
                         }
                         activity();
                         body += r->readAll();
                     });
    limit.start(m_config.connectTimeout.value_or(httpDefaults.connectTimeout));
    auto finished = qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    co_await std::move(finished);
    limit.stop();
    if (!tooLarge && bodyLimit > 0 && body.size() + reply->bytesAvailable() > bodyLimit)
        tooLarge = true;
    if (!tooLarge)
        body += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success = status >= 200 && status <= 299;
    bool lengthKnown = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
    // A decoded (gzip, deflate) body has another length than the one announced for the wire.
    const bool plainBody = reply->rawHeader("Content-Encoding").isEmpty();
    QString failure;
    if (timedOut)
        failure = QStringLiteral("download timed out");
    else if (tooLarge)
        failure = QStringLiteral("download refused (body over %1 bytes)").arg(bodyLimit);
    else if (reply->error() != QNetworkReply::NoError && (status == 0 || success))
        // No answer, or an answer whose body the connection cut off.
        failure = QStringLiteral("download failed (") + reply->errorString().replace(url.toString(), shown) +
                  QStringLiteral(")");
    else if (!success)
        failure = QStringLiteral("download failed with status ") + QString::number(status);
    else if (lengthKnown && plainBody && announced != body.size())
        failure = QStringLiteral("download incomplete (%1 of %2 bytes)").arg(body.size()).arg(announced);
    if (!failure.isEmpty())
        throw CacheError(failure + QStringLiteral(": ") + shown);
    if (m_config.acceptBody && !m_config.acceptBody(body))
        throw CacheError(QStringLiteral("download not kept (unexpected content): ") + shown);

    const QString storeError = ensurePrivateFolder(m_config.folder);
    if (!storeError.isEmpty())
        throw CacheError(storeError);
    // Read (and swept) before the new file lands, never after: the sweep would take it for a stray.
    loadIndex();
    // A unique temporary name: two stores of one address never share a part file.
    const QString partPath = filePath(QLatin1Char('.') + name + QLatin1Char('.') +
                                      QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part"));
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        throw CacheError(QStringLiteral("cache file cannot be written for ") + shown);
    const bool written = part.write(body) == body.size() && part.flush();
    part.close();
    if (!written) {
        QFile::remove(partPath);
        throw CacheError(QStringLiteral("cache file cannot be written: ") + shown);
    }

    const QString target = filePath(name);
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partPath);
        throw CacheError(QStringLiteral("cache file cannot be stored for ") + shown + QStringLiteral(" (") +
                         reason + QStringLiteral(")"));
    }
    Entry entry;
    entry.file = name;
    entry.storedAt = now();
    entry.touchedAt = entry.storedAt;
    entry.length = QFileInfo(target).size();
    m_index.insert(key, entry);
    enforceLimits();
    scheduleSave();
    co_return QString(target);
}

QCoro::Task<void> KtCacheManager::removeFile(QUrl url) {
    loadIndex();
    const QString key = cacheKey(url);
    if (m_index.contains(key)) {
        dropEntry(key);
        scheduleSave();
    }
    co_return;
}

QCoro::Task<void> KtCacheManager::emptyCache() {
    loadIndex();
    const QStringList keys = m_index.keys();
    for (const QString& key : keys)
        dropEntry(key);
    m_saveTimer.stop();
    m_indexDirty = false;
    QFile::remove(filePath(kIndexFileName));
    // The next use reads the folder afresh (it may be deleted and made again in between).
    m_indexLoaded = false;
    co_return;
}
