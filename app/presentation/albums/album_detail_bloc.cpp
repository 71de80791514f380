/*
 * Drives the page of one album: loading it page by page, selecting files, and changing the album
 * or its files on the server. After construction a change is made on a copy of m_state and handed
 * to emitState, which updates the list model and signals the page. The asynchronous handlers first
 * emit a busy or optimistic state, then wait, check that the object still exists, and build the
 * result on m_state as it is by then, so changes made during the wait are kept. Successful bulk
 * operations end with a fresh load of the first page.
 */
#include "presentation/albums/album_detail_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/media/media_usecases.h"
#include "presentation/global_gallery/gallery_batch_edit_form.h"
#include "presentation/media_viewer/media_viewer_opener.h"
#include "presentation/media_viewer/media_viewer_params.h"
#include "presentation/move_media/media_transfer_qml.h"

#include <QPointer>

#include <vector>

namespace {
// The album's selection archived through the media operations: 1 once the server took any file.
QCoro::Task<Result<qint64>> archiveFiles(std::shared_ptr<ArchiveMediaUsecase> archive, QList<qint64> ids,
                                         std::optional<qint64> familyId) {
    ArchiveMediaParams params{std::move(ids), true, familyId};
    auto task = (*archive)(std::move(params));
    const Result<MediaBatchResultEntity> done = co_await std::move(task);
    if (!done.ok())
        co_return Result<qint64>(Failure(done.failure()));
    // The file count is reduced to a flag, so 3 files give 1, to fit the result type shared with
    // stacking.
    co_return Result<qint64>(qint64(done.value().files > 0 ? 1 : 0));
}

// The album's selection edited in one request: 1 once the server took it.
QCoro::Task<Result<qint64>> batchEditFiles(std::shared_ptr<BatchEditMediaUsecase> edit, QList<qint64> ids,
                                           MediaBatchOps ops) {
    BatchEditMediaParams params{std::move(ids), std::move(ops)};
    auto task = (*edit)(std::move(params));
    const Result<MediaBatchResultEntity> done = co_await std::move(task);
    if (!done.ok())
        co_return Result<qint64>(Failure(done.failure()));
    co_return Result<qint64>(qint64(1));
}

// The album's selection grouped into a stack: the new stack's id (0 when the server made none).
QCoro::Task<Result<qint64>> stackFiles(std::shared_ptr<StackMediaUsecase> stack, QList<qint64> ids,
                                       std::optional<qint64> familyId) {
    StackMediaParams params{std::move(ids), familyId};
    auto task = (*stack)(std::move(params));
    const Result<MediaStackResultEntity> done = co_await std::move(task);
    if (!done.ok())
        co_return Result<qint64>(Failure(done.failure()));
    co_return Result<qint64>(qint64(done.value().stackId));
}
} // namespace

MediaFileList AlbumDetailState::selectedFiles() const {
    MediaFileList files;
    if (selectedIds.isEmpty())
        return files;
    // The result follows the order of the media list, not of selection: with media 3, 5, 7 and
    // selection 7, 3 it holds 3, 7. A selected id that is not among the loaded files is left out.
    for (const MediaFilePtr& file : media)
        if (selectedIds.contains(file->id))
            files.append(file);
    return files;
}

bool AlbumDetailState::canStackSelection() const {
    const MediaFileList files = selectedFiles();
    // One video in the selection rules out stacking, and so does having fewer than two selected
    // files loaded.
    return files.size() > 1 && std::none_of(files.begin(), files.end(), [](const MediaFilePtr& f) { return f->isVideo(); });
}

bool AlbumDetailState::hasVideoSelected() const {
    const MediaFileList files = selectedFiles();
    return std::any_of(files.begin(), files.end(), [](const MediaFilePtr& f) { return f->isVideo(); });
}

