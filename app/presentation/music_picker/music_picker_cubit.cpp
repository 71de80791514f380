/*
 * Drives the music picker: it lists tracks, previews one, uploads and deletes, and publishes its
 * changes as whole new states. Calls that need a wait check their guards and start a coroutine
 * through QCoro::connect; the coroutine copies m_state, edits the copy and hands it to emitState,
 * which updates the list model and signals QML. After a wait m_state is copied afresh, because
 * other calls may have changed it meanwhile. m_fetches and m_previews number the fetches and
 * previews, so an answer that a newer start overtook is dropped.
 */
#include "presentation/music_picker/music_picker_cubit.h"

#include "core/di/service_locator.h"
#include "core/network/bearer_headers.h"
#include "core/platform/audio_player.h"
#include "core/platform/dialogs_service.h"
#include "core/services/local_storage_service.h"
#include "domain/memory_audio/memory_audio_usecases.h"

#include <algorithm>
#include <cmath>

MusicPickerCubitDeps MusicPickerCubitDeps::fromLocator() {
    auto& s = sl();
    MusicPickerCubitDeps d;
    d.getTracks = s.get<GetSelectableTracksUsecase>();
    d.upload = s.get<UploadMemoryTrackUsecase>();
    d.deleteTrack = s.get<DeleteMemoryTrackUsecase>();
    d.tokens = s.get<ILocalStorageService>();
    d.players = s.get<IAudioPlayerFactory>();
    d.dialogs = s.get<IDialogsService>();
    return d;
}

