/*
 * Runs the device gallery as a sequence of whole state values: permission, album list, opened
 * album, selection and sending. Methods build a new state, either blank with ofKind() or as a copy
 * of the current one, and pass it to emitState(). Since the coroutines can be overtaken while they
 * wait, m_openGeneration is raised whenever an album is opened or left, and a coroutine holding an
 * older number gives up its result. m_albums keeps the album list outside the state, so it
 * survives while an album is shown.
 */
#include "presentation/local_gallery/local_gallery_bloc.h"

#include <QPointer>

// A path with no upload state is not locked.
bool LocalGalleryState::isLocked(const QString& path) const {
    const auto it = uploadStates.constFind(path);
    return it != uploadStates.constEnd() && locksAsset(*it);
}

qint64 LocalGalleryState::selectedBytes() const {
    // Sums over the album's files, so a selected path that is not among them adds nothing.
    qint64 sum = 0;
    for (const auto& file : media.files)
        if (selectedIds.contains(file.path))
            sum += file.size;
    return sum;
}

int LocalGalleryState::selectedVideoCount() const {
    int count = 0;
    for (const auto& file : media.files)
        if (file.isVideo && selectedIds.contains(file.path))
            ++count;
    return count;
}

LocalGalleryBloc::LocalGalleryBloc(LocalGalleryBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

LocalGalleryBloc::~LocalGalleryBloc() = default;

void LocalGalleryBloc::emitState(LocalGalleryState next) {
    // Dropping states here after close() also covers the methods that do not check m_closed
    // themselves.
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

namespace {
LocalGalleryState ofKind(LocalGalleryStateKind kind) {
    LocalGalleryState s;
    s.kind = kind;
    return s;
}
} // namespace

QCoro::Task<void> LocalGalleryBloc::start() {
    QPointer<LocalGalleryBloc> self(this);
    // An album opened while the folders are still being listed wins over this late list.
    const quint64 generation = m_openGeneration;
    auto overtaken = [self, generation] { return self && generation != self->m_openGeneration; };
    emitState(ofKind(LocalGalleryStateKind::loading));
    // With no permission operation bound, access counts as granted.
    Result<PermissionStatusType> permission = PermissionStatusType::granted;
    if (m_deps.requestPermission) {
        auto permissionTask = m_deps.requestPermission();
        permission = co_await std::move(permissionTask);
    }
    if (!self || m_closed || overtaken())
        co_return;
    if (!permission.ok()) {
        auto s = ofKind(LocalGalleryStateKind::failure);
        s.message = permission.failure().message;
        emitState(std::move(s));
        co_return;
    }
    switch (permission.value()) {
    case PermissionStatusType::granted:
    case PermissionStatusType::limited:
        break;
    case PermissionStatusType::unsupported:
        emitState(ofKind(LocalGalleryStateKind::unsupported));
        co_return;
    default: {
        auto s = ofKind(LocalGalleryStateKind::permissionDenied);
        // Permanently denied and restricted both set the flag; the other refusals that land here
        // leave it false.
        s.permanent = permission.value() == PermissionStatusType::permanentlyDenied ||
                      permission.value() == PermissionStatusType::restricted;
        emitState(std::move(s));
        co_return;
    }
    }
    // With no album source bound, the result is an empty album list rather than a failure.
    Result<QList<LocalAlbumEntity>> albums = QList<LocalAlbumEntity>();
    if (m_deps.deviceAlbums) {
        auto albumsTask = m_deps.deviceAlbums();
        albums = co_await std::move(albumsTask);
    }
    if (!self || m_closed)
        co_return;
    if (overtaken()) {
        // The late list is kept for backToAlbums(), but the state on screen is left alone.
        if (albums.ok())
            m_albums = albums.value();
        co_return;
    }
    if (!albums.ok()) {
        auto s = ofKind(LocalGalleryStateKind::failure);
        s.message = albums.failure().message;
        emitState(std::move(s));
        co_return;
    }
    m_albums = albums.value();
    auto s = ofKind(LocalGalleryStateKind::albumsLoaded);
    s.albums = m_albums;
    emitState(std::move(s));
}

QCoro::Task<void> LocalGalleryBloc::openAlbum(LocalAlbumEntity album) {
    QPointer<LocalGalleryBloc> self(this);
    // Invalidates a start() still listing, an earlier openAlbum() and a send in progress. If album
    // A opens as 1 and B as 2, A's late answer finds 1 != 2 and is dropped.
    const quint64 generation = ++m_openGeneration;
    {
        // Built blank, so the former album's media and selection are gone. Until the new media
        // arrive isLoaded() is false, and the selection methods ignore calls.
        auto s = ofKind(LocalGalleryStateKind::albumsLoaded);
        s.albums = m_albums;
        s.openingAlbum = album;
        emitState(std::move(s));
    }
    // Called without a check, unlike the other operations, so albumMedia has to be bound.
    auto mediaTask = m_deps.albumMedia(album);
    auto media = co_await std::move(mediaTask);
    if (!self || m_closed || generation != m_openGeneration)
        co_return;
    if (!media.ok()) {
        auto s = ofKind(LocalGalleryStateKind::failure);
        s.message = media.failure().message;
        emitState(std::move(s));
        co_return;
    }
    // Collected before the media are moved into the state, since the state query, the watch and
    // the reconcile call all need the paths.
    QStringList paths;
    paths.reserve(media.value().files.size());
    for (const auto& file : media.value().files)
        paths << file.path;

    UploadStatesMap states;
    if (m_deps.uploadStates) {
        auto statesTask = m_deps.uploadStates(paths);
        auto answer = co_await std::move(statesTask);
        if (!self || m_closed || generation != m_openGeneration)
            co_return;
        // If the states cannot be read the album still opens, with no file locked.
        if (answer.ok())
            states = answer.value();
    }
    auto s = ofKind(LocalGalleryStateKind::albumMediaLoaded);
    s.media = std::move(media).value();
    s.uploadStates = std::move(states);
    emitState(std::move(s));

    // Ends the subscription to the previous album. The new one is set up before reconcileAlbum()
    // starts, so that changes it causes are not missed.
    m_watch.reset();
    if (m_deps.watchUploadStates) {
        m_watch = m_deps.watchUploadStates(paths, [self](const UploadStatesMap& next) {
            if (self && !self->m_closed)
                self->uploadStatesUpdated(next);
        });
    }
    if (m_deps.reconcileAlbum)
        m_deps.reconcileAlbum(paths); // fire and forget: changed rows arrive through the watch
}

// Replaces the whole map rather than merging into it, and drops files from the selection that have
// become locked: with a and b selected and b now locked, only a remains. Selection mode stays on
// even if nothing is left.
void LocalGalleryBloc::uploadStatesUpdated(const UploadStatesMap& states) {
    if (!m_state.isLoaded() || states == m_state.uploadStates)
        return;
    auto s = m_state;
    // Has to come before the loop, because isLocked() reads the map of this copy.
    s.uploadStates = states;
    for (auto it = s.selectedIds.begin(); it != s.selectedIds.end();) {
        if (s.isLocked(*it))
            it = s.selectedIds.erase(it);
        else
            ++it;
    }
    emitState(std::move(s));
}

void LocalGalleryBloc::backToAlbums() {
    // Makes a pending openAlbum() or send give up. The watch stays until the next opening or
    // close(); its updates are ignored while no album is loaded.
    ++m_openGeneration;
    auto s = ofKind(LocalGalleryStateKind::albumsLoaded);
    s.albums = m_albums;
    emitState(std::move(s));
}

// Starts from an empty selection each time. A locked first file is not selected, but selection
// mode is still entered.
void LocalGalleryBloc::enterSelection(std::optional<QString> firstPath) {
    if (!m_state.isLoaded())
        return;
    auto s = m_state;
    s.isSelectionMode = true;
    s.selectedIds.clear();
    if (firstPath && !s.isLocked(*firstPath))
        s.selectedIds.insert(*firstPath);
    emitState(std::move(s));
}

void LocalGalleryBloc::exitSelection() {
    if (!m_state.isLoaded())
        return;
    auto s = m_state;
    s.isSelectionMode = false;
    s.selectedIds.clear();
    emitState(std::move(s));
}

// Replaces the current selection with the album's files that are not locked.
void LocalGalleryBloc::selectAllNew() {
    if (!m_state.isLoaded())
        return;
    auto s = m_state;
    s.isSelectionMode = true;
    s.selectedIds.clear();
    for (const auto& file : s.media.files)
        if (!s.isLocked(file.path))
            s.selectedIds.insert(file.path);
    emitState(std::move(s));
}

// Locked files do not react. Removing the last file leaves selection mode on.
void LocalGalleryBloc::toggleItem(const QString& path) {
    if (!m_state.isLoaded() || m_state.isLocked(path))
        return;
    auto s = m_state;
    if (s.selectedIds.contains(path))
        s.selectedIds.remove(path);
    else
        s.selectedIds.insert(path);
    emitState(std::move(s));
}

EnqueueRequestEntity LocalGalleryBloc::enqueueRequestFor(const LocalMediaFileEntity& file,
                                                         const LocalUploadDestination& destination,
                                                         const QDateTime& now) {
    EnqueueRequestEntity request;
    // The path doubles as the asset id, the same key that the selection and the upload states use.
    request.assetId = file.path;
    // For example, name "IMG_1" with extension "JPG" becomes "IMG_1.jpg".
    request.fileName = file.name + QLatin1Char('.') + file.extension.toLower();
    request.sizeBytes = file.size;
    request.createdAt = file.captureTime.value_or(now);
    request.albumId = destination.albumId;
    request.targetContext = destination.targetContext;
    request.familyId = destination.familyId;
    return request;
}

// Sends the selection in three waits: quota, enqueue, start of the sync. After each one
// stillHere() must hold; once another album has been opened or this one left, the coroutine
// returns without touching the state.
QCoro::Task<void> LocalGalleryBloc::sendToStowen(LocalUploadDestination destination) {
    if (!m_state.isLoaded() || m_state.selectedIds.isEmpty())
        co_return;
    QPointer<LocalGalleryBloc> self(this);
    const quint64 generation = m_openGeneration;
    // Every later state is the newest loaded state with only the named fields changed.
    auto stillHere = [self, generation]() {
        return self && !self->m_closed && generation == self->m_openGeneration && self->m_state.isLoaded();
    };
    auto setSending = [this](bool sending) {
        auto s = m_state;
        s.isSending = sending;
        emitState(std::move(s));
    };
    setSending(true);

    // Files and total size are fixed before the first wait, so later changes to the selection do
    // not alter what is queued.
    QList<LocalMediaFileEntity> files;
    qint64 needed = 0;
    for (const auto& file : m_state.media.files) {
        if (m_state.selectedIds.contains(file.path)) {
            files << file;
            needed += file.size;
        }
    }

    if (m_deps.checkQuota) {
        CheckUploadQuotaParams params;
        params.targetContext = destination.targetContext;
        params.familyId = destination.familyId;
        params.albumId = destination.albumId;
        params.incomingBytes = needed;
        auto quotaTask = m_deps.checkQuota(params);
        const auto quota = co_await std::move(quotaTask);
        if (!stillHere())
            co_return;
        // An unanswered quota question does not stop the send.
        if (quota.ok() && !quota.value().fits(needed)) {
            // Copied before the quotaExceeded state overwrites m_state. That state is shown only
            // for one stateChanged; the album returns right after it with the selection intact, so
            // listeners must take the byte counts during the first signal.
            const auto loaded = m_state;
            auto exceeded = ofKind(LocalGalleryStateKind::quotaExceeded);
            exceeded.neededBytes = needed;
            exceeded.availableBytes = quota.value().availableBytes;
            emitState(std::move(exceeded));
            auto back = loaded;
            back.isSending = false;
            emitState(std::move(back));
            co_return;
        }
    }

    QList<EnqueueRequestEntity> requests;
    // Read once, so the files without a capture time in one send share the same date.
    const QDateTime now = m_deps.now ? m_deps.now() : QDateTime::currentDateTime();
    for (const auto& file : files)
        requests << enqueueRequestFor(file, destination, now);

    // Starts as a failure, so a missing enqueue operation ends in the error branch below and not
    // as a successful send.
    Result<qint64> enqueued = Failure{};
    if (m_deps.enqueue) {
        auto enqueueTask = m_deps.enqueue(requests);
        enqueued = co_await std::move(enqueueTask);
    }
    if (!stillHere())
        co_return;
    if (!enqueued.ok()) {
        // As with the quota, the failure is passed through for one signal and the album comes back
        // with its selection, ready for another try.
        const auto loaded = m_state;
        auto failure = ofKind(LocalGalleryStateKind::failure);
        failure.message = enqueued.failure().message;
        emitState(std::move(failure));
        auto back = loaded;
        back.isSending = false;
        emitState(std::move(back));
        co_return;
    }

    // The engine's automatic start: a pass runs when automatic sync is on; when it is off the queued
    // files wait (shown as waiting) for the next pass.
    Result<void> started;
    if (m_deps.startSync) {
        auto startTask = m_deps.startSync(false);
        started = co_await std::move(startTask);
    }
    if (!stillHere())
        co_return;
    // Taken from the current state, not from a copy made before the waits, so upload states that
    // arrived through the watch meanwhile are kept.
    auto done = m_state;
    done.isSending = false;
    done.isSelectionMode = false;
    done.selectedIds.clear();
    // A start that fails without a message is treated like a success. With a message, the failure
    // is announced first and the finished state, its selection cleared, follows.
    if (!started.ok() && !started.failure().message.isEmpty()) {
        // The rows stay queued; the engine's error also reaches the sync notices.
        const auto loaded = done;
        auto failure = ofKind(LocalGalleryStateKind::failure);
        failure.message = started.failure().message;
        emitState(std::move(failure));
        emitState(loaded);
        co_return;
    }
    emitState(std::move(done));
}

// Does nothing when no operation is bound. The result is dropped, so a failure to open leaves the
// state unchanged.
QCoro::Task<void> LocalGalleryBloc::openSettings() {
    if (!m_deps.openSettings)
        co_return;
    auto task = m_deps.openSettings();
    const auto ignored = co_await std::move(task);
    (void)ignored;
}

void LocalGalleryBloc::close() {
    // Releasing the handle ends the subscription; the flag then stops waiting coroutines at their
    // next check.
    m_watch.reset();
    m_closed = true;
}