AlbumDetailBlocDeps AlbumDetailBlocDeps::fromLocator() {
    auto& s = sl();
    AlbumDetailBlocDeps d;
    d.fetchMedia = s.get<FetchAlbumMediaUsecase>();
    d.deleteAlbum = s.get<DeleteAlbumUsecase>();
    d.deleteAlbumMedia = s.get<DeleteAlbumMediaUsecase>();
    d.setFavorite = s.get<SetFavoriteUsecase>();
    d.setHidden = s.get<SetHiddenUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    auto archive = s.get<ArchiveMediaUsecase>();
    // The use case is captured by shared pointer and so lives as long as this function object. The
    // lambda is no coroutine itself: it returns the task of archiveFiles, which takes its
    // arguments by value, so the task does not depend on the lambda's captures.
    d.archive = [archive](QList<qint64> ids, std::optional<qint64> familyId) {
        return archiveFiles(archive, std::move(ids), familyId);
    };
    auto stack = s.get<StackMediaUsecase>();
    d.stack = [stack](QList<qint64> ids, std::optional<qint64> familyId) {
        return stackFiles(stack, std::move(ids), familyId);
    };
    d.batchEdit = s.get<BatchEditMediaUsecase>();
    d.openViewer = [](MediaViewerParams params) { MediaViewerOpener::create(nullptr, nullptr)->open(std::move(params)); };
    return d;
}

// Id 0 stands for an album not yet known; start() fills it in.
AlbumDetailBloc::AlbumDetailBloc(QObject* parent)
    : AlbumDetailBloc(0, AlbumEntity{}, AlbumDetailBlocDeps::fromLocator(), parent) {}

AlbumDetailBloc::AlbumDetailBloc(qint64 albumId, AlbumEntity album, AlbumDetailBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_albumId(albumId) {
    m_state.album = std::move(album);
}

void AlbumDetailBloc::start(const AlbumEntity& album) {
    // An id set earlier, by the constructor or setAlbumId, is kept; only 0 is replaced by the
    // album's own id. This must come before load(), which requests media by m_albumId.
    if (m_albumId == 0)
        m_albumId = album.id;
    AlbumDetailState next = m_state;
    next.album = album;
    emitState(std::move(next));
    load();
}

void AlbumDetailBloc::setPermissions(const WorkspacePermissions& permissions) {
    m_permissions = permissions;
    emit permissionsChanged();
}

QVariantList AlbumDetailBloc::selectedFileMaps() const {
    return mediaTransferVariants(m_state.selectedFiles());
}

MediaViewerParams AlbumDetailBloc::viewerParams(int index) {
    MediaViewerParams params;
    // The viewer gets the list as loaded at this moment, so index keeps its meaning even if the
    // album list changes later.
    params.files = m_state.media;
    params.initialIndex = index;
    params.sourceAlbumId = m_albumId;
    params.sourceAlbumName = m_state.album.name;
    params.canMove = canMove();
    // The viewer reports while it is open, each time with everything since it opened.
    const QPointer<AlbumDetailBloc> self(this);
    params.onEditedFiles = [self](const QHash<qint64, MediaFilePtr>& edited) {
        // The callback may run after the page is gone; the guarded pointer is then null and the
        // report is ignored.
        if (self)
            self->mediaEditsApplied(edited);
    };
    params.onMovedOut = [self](const QList<qint64>& ids) {
        if (self)
            self->mediaMovedOut(ids);
    };
    return params;
}

void AlbumDetailBloc::openViewer(int index) {
    // An index outside the loaded files is ignored, as is the call when no opener was supplied.
    if (!m_deps.openViewer || index < 0 || index >= m_state.media.size())
        return;
    m_deps.openViewer(viewerParams(index));
}

// Just stores the id and signals it; loading is left to start() or load().
void AlbumDetailBloc::setAlbumId(qint64 id) {
    if (id == m_albumId)
        return;
    m_albumId = id;
    emit albumIdChanged();
}

QString AlbumDetailBloc::statusName() const {
    switch (m_state.status) {
    case AlbumDetailStatus::loading:
        return QStringLiteral("loading");
    case AlbumDetailStatus::loaded:
        return QStringLiteral("loaded");
    case AlbumDetailStatus::failure:
        return QStringLiteral("failure");
    case AlbumDetailStatus::deleted:
        return QStringLiteral("deleted");
    }
    return {};
}

bool AlbumDetailBloc::hasOperation(const QString& name) const {
    if (name == QLatin1String("archive"))
        return bool(m_deps.archive);
    if (name == QLatin1String("stack"))
        return bool(m_deps.stack);
    if (name == QLatin1String("batchEdit"))
        return bool(m_deps.batchEdit);
    return false;
}

void AlbumDetailBloc::emitState(AlbumDetailState next) {
    // An equal state causes no signals. That is why handlers clear errorMessage in their busy
    // state: the same error twice in a row then counts as a change and is announced again.
    if (next == m_state)
        return;
    // Both comparisons must come before the move below, which overwrites the old state. A new
    // status also counts, so an unchanged message is announced again when the status changes.
    const bool messageChanged = next.errorMessage != m_state.errorMessage || next.status != m_state.status;
    const bool albumChanged = !(next.album == m_state.album);
    m_state = std::move(next);
    // The model and its selection are updated before stateChanged, so listeners find rows that
    // match the state.
    m_model.sync(m_state.media);
    m_model.setSelected(QSet<qint64>(m_state.selectedIds.begin(), m_state.selectedIds.end()));
    emit stateChanged();
    // What the page may do follows the album (a family album answers to the space's role).
    if (albumChanged)
        emit permissionsChanged();
    if (messageChanged && !m_state.errorMessage.isEmpty() && !isUnavailable() && !isDeleted())
        emit noticeRequested(m_state.errorMessage);
}

// Shows text directly through the snackbar service and leaves errorMessage alone, unlike the
// errors that emitState announces with noticeRequested.
void AlbumDetailBloc::notify(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

QCoro::Task<void> AlbumDetailBloc::handleLoad() {
    QPointer<AlbumDetailBloc> self(this);
    AlbumDetailState loading = m_state;
    loading.status = AlbumDetailStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));
    // Only the newest first-page load counts; a reload also ends any next page in flight.
    const quint64 generation = ++m_loadGeneration;
    // The local copy keeps the use case alive during the wait, even if this object is destroyed
    // meanwhile.
    auto fetch = m_deps.fetchMedia;
    FetchAlbumMediaParams params{m_albumId, 1, 60};
    const Result<AlbumMediaEntity> result = co_await (*fetch)(std::move(params));
    // An answer is dropped when the object is gone, a newer load has started or the album was
    // deleted. Example: a reload takes generation 5 and a next page requested meanwhile also notes
    // 5. When the reload's answer raises the number to 6, the page's later answer no longer
    // matches and is not appended to the new list.
    if (!self || generation != m_loadGeneration || m_state.status == AlbumDetailStatus::deleted)
        co_return;
    AlbumDetailState next = m_state;
    // A next page asked for before this answer belongs to the list it replaces: its answer is
    // dropped, and paging starts again from here.
    ++m_loadGeneration;
    next.isLoadingMore = false;
    if (result.ok()) {
        const AlbumMediaEntity& page = result.value();
        next.status = AlbumDetailStatus::loaded;
        next.media = page.files;
        next.page = page.page;
        next.hasMore = page.hasMore;
        next.dateFrom = page.dateFrom;
        next.dateTo = page.dateTo;
    } else {
        // The media and the paging fields stay as they were, so a failed reload does not empty the
        // list.
        next.status = AlbumDetailStatus::failure;
        next.errorMessage = result.failure().message;
        next.errorStatusCode = result.failure().statusCode;
    }
    emitState(std::move(next));
}