// The state is built from m_args because args has been moved from by then, which relies on m_args
// being declared before m_state.
MusicPickerCubit::MusicPickerCubit(MusicPickerArgs args, MusicPickerCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_deps(std::move(deps))
    , m_state(MusicPickerState::initial(m_args)) {}

MusicPickerCubit::~MusicPickerCubit() {
    close();
}

// m_started lets only the first call fetch; retry has no such latch, since a repeated fetch
// overtakes the one before it.
void MusicPickerCubit::start() {
    if (m_started || m_closed)
        return;
    m_started = true;
    QCoro::connect(fetch(), this, [] {});
}

void MusicPickerCubit::retry() {
    if (!m_closed)
        QCoro::connect(fetch(), this, [] {});
}

QCoro::Task<void> MusicPickerCubit::fetch() {
    QPointer<MusicPickerCubit> self(this);
    // With a retry during the first fetch, the first holds 1 while m_fetches is 2, so its answer
    // is dropped and loading stays true until the second answers.
    const quint64 number = ++m_fetches;
    MusicPickerState loading = m_state;
    loading.loading = true;
    loading.error.reset();
    emitState(std::move(loading));

    // The local shared_ptr keeps the use case alive through the wait, even when the cubit and its
    // m_deps are gone.
    auto getTracks = m_deps.getTracks;
    const GetSelectableTracksParams params{m_state.familyId};
    auto listing = (*getTracks)(params);
    const Result<QList<MemoryAudioTrackEntity>> listed = co_await std::move(listing);
    if (!self || m_closed || number != m_fetches)
        co_return;
    MusicPickerState next = m_state;
    next.loading = false;
    // A failure sets only the error: the rows already listed stay, and so does m_listLoaded.
    if (listed.ok()) {
        m_listLoaded = true;
        next.tracks = listed.value();
    } else {
        next.error = listed.failure().message;
    }
    emitState(std::move(next));
}

void MusicPickerCubit::select(qint64 trackId) {
    if (m_closed)
        return;
    MusicPickerState next = m_state;
    if (next.selectedId == trackId)
        next.selectedId.reset();
    else
        next.selectedId = trackId;
    emitState(std::move(next));
}

// While the token is being read, playingId is set but m_player is still null, so a second tap on
// that track starts its preview anew instead of pausing. An id that is not listed does nothing.
void MusicPickerCubit::togglePlay(qint64 trackId) {
    if (m_closed)
        return;
    if (m_state.playingId == trackId && m_player) {
        pauseResume();
        return;
    }
    const MemoryAudioTrackEntity* track = m_state.trackWith(trackId);
    // The track is passed by value: the pointer leads into m_state.tracks, which the preview's
    // first emitState replaces.
    if (track)
        QCoro::connect(preview(*track), this, [] {});
}

// isPlaying is not touched here; it follows once the player reports its new state to
// onPlayerState.
void MusicPickerCubit::pauseResume() {
    if (m_closed || !m_player)
        return;
    if (m_state.isPlaying)
        m_player->pause();
    else
        m_player->play();
}

void MusicPickerCubit::seek(qint64 positionMs) {
    if (!m_closed && m_player)
        m_player->seek(std::max<qint64>(0, positionMs));
}

// With a duration of 200000 ms, 0.25 seeks to 50000, and 1.5 is clamped to 1 and seeks to 200000.
// NaN is turned away first, since std::clamp would let it through and std::llround has no defined
// result for it.
void MusicPickerCubit::seekToFraction(double fraction) {
    if (std::isnan(fraction))
        return;
    seek(std::llround(double(m_state.duration.count()) * std::clamp(fraction, 0.0, 1.0)));
}

// One preview player at a time: each start releases the player before it and takes the next number;
// a start that a newer one overtook while it waited releases the player it made and changes nothing.
QCoro::Task<void> MusicPickerCubit::preview(MemoryAudioTrackEntity track) {
    QPointer<MusicPickerCubit> self(this);
    // Numbered first: a start still waiting on the player released here sees it was overtaken.
    const quint64 number = ++m_previews;
    releasePlayer();
    // Published before the waits, so the playback bar shows the track with its listed length, or 0
    // without one, while the token and the audio load.
    MusicPickerState loaded = m_state;
    loaded.playingId = track.id;
    loaded.isPlaying = false;
    loaded.position = std::chrono::milliseconds(0);
    loaded.duration = track.duration().value_or(std::chrono::seconds(0));
    emitState(std::move(loaded));

    auto tokens = m_deps.tokens;
    auto reading = tokens->getAuthToken();
    const std::optional<QString> token = co_await std::move(reading);
    if (!self || m_closed || number != m_previews)
        co_return;

    // Guards the player's signals. self is tested first, so the members are not read once the
    // cubit is gone.
    const auto current = [self, number, this] { return self && !m_closed && number == m_previews; };
    std::shared_ptr<IAudioPlayer> player = m_deps.players->create();
    // Stored before the URL opens, so that close, a deletion or a newer preview can release the
    // player during that wait.
    m_player = player;
    player->setLoopMode(AudioLoopMode::off);
    connect(player.get(), &IAudioPlayer::positionChanged, this, [this, current](qint64 ms) {
        if (!current())
            return;
        MusicPickerState next = m_state;
        next.position = std::chrono::milliseconds(ms);
        emitState(std::move(next));
    });
    connect(player.get(), &IAudioPlayer::durationChanged, this, [this, current](qint64 ms) {
        // A length of 0 or less is ignored and the listed duration stays.
        if (!current() || ms <= 0)
            return;
        MusicPickerState next = m_state;
        next.duration = std::chrono::milliseconds(ms);
        emitState(std::move(next));
    });
    connect(player.get(), &IAudioPlayer::stateChanged, this, [this, current](AudioPlayerState s) {
        if (current())
            onPlayerState(s);
    });

    auto opening = player->setUrl(QUrl(track.url), bearerHeaders(token));
    const Result<void> opened = co_await std::move(opening);
    // The local shared_ptr still holds the player here, whatever became of m_player, so this start
    // can dispose of it without touching the cubit.
    if (!self || m_closed || number != m_previews) {
        player->dispose();
        co_return;
    }
    // The player is released before the state is reset, so none of its later signals can reach the
    // state. No notice is raised: the track just stops being the playing one.
    if (!opened.ok()) {
        releasePlayer();
        MusicPickerState next = m_state;
        next.playingId.reset();
        next.isPlaying = false;
        emitState(std::move(next));
        co_return;
    }
    player->play();
}

// Takes isPlaying from the player's report, except at the end of the track, where the state is
// rewound first and the player is then made to match.
void MusicPickerCubit::onPlayerState(const AudioPlayerState& s) {
    MusicPickerState next = m_state;
    if (s.completed) {
        // The track stays loaded, back at its beginning and paused.
        next.isPlaying = false;
        next.position = std::chrono::milliseconds(0);
        emitState(std::move(next));
        // Checked after the emit, because a handler of stateChanged may have closed the picker and
        // released the player.
        if (m_player) {
            m_player->seek(0);
            m_player->pause();
        }
        return;
    }
    next.isPlaying = s.playing;
    emitState(std::move(next));
}

// m_player is emptied and the signals are cut before dispose, so nothing the player emits while
// shutting down comes back into this object. The local pointer keeps it alive until dispose
// returns.
void MusicPickerCubit::releasePlayer() {
    if (!m_player)
        return;
    std::shared_ptr<IAudioPlayer> player = std::move(m_player);
    m_player.reset();
    disconnect(player.get(), nullptr, this, nullptr);
    player->dispose();
}

void MusicPickerCubit::pickAndUpload(QObject* context) {
    if (m_closed || m_state.uploading || m_choosing)
        return;
    QCoro::connect(upload(QPointer<QObject>(context)), this, [] {});
}

QCoro::Task<void> MusicPickerCubit::upload(QPointer<QObject> context) {
    QPointer<MusicPickerCubit> self(this);
    // The state's uploading flag is still false while the chooser is open, so this flag is what
    // stops a second chooser.
    m_choosing = true;
    auto dialogs = m_deps.dialogs;
    auto choosing = dialogs->pickOpenFile(context.data(), QStringList{kAudioFilter});
    const std::optional<QString> path = co_await std::move(choosing);
    if (!self)
        co_return;
    // Cleared before the path is looked at, so a cancelled chooser leaves the picker ready for
    // another try.
    m_choosing = false;
    if (!path || m_closed)
        co_return;

    MusicPickerState sending = m_state;
    sending.uploading = true;
    emitState(std::move(sending));
    auto uploadTrack = m_deps.upload;
    const UploadMemoryTrackParams params{*path, m_state.familyId};
    auto uploading = (*uploadTrack)(params);
    const Result<qint64> uploaded = co_await std::move(uploading);
    if (!self || m_closed)
        co_return;
    if (!uploaded.ok()) {
        MusicPickerState next = m_state;
        next.uploading = false;
        next.signal = MusicPickerSignal::uploadFailed;
        // A second failure in a row leaves the signal at uploadFailed; only the nonce, say from 1
        // to 2, shows that it is a new notice.
        next.signalNonce += 1;
        emitState(std::move(next));
        co_return;
    }

    // The upload answers with an id only, so the list is fetched again to get the new row.
    // uploading stays true until then, and the rows and the selection change in one emit.
    const qint64 newId = uploaded.value();
    auto getTracks = m_deps.getTracks;
    const GetSelectableTracksParams listParams{m_state.familyId};
    auto listing = (*getTracks)(listParams);
    const Result<QList<MemoryAudioTrackEntity>> listed = co_await std::move(listing);
    if (!self || m_closed)
        co_return;
    MusicPickerState next = m_state;
    next.uploading = false;
    if (listed.ok()) {
        m_listLoaded = true;
        next.tracks = listed.value();
    }
    // An answer without an id names no track: the selection stays.
    if (newId != 0)
        next.selectedId = newId;
    emitState(std::move(next));
}

// One deletion at a time. The check of selectedId also lets remove read the optional without
// testing it.
void MusicPickerCubit::deleteSelected() {
    if (m_closed || !m_state.selectedId || !m_state.canDelete() || m_state.deletingId)
        return;
    QCoro::connect(remove(), this, [] {});
}

QCoro::Task<void> MusicPickerCubit::remove() {
    QPointer<MusicPickerCubit> self(this);
    // Copied before the wait, since the user may select another track while the request runs.
    const qint64 id = *m_state.selectedId;
    MusicPickerState deleting = m_state;
    deleting.deletingId = id;
    // The preview of the track stops before the request is sent, and it stays stopped if the
    // deletion then fails.
    if (deleting.playingId == id) {
        ++m_previews; // a preview of it still starting is overtaken too
        releasePlayer();
        deleting.playingId.reset();
        deleting.isPlaying = false;
    }
    emitState(std::move(deleting));

    auto deleteTrack = m_deps.deleteTrack;
    const DeleteMemoryTrackParams params{id, m_state.familyId};
    auto removing = (*deleteTrack)(params);
    const Result<void> removed = co_await std::move(removing);
    if (!self || m_closed)
        co_return;
    MusicPickerState next = m_state;
    next.deletingId.reset();
    if (removed.ok()) {
        // The row is taken out locally, without another fetch.
        next.tracks.removeIf([id](const MemoryAudioTrackEntity& t) { return t.id == id; });
        next.selectedId.reset();
    } else {
        next.signal = MusicPickerSignal::deleteFailed;
        next.signalNonce += 1;
    }
    emitState(std::move(next));
}

// Also run by the destructor, so a second call must do nothing. It emits no state: the last one
// stays readable.
void MusicPickerCubit::close() {
    if (m_closed)
        return;
    m_closed = true;
    ++m_previews;
    releasePlayer();
}

// Opened with track 7 and left while the list is loading, this gives no result. Once the list has
// loaded without a track 7, it gives an empty result instead.
std::optional<MusicPickerResult> MusicPickerCubit::leavingResult() const {
    // Leaving before the list came (or when it could not come) keeps the caller's music.
    if (!m_listLoaded && m_state.selectedId == m_args.selectedTrackId)
        return std::nullopt;
    MusicPickerResult result;
    if (const MemoryAudioTrackEntity* track = m_state.selectedTrack()) {
        result.trackId = track->id;
        result.title = track->title;
    }
    return result;
}

QVariant MusicPickerCubit::leavingValue() const {
    const std::optional<MusicPickerResult> result = leavingResult();
    return result ? QVariant::fromValue(*result) : QVariant();
}

// An equal state emits nothing. The model is updated before the signal, so handlers find its rows
// in step with the state.
void MusicPickerCubit::emitState(MusicPickerState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    m_model.setTracks(m_state.tracks);
    emit stateChanged();
}

// QML numbers are doubles, which hold whole numbers exactly up to 2^53; an absent id becomes null.
QVariant MusicPickerCubit::selectedIdValue() const {
    return m_state.selectedId ? QVariant(double(*m_state.selectedId)) : QVariant::fromValue(nullptr);
}

QVariant MusicPickerCubit::playingIdValue() const {
    return m_state.playingId ? QVariant(double(*m_state.playingId)) : QVariant::fromValue(nullptr);
}

QString MusicPickerCubit::playingTitle() const {
    const MemoryAudioTrackEntity* track = m_state.playingTrack();
    return track ? track->title : QString();
}

// 30000 ms of 120000 gives 0.25. An unknown duration of 0 gives 0 instead of a division by zero,
// and a position past the end gives 1.
double MusicPickerCubit::progress() const {
    const qint64 duration = m_state.duration.count();
    if (duration <= 0)
        return 0;
    return std::clamp(double(m_state.position.count()) / double(duration), 0.0, 1.0);
}

QString MusicPickerCubit::signalName() const {
    switch (m_state.signal) {
    case MusicPickerSignal::none:
        return QStringLiteral("none");
    case MusicPickerSignal::uploadFailed:
        return QStringLiteral("uploadFailed");
    case MusicPickerSignal::deleteFailed:
        return QStringLiteral("deleteFailed");
    }
    return {};
}
