/*
 * Loads one image through the file cache for a QML view and shows the outcome as a status and a
 * file path. A load begins when the component is complete, and again when the address changes
 * later, a tracked item finishes processing or a first decode failure is reported. startLoad()
 * gives each load a new generation number, and runLoad() tries, waits and tries again. Coroutines
 * may outlive both their load and this object, so after a wait they check a QPointer, and the
 * generation or address, before touching members.
 */
#include "core/widgets/cache_widget_loader.h"

#include "core/di/service_locator.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace {
// Resumes the waiting load when the scheduler's timer fires. The timer is never cancelled: a view that
// went away meanwhile is noticed by the load itself, which then ends.
struct RetryDelay {
    std::shared_ptr<ITimerScheduler> timers;
    qint64 ms = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        timers->singleShot(ms, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};
} // namespace

CacheWidgetLoader::CacheWidgetLoader(QObject* parent)
    : QObject(parent)
    , m_timers(QtTimerScheduler::shared()) {}

CacheWidgetLoader::~CacheWidgetLoader() {
    ++m_generation;
    m_interest.reset();
    dropRegistration(m_mediaId);
}

void CacheWidgetLoader::setDependencies(std::shared_ptr<GetFileCacheUsecase> getFile,
                                        std::shared_ptr<EvictFileCacheUsecase> evict,
                                        std::shared_ptr<MediaTrackingFacade> tracking) {
    m_getFile = std::move(getFile);
    m_evict = std::move(evict);
    m_tracking = std::move(tracking);
    m_resolved = true;
}

void CacheWidgetLoader::setTimerScheduler(std::shared_ptr<ITimerScheduler> timers) {
    if (timers)
        m_timers = std::move(timers);
}

void CacheWidgetLoader::resolveDependencies() {
    if (m_resolved)
        return;
    // Set before the lookup, so a failed one is reported once and not repeated at the next load.
    // Without m_getFile an attempt simply fails.
    m_resolved = true;
    auto& locator = sl();
    try {
        m_getFile = locator.get<GetFileCacheUsecase>();
        m_evict = locator.get<EvictFileCacheUsecase>();
        m_tracking = locator.get<MediaTrackingFacade>();
    } catch (const std::exception& e) {
        // Built by QML: a missing registration is reported, and the view shows its error state.
        qWarning().noquote() << QStringLiteral("Cached image view: ") + QString::fromUtf8(e.what());
    }
}

void CacheWidgetLoader::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    if (!m_complete)
        return;
    // mediaId may already have changed along with the address, so the item to let go of is the one
    // the last full load began with.
    dropRegistration(m_loadMediaId);
    m_attempt = 0;
    m_refetchCount = 0;
    m_refetchPending = false;
    startLoad(true);
}

void CacheWidgetLoader::setMaxRetries(int value) {
    value = std::max(0, value);
    if (value == m_maxRetries)
        return;
    m_maxRetries = value;
    emit maxRetriesChanged();
}

void CacheWidgetLoader::setRetryInterval(int ms) {
    ms = std::max(0, ms);
    if (ms == m_retryIntervalMs)
        return;
    m_retryIntervalMs = ms;
    emit retryIntervalChanged();
}

void CacheWidgetLoader::setMediaId(qint64 id) {
    if (id == m_mediaId)
        return;
    m_mediaId = id;
    emit mediaIdChanged();
}

void CacheWidgetLoader::componentComplete() {
    if (m_complete)
        return;
    m_complete = true;
    startLoad(true);
}

void CacheWidgetLoader::setResult(Status status, const QString& file) {
    if (status == m_status && file == m_file)
        return;
    m_status = status;
    m_file = file;
    emit statusChanged();
}

// A full load is one for a newly shown address, which may subscribe to the tracker if it fails;
// reloads pass false and leave the registration as it is. The new generation makes an older load
// end at its next check, and replacing m_interest gives up its download.
void CacheWidgetLoader::startLoad(bool full) {
    resolveDependencies();
    const quint64 generation = ++m_generation;
    m_interest = std::make_shared<int>(0);
    if (full)
        m_loadMediaId = m_mediaId;
    setResult(Status::Loading, {});
    runLoad(generation, full);
}

// With m_maxRetries at 2 the file is tried at attempts 0, 1 and 2, with a wait between tries,
// before the error is set. m_attempt is reset by the callers that begin afresh, not here.
QCoro::Task<void> CacheWidgetLoader::runLoad(quint64 generation, bool full) {
    QPointer<CacheWidgetLoader> self(this);
    std::optional<QString> file;
    while (true) {
        file = co_await tryOneFile(generation);
        if (!self || generation != m_generation)
            co_return;
        if (file || m_attempt >= m_maxRetries)
            break;
        ++m_attempt;
        RetryDelay delay{m_timers, m_retryIntervalMs};
        co_await delay;
        if (!self || generation != m_generation)
            co_return;
    }
    if (!file && full)
        registerForProcessing();
    setResult(file ? Status::Loaded : Status::Error, file.value_or(QString()));
}