QCoro::Task<void> AlbumDetailBloc::handleLoadMore() {
    // One next page at a time: a second request during the wait would ask for the same page and
    // append its files twice.
    if (!m_state.hasMore || m_state.isLoadingMore)
        co_return;
    QPointer<AlbumDetailBloc> self(this);
    AlbumDetailState busy = m_state;
    busy.isLoadingMore = true;
    emitState(std::move(busy));
    // The number is read but not raised, because fetching a next page must not make a first-page
    // load outdated.
    const quint64 generation = m_loadGeneration;
    auto fetch = m_deps.fetchMedia;
    FetchAlbumMediaParams params{m_albumId, m_state.page + 1, 60};
    const Result<AlbumMediaEntity> result = co_await (*fetch)(std::move(params));
    // A dropped answer leaves isLoadingMore alone; handleLoad resets it when its own answer is
    // applied.
    if (!self || generation != m_loadGeneration)
        co_return;
    AlbumDetailState next = m_state;
    next.isLoadingMore = false;
    // On success page 2 is appended after page 1 and the page number moves on. On failure the
    // number stays, so the next attempt asks for the same page again.
    if (result.ok()) {
        next.media.append(result.value().files);
        next.page = result.value().page;
        next.hasMore = result.value().hasMore;
    } else {
        next.errorMessage = result.failure().message;
    }
    emitState(std::move(next));
}

// Takes over an album changed elsewhere without reloading its files; emitState also signals the
// permissions if the album differs.
void AlbumDetailBloc::updateAlbum(const AlbumEntity& album) {
    AlbumDetailState next = m_state;
    next.album = album;
    emitState(std::move(next));
}

