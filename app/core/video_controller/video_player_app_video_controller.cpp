/*
 * Plays one video or sound source through libmpv and publishes the player's state as an
 * AppVideoValue. The constructor sorts the headers; initialize() configures and starts the player,
 * then waits for the outcome of opening the source. From then on mpv's wakeup callback queues
 * drainEvents(), which copies property changes into members, and takeValue() turns those into a
 * value and signals a real change. play(), pause() and seekTo() send requests without waiting, and
 * their effect comes back along the same event path. dispose() and the destructor both go through
 * releasePlayer(), which may run repeatedly.
 */
#include "core/video_controller/video_player_app_video_controller.h"

#include "core/network/next_emission.h"
#include "core/video_controller/stream_proxy.h"

#include <QFileInfo>

#include <clocale>
#include <cmath>

namespace {
enum ObservedProperty : uint64_t { kPause = 1, kTimePos, kDuration, kEofReached, kAspect };

// mpv may call this from any of its threads and forbids calls into its API from here, so the work
// is queued to the controller's own thread. The slot is looked up by its text name, so renaming
// drainEvents() alone would compile but leave the events unread.
void wakeup(void* context) {
    QMetaObject::invokeMethod(static_cast<QObject*>(context), "drainEvents", Qt::QueuedConnection);
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

std::unique_ptr<AppVideoController> AppVideoController::network(const QUrl& url, Headers headers,
                                                                VideoPlayerOptions options) {
    return std::make_unique<VideoPlayerAppVideoController>(VideoPlayerAppVideoController::SourceKind::Network,
                                                           url.toString(QUrl::FullyEncoded),
                                                           std::move(headers), std::move(options));
}

std::unique_ptr<AppVideoController> AppVideoController::file(const QString& path,
                                                             VideoPlayerOptions options) {
    return std::make_unique<VideoPlayerAppVideoController>(VideoPlayerAppVideoController::SourceKind::File,
                                                           path, Headers{}, std::move(options));
}

VideoPlayerAppVideoController::VideoPlayerAppVideoController(SourceKind kind, QString source, Headers headers,
                                                             VideoPlayerOptions options)
    : m_kind(kind)
    , m_source(std::move(source))
    , m_options(std::move(options)) {
    // The player would send its headers to every part of the stream, wherever a playlist points; so
    // the token stays with the loopback proxy, which adds it only on the way to the server's origin.
    const QUrl url(m_source);
    m_origin = m_kind == SourceKind::Network
                   ? (m_options.trustedOrigin ? m_options.trustedOrigin() : UrlPrivacy::serverOrigin())
                   : QUrl();
    const bool toServer = !m_origin.isEmpty() && UrlPrivacy::sameOrigin(url, m_origin);
    // The name is matched without regard to case. For a source on another origin the value is
    // dropped altogether: it reaches neither m_headers nor m_authorization, so initialize() opens
    // the address directly.
    for (auto& [name, value] : headers) {
        if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
            m_headers.append({name, value});
        else if (toServer)
            m_authorization = value;
    }
}

VideoPlayerAppVideoController::~VideoPlayerAppVideoController() {
    releasePlayer();
}

QCoro::Task<Result<void>> VideoPlayerAppVideoController::initialize() {
    if (m_core || m_initializing)
        co_return Failure::withMessage(QStringLiteral("The video player is already initialised"));

    // What mpv is asked to open: only web addresses from the network, only absolute paths from files
    // (so that no text is read as one of the player's own protocols).
    QByteArray target;
    if (m_kind == SourceKind::Network) {
        const QUrl url(m_source);
        if (!isWebAddress(url))
            co_return Failure::withMessage(QStringLiteral("The video address is not a web address"));
        QUrl opened = url;
        if (!m_authorization.isEmpty()) {
            // The relay is used just when there is a token to add. m_proxied remembers the address
            // handed out, so that closeRelay() can withdraw it on a later failure or release.
            opened = StreamProxy::instance().open(url, m_origin, m_authorization);
            if (opened.isEmpty())
                co_return Failure::withMessage(
                    QStringLiteral("The video cannot be opened: no local stream relay"));
            m_proxied = opened;
        }
        target = opened.toString(QUrl::FullyEncoded).toUtf8();
    } else {
        const QFileInfo info(m_source);
        if (!info.isFile())
            co_return Failure::withMessage(QStringLiteral("The video file does not exist"));
        target = QFile::encodeName(info.absoluteFilePath());
    }

    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = mpv_create();
    if (!handle) {
        closeRelay();
        co_return Failure::withMessage(QStringLiteral("The video player cannot be created"));
    }
    auto core = std::make_shared<MpvCore>(handle);
    core->drawnByView = m_options.videoOutput.isEmpty() && !m_options.audioOnly;

    // Without a view the player decodes without a window; the view switches the output on.
    const QByteArray vo = core->drawnByView || m_options.audioOnly ? QByteArrayLiteral("null")
                                                                    : m_options.videoOutput.toUtf8();
    mpv_set_option_string(handle, "vo", vo.constData());
    if (m_options.audioOnly) {
        mpv_set_option_string(handle, "vid", "no");
        mpv_set_option_string(handle, "audio-display", "no");
    }
    mpv_set_option_string(handle, "loop-file", m_options.loopOne ? "inf" : "no");
    if (!m_options.audioOutput.isEmpty())
        mpv_set_option_string(handle, "ao", m_options.audioOutput.toUtf8().constData());
    // Some of these options take effect only if set before mpv_initialize(), so the whole block
    // precedes it. Turning off config, scripts and default bindings keeps the user's own mpv setup
    // from changing playback.
    mpv_set_option_string(handle, "config", "no");
    mpv_set_option_string(handle, "terminal", "no");
    mpv_set_option_string(handle, "load-scripts", "no");
    mpv_set_option_string(handle, "ytdl", "no");
    mpv_set_option_string(handle, "osc", "no");
    mpv_set_option_string(handle, "input-default-bindings", "no");
    mpv_set_option_string(handle, "idle", "yes");
    // keep-open makes the player stop on the last frame instead of unloading the file; that is
    // what lets eof-reached turn true and play() start over.
    mpv_set_option_string(handle, "keep-open", "yes");
    mpv_set_option_string(handle, "pause", "yes");
    mpv_set_option_string(handle, "hwdec", "no");
    mpv_set_option_string(handle, "network-timeout", "30");
    // The headers go in as a node array because mpv splits a plain string at commas: "Accept:
    // image/png, image/jpeg" would become two broken header lines.
    if (!m_headers.isEmpty()) {
        QList<QByteArray> lines;
        for (const auto& [name, value] : m_headers)
            lines.append(name + ": " + value);
        // The items point into the buffers of lines, so lines must stay unchanged until
        // mpv_set_option() has returned; mpv keeps its own copy.
        std::vector<mpv_node> items(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            items[i].format = MPV_FORMAT_STRING;
            items[i].u.string = lines[i].data();
        }
        mpv_node_list list{int(items.size()), items.data(), nullptr};
        mpv_node node;
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = &list;
        mpv_set_option(handle, "http-header-fields", MPV_FORMAT_NODE, &node);
    }
    if (const int error = mpv_initialize(handle); error < 0) {
        closeRelay();
        co_return Failure::withMessage(QStringLiteral("The video player cannot start: ") +
                                       QString::fromUtf8(mpv_error_string(error)));
    }

    mpv_observe_property(handle, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kAspect, "video-params/aspect", MPV_FORMAT_DOUBLE);
    double volume = m_volume * 100.0;
    mpv_set_property(handle, "volume", MPV_FORMAT_DOUBLE, &volume);

    // These members must be in place before loadfile: drainEvents() returns at once without
    // m_core, and settleLoad() ignores an outcome unless m_initializing is set.
    m_core = core;
    m_initializing = true;
    m_loadSettled = false;
    m_loadError.reset();
    // From here events are announced, but drainEvents() is queued and so cannot run until this
    // coroutine gives way. Hence loadSettled cannot be missed between loadfile and the wait.
    mpv_set_wakeup_callback(handle, &wakeup, this);
    const char* command[] = {"loadfile", target.constData(), nullptr};
    if (const int error = mpv_command(handle, command); error < 0) {
        // Cleared first, so that releasePlayer() does not record "disposed" and emit loadSettled
        // for a wait that never begins.
        m_initializing = false;
        releasePlayer();
        co_return Failure::withMessage(QStringLiteral("The video cannot be opened: ") +
                                       QString::fromUtf8(mpv_error_string(error)));
    }

    // The player may report the file loaded and, in the same breath, that it cannot play it (a
    // sound-only file without a sound device); a dispose may follow either. Awaited as a signal
    // with its outcome, each report would queue a resumption of this coroutine, and the second one
    // would resume a frame already gone. So the outcome is kept in members, and the wait resumes
    // once, from the event loop.
    auto settled = nextEmission(this, &VideoPlayerAppVideoController::loadSettled);
    co_await settled;
    m_initializing = false;
    if (!m_core && !m_loadError)
        m_loadError = QStringLiteral("disposed");
    if (m_loadError) {
        const QString message = *m_loadError;
        releasePlayer();
        co_return Failure::withMessage(QStringLiteral("The video cannot be opened: ") + message);
    }
    // m_loaded comes first because takeValue() derives isInitialized from it. Readings that
    // arrived while opening were stored but not published; this call publishes them as one value.
    m_loaded = true;
    m_listening = true;
    takeValue();
    co_return Result<void>();
}

// Runs on the controller's thread after a wakeup. One wakeup can stand for several events, so the
// queue is read until it is empty, and a batch of property changes leads to a single takeValue().
void VideoPlayerAppVideoController::drainEvents() {
    if (!m_core)
        return;
    mpv_handle* handle = m_core->handle();
    bool changed = false;
    while (true) {
        mpv_event* event = mpv_wait_event(handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED:
            settleLoad(std::nullopt);
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                settleLoad(QString::fromUtf8(mpv_error_string(end->error)));
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<mpv_event_property*>(event->data);
            const bool has = property->format != MPV_FORMAT_NONE && property->data;
            switch (event->reply_userdata) {
            case kPause:
                // A property that is unavailable arrives without data. Falling back to paused
                // keeps isPlaying false; the numeric readings fall back to 0.
                m_paused = has ? *static_cast<int*>(property->data) != 0 : true;
                break;
            case kTimePos:
                m_timePos = has ? *static_cast<double*>(property->data) : 0;
                break;
            case kDuration:
                m_duration = has ? *static_cast<double*>(property->data) : 0;
                break;
            case kEofReached:
                m_eof = has && *static_cast<int*>(property->data) != 0;
                break;
            case kAspect:
                m_aspect = has ? *static_cast<double*>(property->data) : 0;
                break;
            default:
                break;
            }
            changed = true;
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            m_listening = false;
            break;
        default:
            break;
        }
        // The controller may have been disposed by a listener.
        if (!m_core)
            return;
    }
    if (changed && m_listening)
        takeValue();
}

// Builds the public value from the last readings. Unknown, infinite or negative durations become
// 0, and seconds are rounded to milliseconds: 12.3456 gives 12346.
void VideoPlayerAppVideoController::takeValue() {
    AppVideoValue next;
    next.isInitialized = m_loaded;
    next.isPlaying = m_loaded && !m_paused && !m_eof;
    const double duration = std::isfinite(m_duration) && m_duration > 0 ? m_duration : 0;
    // At the end of the stream the player stands on its last frame; it counts as the end.
    const double position = m_eof && duration > 0 ? duration : std::max(0.0, m_timePos);
    next.duration = std::chrono::milliseconds(qint64(std::llround(duration * 1000)));
    next.position = std::chrono::milliseconds(qint64(std::llround(position * 1000)));
    next.aspectRatio =
        m_aspect > 0 && std::isfinite(m_aspect) ? m_aspect : AppVideoValue::kDefaultAspectRatio;
    // With 10000 of 10000 ms reached and playback stopped, the source is completed. An unknown
    // duration is 0 and never counts as completed, or a source still without a length would look
    // finished.
    next.isCompleted = next.duration.count() > 0 && next.position >= next.duration && !next.isPlaying;
    if (next == m_value)
        return;
    m_value = next;
    emit valueChanged();
}

void VideoPlayerAppVideoController::play() {
    if (!m_core || !m_loaded)
        return;
    mpv_handle* handle = m_core->handle();
    // At the end the player stands on the last frame, so it is sent back to 0 before the pause is
    // lifted.
    if (m_eof) {
        const char* command[] = {"seek", "0", "absolute+exact", nullptr};
        mpv_command_async(handle, 0, command);
    }
    int paused = 0;
    mpv_set_property_async(handle, 0, "pause", MPV_FORMAT_FLAG, &paused);
}

void VideoPlayerAppVideoController::pause() {
    if (!m_core || !m_loaded)
        return;
    int paused = 1;
    mpv_set_property_async(m_core->handle(), 0, "pause", MPV_FORMAT_FLAG, &paused);
}

void VideoPlayerAppVideoController::seekTo(qint64 positionMs) {
    if (!m_core || !m_loaded)
        return;
    // Negative positions become 0, and 1234 ms is sent as "1.234", with a point in every locale.
    // "exact" asks for that very position rather than a nearby keyframe.
    const QByteArray seconds = QByteArray::number(double(std::max<qint64>(0, positionMs)) / 1000.0, 'f', 3);
    const char* command[] = {"seek", seconds.constData(), "absolute+exact", nullptr};
    mpv_command_async(m_core->handle(), 0, command);
}

void VideoPlayerAppVideoController::setVolume(double volume) {
    // NaN is handled apart because clamp() would pass it through; 1.7 becomes 1. The result is
    // kept even without a player, for initialize() to apply.
    m_volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (!m_core)
        return;
    double percent = m_volume * 100.0;
    mpv_set_property_async(m_core->handle(), 0, "volume", MPV_FORMAT_DOUBLE, &percent);
}

void VideoPlayerAppVideoController::setLooping(bool looping) {
    m_options.loopOne = looping;
    if (!m_core)
        return;
    const char* value = looping ? "inf" : "no";
    mpv_set_property_async(m_core->handle(), 0, "loop-file", MPV_FORMAT_STRING, &value);
}

void VideoPlayerAppVideoController::dispose() {
    m_listening = false;
    releasePlayer();
    disconnect(this, &AppVideoController::valueChanged, nullptr, nullptr);
}

void VideoPlayerAppVideoController::closeRelay() {
    if (m_proxied.isEmpty())
        return;
    StreamProxy::instance().close(m_proxied);
    m_proxied.clear();
}

void VideoPlayerAppVideoController::releasePlayer() {
    closeRelay();
    if (!m_core)
        return;
    // A view may hold its own share of the player through core(), so the player can outlive this
    // object. The callback is removed first, or it could be called with a pointer to a controller
    // that is gone.
    mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
    m_core.reset();
    settleLoad(QStringLiteral("disposed"));
}

// While initialize() waits: an error replaces a success not yet taken up (the file loaded but
// cannot be played), never the other way round; the first error stays.
void VideoPlayerAppVideoController::settleLoad(std::optional<QString> error) {
    if (!m_initializing || (m_loadSettled && (m_loadError || !error)))
        return;
    // A success followed by an error emits once but leaves the error in m_loadError, which
    // initialize() reads when it resumes.
    const bool first = !m_loadSettled;
    m_loadSettled = true;
    m_loadError = std::move(error);
    if (first)
        emit loadSettled();
}