QCoro::Task<std::optional<QString>> CacheWidgetLoader::tryOneFile(quint64 generation) {
    // Address and use cases are copied into the coroutine's frame because the loader may be gone
    // or hold another address after a wait; the eviction then still names the address that was
    // fetched.
    const QString url = m_url;
    auto getFile = m_getFile;
    auto evict = m_evict;
    if (url.isEmpty() || !getFile)
        co_return std::nullopt;
    QPointer<CacheWidgetLoader> self(this);
    const GetFileCacheParams params{url, CacheInterest::of(m_interest)};
    auto task = (*getFile)(params);
    const Result<QString> result = co_await std::move(task);
    if (!result.ok())
        co_return std::nullopt;
    const QString path = result.value();
    if (isImageFile(path))
        co_return std::optional<QString>(path);
    // An error page saved in the image's place: drop it so the next attempt downloads again.
    if (evict) {
        const EvictFileCacheParams params{url};
        auto task = (*evict)(params);
        const Result<void> evicted = co_await std::move(task);
        Q_UNUSED(evicted);
    }
    Q_UNUSED(generation);
    co_return std::nullopt;
}

void CacheWidgetLoader::registerForProcessing() {
    if (m_mediaId <= 0 || m_subscription || !m_tracking || !m_tracking->tracker())
        return;
    m_subscribedId = m_mediaId;
    m_holdsTracking = m_tracking->acquire(m_mediaId);
    m_subscription =
        connect(m_tracking->tracker(), &IMediaProcessingService::mediaCompleted, this, [this](qint64 id) {
            // The tracker signals for other items too. A match earns a new set of retries, and the
            // subscription stays for later completions.
            if (id != m_subscribedId)
                return;
            m_attempt = 0;
            startLoad(false);
        });
}

void CacheWidgetLoader::dropRegistration(qint64 shownId) {
    if (m_subscription)
        disconnect(m_subscription);
    m_subscription = {};
    // With 7 both held and shown, 7 is released once, with its share; with nothing held and 7
    // shown, 7 is released without one; with 5 held and 7 shown, both are released.
    const qint64 held = m_subscribedId;
    if (m_tracking) {
        if (held > 0)
            m_tracking->release(held, m_holdsTracking);
        if (shownId > 0 && shownId != held)
            m_tracking->release(shownId, false);
    }
    m_subscribedId = 0;
    m_holdsTracking = false;
}

void CacheWidgetLoader::reportDecodeFailure() {
    // Reports made while an eviction is still pending collapse into one, and after two the rest
    // are ignored until the address changes.
    if (m_refetchPending || m_refetchCount >= 2)
        return;
    m_refetchPending = true;
    // The first failure fetches once more; after the second the view shows its error for good, but
    // the file goes all the same, so that its next showing fetches it afresh.
    const bool again = m_refetchCount == 0;
    ++m_refetchCount;
    // After the current frame: the image that failed is still being torn down.
    QTimer::singleShot(0, this, [this, url = m_url, again] { refetchAfterDecodeFailure(url, again); });
}

QCoro::Task<void> CacheWidgetLoader::refetchAfterDecodeFailure(QString url, bool again) {
    QPointer<CacheWidgetLoader> self(this);
    resolveDependencies();
    auto evict = m_evict;
    if (evict) {
        const EvictFileCacheParams params{url};
        auto task = (*evict)(params);
        const Result<void> evicted = co_await std::move(task);
        Q_UNUSED(evicted);
    }
    // A view given another address meanwhile has started afresh.
    if (!self || url != m_url)
        co_return;
    // Reached just for the same address; otherwise setUrl() has already reset the flag, and
    // clearing it here could undo a newer report.
    m_refetchPending = false;
    if (!again)
        co_return;
    m_attempt = 0;
    startLoad(false);
}

bool CacheWidgetLoader::hasImageSignature(const QByteArray& head) {
    // The tests reach byte 11 at most (four bytes from offset 8), so this one length check covers
    // them all.
    if (head.size() < 12)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    auto at = [&](int offset, std::initializer_list<unsigned char> bytes) {
        int i = offset;
        for (unsigned char expected : bytes)
            if (b[i++] != expected)
                return false;
        return true;
    };
    return at(0, {0xFF, 0xD8, 0xFF}) || at(0, {0x89, 0x50, 0x4E, 0x47}) || at(0, {0x47, 0x49, 0x46, 0x38}) ||
           at(0, {0x42, 0x4D}) || at(0, {0x49, 0x49, 0x2A, 0x00}) || at(0, {0x4D, 0x4D, 0x00, 0x2A}) ||
           (at(0, {0x52, 0x49, 0x46, 0x46}) && at(8, {0x57, 0x45, 0x42, 0x50})) ||
           at(4, {0x66, 0x74, 0x79, 0x70});
}

bool CacheWidgetLoader::isImageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Sixteen bytes are enough for the 12 the check needs. A shorter file, like one that cannot be
    // opened, does not count as an image, and tryOneFile() then evicts it.
    const QByteArray head = file.read(16);
    file.close();
    return hasImageSignature(head);
}