QCoro::Task<void> AlbumDetailBloc::handleDeleteAlbum() {
    QPointer<AlbumDetailBloc> self(this);
    AlbumDetailState busy = m_state;
    busy.isMutating = true;
    busy.errorMessage.clear();
    emitState(std::move(busy));
    auto remove = m_deps.deleteAlbum;
    DeleteAlbumParams params{m_albumId};
    const Result<void> result = co_await (*remove)(std::move(params));
    if (!self)
        co_return;
    AlbumDetailState next = m_state;
    next.isMutating = false;
    // The deleted status also makes handleLoad discard an answer still under way, which would
    // otherwise turn the page back to loaded.
    if (result.ok())
        next.status = AlbumDetailStatus::deleted;
    else
        next.errorMessage = result.failure().message;
    emitState(std::move(next));
}

void AlbumDetailBloc::setSelectionMode(bool on) {
    AlbumDetailState next = m_state;
    next.selectionMode = on;
    // Leaving selection mode drops the selection, so the ids cannot reappear when the mode is
    // entered again.
    if (!on)
        next.selectedIds.clear();
    emitState(std::move(next));
}

void AlbumDetailBloc::toggleMedia(qint64 mediaId) {
    AlbumDetailState next = m_state;
    // removeOne returns false when the id was absent, so an id is held at most once: toggling 3 in
    // 3, 7 gives 7, and toggling it again gives 7, 3.
    if (!next.selectedIds.removeOne(mediaId))
        next.selectedIds.append(mediaId);
    emitState(std::move(next));
}

namespace {
MediaFileList withFavorite(MediaFileList media, qint64 id, bool value) {
    // A changed file is replaced by a copy rather than altered in place, because the current state
    // and an open viewer may hold the same object. A file that already has the wanted value keeps
    // its pointer.
    for (MediaFilePtr& file : media)
        if (file->id == id && file->isFavorite != value)
            file = file->copyWith({.isFavorite = value});
    return media;
}
} // namespace

QCoro::Task<void> AlbumDetailBloc::handleFavorite(qint64 mediaId) {
    // A second tap on the same file is ignored until the first answer arrives; other files can be
    // switched meanwhile.
    if (m_favoriteInFlight.contains(mediaId))
        co_return;
    auto it = std::find_if(m_state.media.begin(), m_state.media.end(),
                           [&](const MediaFilePtr& f) { return f->id == mediaId; });
    if (it == m_state.media.end())
        co_return;
    QPointer<AlbumDetailBloc> self(this);
    // The value is read before emitState replaces m_state, after which the iterator must not be
    // used. It is also what a failed request is rolled back to.
    const bool oldValue = (*it)->isFavorite;
    m_favoriteInFlight.insert(mediaId);
    AlbumDetailState optimistic = m_state;
    optimistic.media = withFavorite(optimistic.media, mediaId, !oldValue);
    emitState(std::move(optimistic));

    auto set = m_deps.setFavorite;
    SetFavoriteParams params{mediaId, !oldValue};
    const Result<MediaFlagEntity> result = co_await (*set)(std::move(params));
    if (!self)
        co_return;
    m_favoriteInFlight.remove(mediaId);
    AlbumDetailState next = m_state;
    if (result.ok()) {
        // The server's value wins, even where it differs from the one shown in advance.
        next.media = withFavorite(next.media, mediaId, result.value().isFavorite);
    } else {
        // Only this file's flag is put back, on the current state, so pages or edits that arrived
        // during the wait survive.
        next.media = withFavorite(next.media, mediaId, oldValue);
        notify(result.failure().message);
    }
    emitState(std::move(next));
}

