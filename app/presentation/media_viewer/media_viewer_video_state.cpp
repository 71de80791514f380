/*
 * Opens one server video by trying a list of addresses until a player initialises, and beside that
 * loads the video's information and sends Full HD requests. setFile starts the first open and the
 * load; startOpen builds the address list and hands it to openForCurrentSelection, which awaits
 * tryOpen for one address after another. switchQuality goes through startOpen again, while release
 * only ends things. The coroutines are static and carry a QPointer and copies of what they need,
 * so they may outlive the object: after a wait they test the pointer before touching it, and opens
 * also compare their generation number.
 */
#include "presentation/media_viewer/media_viewer_video_state.h"

#include "core/cache/visitor_addresses.h"
#include "core/di/service_locator.h"
#include "core/network/bearer_headers.h"
#include "core/services/app_logger.h"
#include "core/services/local_storage_service.h"
#include "domain/global_gallery/global_gallery_usecases.h"

#include <algorithm>

namespace {
// Heights 1080 and 720 give [1080,720]; an empty list gives [].
QString listText(const QList<qint64>& values) {
    QStringList parts;
    for (qint64 v : values)
        parts.append(QString::number(v));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The lambdas hold what the locator returned by value, so the copies of Deps that the coroutines
// carry stay usable after the state object is gone.
MediaViewerVideoState::Deps locatorDeps() {
    auto info = sl().get<GetVideoInfoUsecase>();
    auto quality = sl().get<RequestVideoQualityUsecase>();
    auto tokens = sl().get<ILocalStorageService>();
    MediaViewerVideoState::Deps deps;
    deps.videoInfo = [info](qint64 id) { return (*info)(id); };
    deps.requestHd = [quality](qint64 id) {
        RequestVideoQualityParams params;
        params.fileId = id;
        return (*quality)(params);
    };
    deps.token = [tokens]() { return tokens->getAuthToken(); };
    deps.players = [](QUrl url, AppVideoController::Headers headers) {
        return AppVideoController::network(url, std::move(headers));
    };
    return deps;
}
} // namespace

MediaViewerVideoState::MediaViewerVideoState(QObject* parent)
    : MediaViewerVideoState(locatorDeps(), parent) {}

MediaViewerVideoState::MediaViewerVideoState(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

MediaViewerVideoState::~MediaViewerVideoState() {
    release();
}

// With 720 chosen, a tier address T for it, no stream and a file F, the result is T, F; on Auto it
// is F alone. An empty result makes openForCurrentSelection report failure without creating a
// player.
QStringList MediaViewerVideoState::sourceCandidates(std::optional<qint64> selectedHeight,
                                                    const std::optional<VideoInfoEntity>& info,
                                                    const QString& hlsUrl, const QString& fileUrl) {
    QStringList out;
    if (selectedHeight && info) {
        const std::optional<QString> tier = info->tierMasterUrl(*selectedHeight);
        if (tier && !tier->isEmpty())
            out.append(*tier);
    }
    if (!hlsUrl.isEmpty())
        out.append(hlsUrl);
    if (!fileUrl.isEmpty())
        out.append(fileUrl);
    return out;
}

MediaViewerVideoState::Headers MediaViewerVideoState::headersFor(const std::optional<QString>& token) {
    return bearerHeaders(token);
}

// An unknown answer counts as processing, like the fall-through return for a value outside the
// enum.
HdStatus MediaViewerVideoState::hdStatusAfter(VideoQualityRequestResult answer) {
    switch (answer) {
    case VideoQualityRequestResult::ready:
        return HdStatus::ready;
    case VideoQualityRequestResult::notNeeded:
        return HdStatus::notNeeded;
    case VideoQualityRequestResult::processing:
    case VideoQualityRequestResult::unknown:
        break;
    }
    return HdStatus::processing;
}

QString MediaViewerVideoState::infoLine(qint64 id, const VideoInfoEntity& info) {
    QList<qint64> tiers = info.tierMasterUrls.keys();
    // Heights whose address is empty are left out, so the line names only tiers that can be
    // opened.
    tiers.removeIf([&info](qint64 h) { return info.tierMasterUrls.value(h).isEmpty(); });
    // The id fills %1 first; the single call with four strings then fills %2 to %5 in one pass, so
    // a percent sign inside one of them is not taken for a placeholder.
    return QStringLiteral("video-info id=%1 heights=%2 tiers=%3 hls_status=%4 hd_status=%5")
        .arg(id)
        .arg(listText(info.availableHeights), listText(tiers), hlsStatusText(info.hlsStatus),
             hdStatusText(info.hdStatus));
}

// Heights 480, 1080, 720 with 720 current give Auto (not selected), 1080p, 720p (selected), 480p.
// Auto is selected exactly when no height is chosen.
QVariantList MediaViewerVideoState::qualityRows(const VideoInfoEntity& info,
                                                std::optional<qint64> currentHeight,
                                                const QString& autoLabel) {
    QVariantList rows;
    rows.append(QVariantMap{{QStringLiteral("label"), autoLabel},
                            {QStringLiteral("height"), -1},
                            {QStringLiteral("selected"), !currentHeight.has_value()}});
    QList<qint64> heights = info.availableHeights;
    std::stable_sort(heights.begin(), heights.end(), std::greater<>());
    for (qint64 h : heights)
        rows.append(QVariantMap{{QStringLiteral("label"), QString::number(h) + QLatin1Char('p')},
                                {QStringLiteral("height"), double(h)},
                                {QStringLiteral("selected"), currentHeight && *currentHeight == h}});
    return rows;
}

// Processing is tested first, so no request button is offered while a rendition is being made.
MediaViewerVideoState::HdControl MediaViewerVideoState::hdControl(const VideoInfoEntity& info) {
    if (info.isHdProcessing())
        return HdControl::Processing;
    return info.canRequestHd() ? HdControl::Button : HdControl::None;
}

// An empty map until the information is loaded. The map is a snapshot, so a sheet that stays open
// has to ask again after changed.
QVariantMap MediaViewerVideoState::qualitySheet(const QString& autoLabel) const {
    if (!m_videoInfo)
        return {};
    return {{QStringLiteral("rows"), qualityRows(*m_videoInfo, m_selectedHeight, autoLabel)},
            {QStringLiteral("hd"), int(hdControl(*m_videoInfo))}};
}

double MediaViewerVideoState::aspectRatio() const {
    const double ratio = m_player ? m_player->value().aspectRatio : AppVideoValue::kDefaultAspectRatio;
    // Zero, a negative ratio and NaN all fail this test and give the default.
    return ratio > 0 ? ratio : AppVideoValue::kDefaultAspectRatio;
}

// The id is read as a double, the number type of JavaScript, which is exact for whole numbers up
// to 2^53; a missing id gives 0.
qint64 MediaViewerVideoState::mediaId() const {
    return qint64(m_file.value(QStringLiteral("id")).toDouble());
}

void MediaViewerVideoState::setFile(const QVariantMap& file) {
    // A later file is not even stored: another video needs another object.
    if (m_started)
        return;
    m_file = file;
    m_started = true;
    // One visitor address is enough to mark the whole file. This is settled before startOpen,
    // which passes the mark on to the coroutine.
    m_asVisitor = VisitorAddresses::contains(QUrl(file.value(QStringLiteral("fileUrl")).toString())) ||
                  VisitorAddresses::contains(QUrl(file.value(QStringLiteral("hlsUrl")).toString()));
    emit fileChanged();
    // Both begin at once; the first open therefore never uses a tier.
    startOpen(0);
    // A visitor's video is not the user's: the signed-in server is not asked about it.
    if (!m_asVisitor)
        loadVideoInfo(QPointer<MediaViewerVideoState>(this), m_deps, mediaId());
}

// Takes the selection and the information as they are now. Raising the generation makes an open
// still under way stale; the outcome of the new one arrives through the members and signals, not
// through the returned task.
void MediaViewerVideoState::startOpen(qint64 startAtMs) {
    const QStringList candidates =
        sourceCandidates(m_selectedHeight, m_videoInfo, m_file.value(QStringLiteral("hlsUrl")).toString(),
                         m_file.value(QStringLiteral("fileUrl")).toString());
    openForCurrentSelection(QPointer<MediaViewerVideoState>(this), m_deps, candidates, startAtMs,
                            ++m_generation, m_asVisitor);
}

QCoro::Task<void> MediaViewerVideoState::loadVideoInfo(QPointer<MediaViewerVideoState> self, Deps deps,
                                                       qint64 id) {
    auto task = deps.videoInfo(id);
    Result<VideoInfoEntity> info = co_await std::move(task);
    if (!self)
        co_return;
    // A failure is only logged: playback goes on, and hasVideoInfo stays false, so there is no
    // quality sheet.
    if (!info.ok()) {
        qCDebug(lcApp).noquote()
            << QStringLiteral("video-info FAILED id=%1: %2").arg(id).arg(info.failure().message);
        co_return;
    }
    qCDebug(lcApp).noquote() << infoLine(id, info.value());
    // The running player is left alone; the tiers are first used at the next switchQuality.
    self->m_videoInfo = info.value();
    emit self->changed();
}

// The token is read once for all addresses. If the tier fails, the stream is tried, then the file;
// m_failed is set only when none of them opened.
QCoro::Task<void> MediaViewerVideoState::openForCurrentSelection(QPointer<MediaViewerVideoState> self,
                                                                 Deps deps, QStringList candidates,
                                                                 qint64 startAtMs, quint64 generation,
                                                                 bool asVisitor) {
    std::optional<QString> token;
    if (!asVisitor) {
        auto tokenTask = deps.token();
        token = co_await std::move(tokenTask);
    }
    for (const QString& candidate : candidates) {
        // Tested before each attempt, because tryOpen also returns false for a stale open, which
        // must stop here and not go on to the next address.
        if (!self || self->m_generation != generation)
            co_return;
        // Without the token the player opens the address itself: the relay is not involved.
        const QUrl url(candidate);
        // The address is tested by itself as well, which covers a tier's address that setFile did
        // not look at.
        const Headers headers = asVisitor || VisitorAddresses::contains(url) ? Headers() : headersFor(token);
        auto attempt = tryOpen(self, deps, url, headers, startAtMs, generation);
        const bool ok = co_await std::move(attempt);
        if (ok)
            co_return;
    }
    // A stale open that ran out of addresses must not mark the newer one as failed.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_failed = true;
    emit self->changed();
}

// The player stays local while it initialises and moves into m_player only if the open is still
// current, so controller never shows a player that is not ready.
QCoro::Task<bool> MediaViewerVideoState::tryOpen(QPointer<MediaViewerVideoState> self, Deps deps, QUrl url,
                                                 Headers headers, qint64 startAtMs, quint64 generation) {
    std::unique_ptr<AppVideoController> player = deps.players(url, std::move(headers));
    if (!player)
        co_return false;
    auto init = player->initialize();
    const Result<void> ready = co_await std::move(init);
    // A player that became ready too late is disposed of just like one that failed.
    if (!ready.ok() || !self || self->m_generation != generation) {
        player->dispose();
        co_return false;
    }
    self->m_player = std::move(player);
    // The end is counted per player, so a rendition opened after the end can report it again.
    self->m_endReported = false;
    AppVideoController* p = self->m_player.get();
    connect(p, &AppVideoController::valueChanged, self.data(), &MediaViewerVideoState::onPlayerUpdate);
    self->m_opened = true;
    emit self->changed();
    emit self->valueChanged();
    // The seek comes before play, so that playback resumes at the old position instead of starting
    // from 0.
    if (startAtMs > 0)
        p->seekTo(startAtMs);
    p->play();
    co_return true;
}

void MediaViewerVideoState::onPlayerUpdate() {
    emit valueChanged();
    // A slot on valueChanged may have released the player just now, hence the test after the
    // signal.
    if (!m_player)
        return;
    const AppVideoValue v = m_player->value();
    if (v.isPlaying)
        return;
    // Stopped at 10000 of 10000 ms is the end; paused at 4000 is not. The duration must be above
    // 0, or a player with no known length at position 0 would count as ended.
    if (v.durationMs() > 0 && v.positionMs() >= v.durationMs() && !m_endReported) {
        // Set before the signal, so an update caused by a slot does not report the end twice.
        m_endReported = true;
        emit videoEnded();
    }
}

void MediaViewerVideoState::switchQuality(int height) {
    // Any negative height means Auto. The optional type selects the other overload, so this does
    // not call itself.
    switchQuality(height < 0 ? std::nullopt : std::optional<qint64>(height));
}

// Choosing 720 at 42000 ms on Auto takes the old player out, announces the change and opens the
// 720 list, whose player then seeks to 42000.
void MediaViewerVideoState::switchQuality(std::optional<qint64> height) {
    if (!m_started || height == m_selectedHeight)
        return;
    const qint64 position = m_player ? m_player->value().positionMs() : 0;
    // Moved out before the signals, so that bindings see a null controller and let go of the old
    // player before it is disposed of below. Disconnecting it keeps its last updates away from
    // onPlayerUpdate.
    std::unique_ptr<AppVideoController> old = std::move(m_player);
    if (old)
        old->disconnect(this);
    m_selectedHeight = height;
    m_opened = false;
    m_failed = false;
    emit changed();
    emit valueChanged();
    if (old)
        old->dispose();
    startOpen(position);
}

void MediaViewerVideoState::requestHd() {
    if (!m_started || m_asVisitor)
        return;
    sendHdRequest(QPointer<MediaViewerVideoState>(this), m_deps, mediaId());
}

QCoro::Task<void> MediaViewerVideoState::sendHdRequest(QPointer<MediaViewerVideoState> self, Deps deps,
                                                       qint64 id) {
    auto task = deps.requestHd(id);
    const Result<VideoQualityRequestResult> answer = co_await std::move(task);
    // A failed request leaves the HD status as it was; without loaded information there is no
    // status to change.
    if (!self || !answer.ok() || !self->m_videoInfo)
        co_return;
    self->m_videoInfo = self->m_videoInfo->copyWith(hdStatusAfter(answer.value()));
    emit self->changed();
}

void MediaViewerVideoState::dropPlayer() {
    if (!m_player)
        return;
    // Disconnected first, so signals sent during dispose do not come back into this object.
    m_player->disconnect(this);
    m_player->dispose();
    m_player.reset();
}

void MediaViewerVideoState::release() {
    // An open still under way now finds another generation and disposes of its own player. A
    // second release, such as the destructor's after QML's, finds no player to drop.
    ++m_generation;
    dropPlayer();
}