QCoro::Task<void> AlbumDetailBloc::handleRemoveSelected(QString nothingRemoved) {
    // The ids are copied because the selection can change during the wait; the answer has to be
    // compared with what was sent.
    const QList<qint64> ids = m_state.selectedIds;
    if (ids.isEmpty())
        co_return;
    QPointer<AlbumDetailBloc> self(this);
    AlbumDetailState busy = m_state;
    busy.isMutating = true;
    busy.errorMessage.clear();
    emitState(std::move(busy));
    auto remove = m_deps.deleteAlbumMedia;
    DeleteAlbumMediaParams params{m_albumId, ids};
    const Result<AlbumMediaDeleteResultEntity> result = co_await (*remove)(std::move(params));
    if (!self)
        co_return;
    AlbumDetailState next = m_state;
    next.isMutating = false;
    // A failed request keeps the selection and its mode, so the user can try again.
    if (!result.ok()) {
        next.errorMessage = result.failure().message;
        emitState(std::move(next));
        co_return;
    }
    const AlbumMediaDeleteResultEntity& removed = result.value();
    next.selectionMode = false;
    next.selectedIds.clear();
    if (removed.album)
        next.album = *removed.album;
    // With 5 files sent there are three outcomes: 0 removed shows the caller's text and keeps the
    // list, 3 removed reloads the album, and 5 removed takes the files out of the list without
    // another request.
    if (removed.files == 0) {
        next.errorMessage = nothingRemoved;
        emitState(std::move(next));
        co_return;
    }
    if (removed.files < ids.size()) {
        // Some files stayed in the album: which ones only the server knows.
        emitState(std::move(next));
        load();
        co_return;
    }
    next.media.removeIf([&](const MediaFilePtr& f) { return ids.contains(f->id); });
    emitState(std::move(next));
}

// The isMutating check keeps a hide, archive, stack or edit from starting while another change is
// still waiting for its answer.
bool AlbumDetailBloc::bulkAllowed(qsizetype minimum) const {
    return m_state.selectedIds.size() >= minimum && !m_state.isMutating;
}

QCoro::Task<void> AlbumDetailBloc::handleHide(QString success, QString failure) {
    if (!bulkAllowed(1))
        co_return;
    QPointer<AlbumDetailBloc> self(this);
    const QList<qint64> ids = m_state.selectedIds;
    AlbumDetailState busy = m_state;
    busy.isMutating = true;
    busy.errorMessage.clear();
    emitState(std::move(busy));

    // All requests start together; then each answer is awaited.
    std::vector<QCoro::Task<Result<MediaFlagEntity>>> calls;
    // The tasks are stored in the order of ids, so answer i belongs to ids[i]; the refused list
    // below relies on it. A task can be moved but not copied, which std::vector accepts.
    auto hide = m_deps.setHidden;
    for (qint64 id : ids) {
        SetHiddenParams params{id, true};
        calls.push_back((*hide)(std::move(params)));
    }
    QList<qint64> refused;
    for (size_t i = 0; i < calls.size(); ++i) {
        const Result<MediaFlagEntity> result = co_await std::move(calls[i]);
        // Checked after each answer, since the object may go away during one of several waits.
        if (!self)
            co_return;
        if (!result.ok())
            refused.append(ids.at(qsizetype(i)));
    }
    AlbumDetailState next = m_state;
    next.isMutating = false;
    // With ids 1, 2, 3: if all are refused, the selection stays and nothing is reloaded. If only 2
    // is refused, the selection becomes 2, the failure text is shown and the album is reloaded.
    if (refused.size() == ids.size()) {
        notify(failure);
        emitState(std::move(next));
        co_return;
    }
    if (refused.isEmpty()) {
        next.selectionMode = false;
        next.selectedIds.clear();
        notify(success);
    } else {
        // A partly refused hide is no success: the refused files stay selected.
        next.selectedIds = refused;
        notify(failure);
    }
    emitState(std::move(next));
    load();
}

// Does nothing when no archive operation was supplied. The connected callback is empty because
// handleOperation reports the outcome through the state and the snackbar.
void AlbumDetailBloc::archiveSelected(const QString& success, const QString& failure) {
    if (m_deps.archive)
        QCoro::connect(handleOperation(m_deps.archive, false, success, failure), this, [] {});
}

void AlbumDetailBloc::stackSelected(const QString& success, const QString& failure) {
    if (m_deps.stack)
        QCoro::connect(handleOperation(m_deps.stack, true, success, failure), this, [] {});
}

void AlbumDetailBloc::batchEditSelected(const MediaBatchOps& ops, const QString& success, const QString& failure) {
    // An edit that sets neither the date nor the description would change nothing, so no request
    // is sent.
    if (!m_deps.batchEdit || (!ops.setShotAt && !ops.setDescription))
        return;
    auto edit = m_deps.batchEdit;
    // Adapts the edit to the signature shared with archive and stack; the family id is not needed
    // and stays unnamed. ops is captured by value because the caller's reference may end before
    // the task does.
    AlbumMediaOperation operation = [edit, ops](QList<qint64> ids, std::optional<qint64>) {
        return batchEditFiles(edit, std::move(ids), ops);
    };
    QCoro::connect(handleOperation(std::move(operation), false, success, failure), this, [] {});
}

void AlbumDetailBloc::batchEditSelectedWith(const QVariantMap& ops, const QString& success,
                                            const QString& failure) {
    batchEditSelected(GalleryBatchEditForm::opsFrom(ops), success, failure);
}

QCoro::Task<void> AlbumDetailBloc::handleOperation(AlbumMediaOperation operation, bool isStack, QString success,
                                                   QString failure) {
    // A stack needs at least two files, the other operations one.
    if (!bulkAllowed(isStack ? 2 : 1))
        co_return;
    QPointer<AlbumDetailBloc> self(this);
    AlbumDetailState busy = m_state;
    busy.isMutating = true;
    busy.errorMessage.clear();
    emitState(std::move(busy));
    // The operation gets the selection as it stands now and the album's family id, which is absent
    // for a personal album.
    QCoro::Task<Result<qint64>> call = operation(m_state.selectedIds, m_state.album.familyId);
    const Result<qint64> result = co_await std::move(call);
    if (!self)
        co_return;
    AlbumDetailState next = m_state;
    next.isMutating = false;
    // A stack answered without a stack id above 0 was not made.
    if (!result.ok() || (isStack && result.value() <= 0)) {
        notify(failure);
        emitState(std::move(next));
        co_return;
    }
    // Reached only on success; the failure branch above leaves the selection in place.
    next.selectionMode = false;
    next.selectedIds.clear();
    notify(success);
    emitState(std::move(next));
    load();
}

void AlbumDetailBloc::mediaMovedOut(const QList<qint64>& ids) {
    if (ids.isEmpty())
        return;
    AlbumDetailState next = m_state;
    // Ids reported before match nothing any more, so the viewer's growing list can be applied
    // repeatedly.
    next.media.removeIf([&](const MediaFilePtr& f) { return ids.contains(f->id); });
    next.selectionMode = false;
    next.selectedIds.clear();
    emitState(std::move(next));
}

void AlbumDetailBloc::mediaMovedOutList(const QVariantList& ids) {
    QList<qint64> list;
    // A value that cannot be converted to a number becomes 0.
    for (const QVariant& id : ids)
        list.append(id.toLongLong());
    mediaMovedOut(list);
}

void AlbumDetailBloc::mediaEditsApplied(const QHash<qint64, MediaFilePtr>& edited) {
    if (edited.isEmpty())
        return;
    AlbumDetailState next = m_state;
    for (MediaFilePtr& file : next.media) {
        // value() gives a null pointer for a file that was not edited, and that file is left as it
        // is. Edited ids that are no longer in the list are ignored.
        const MediaFilePtr entry = edited.value(file->id);
        if (!entry)
            continue;
        // Only the addresses of the images are taken over; other fields, such as a favourite set
        // here while the viewer was open, keep the album's own values.
        MediaFileEntity::Changes changes;
        changes.thumbUrl = entry->thumbUrl.text();
        changes.fileUrl = entry->fileUrl.text();
        if (entry->photoUrl)
            changes.photoUrl = *entry->photoUrl;
        file = file->copyWith(changes);
    }
    emitState(std::move(next));
}

QStringList AlbumDetailBloc::allowedActions(const AlbumEntity& album, const WorkspacePermissions& permissions) {
    // A personal album allows all five actions without looking at the permissions.
    if (!album.familyId)
        return {QStringLiteral("edit"), QStringLiteral("share"), QStringLiteral("setLocation"),
                QStringLiteral("removePhotos"), QStringLiteral("delete")};
    // In a family album each action hangs on one right, and the order matches the personal list. A
    // member who may only share gets just "share"; one who may only create family albums gets
    // "edit", "setLocation" and "delete", but not "removePhotos".
    QStringList allowed;
    if (permissions.canCreateFamilyAlbum())
        allowed << QStringLiteral("edit");
    if (permissions.canShare())
        allowed << QStringLiteral("share");
    if (permissions.canCreateFamilyAlbum())
        allowed << QStringLiteral("setLocation");
    if (permissions.canDeleteClan())
        allowed << QStringLiteral("removePhotos");
    if (permissions.canCreateFamilyAlbum())
        allowed << QStringLiteral("delete");
    return allowed;
}
