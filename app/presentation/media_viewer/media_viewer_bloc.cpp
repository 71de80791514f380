/*
 * Holds the viewer's state and carries out everything that changes it. A method copies m_state,
 * edits the copy and passes it to emitState(), which swaps it in and tells listeners the previous
 * one. Work that waits runs in a coroutine that typically marks an id as pending, awaits a use
 * case and then starts again from the m_state of that moment, since other work may have changed it
 * meanwhile. After a wait self is tested before m_closed, because a destroyed bloc has no members
 * to read. close() stops further states and messages and deletes the local edit files.
 */
#include "presentation/media_viewer/media_viewer_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/clock.h"
#include "core/services/snackbar_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"

#include <QFile>
#include <QPointer>

namespace {
// How many files may remain before an end of the list when the next page is fetched. With 20 files
// the fetch after the end starts at index 14, where 5 remain, and not at 13.
constexpr int kPrefetchDistance = 5;
} // namespace

// Resolves the use cases once, and the lambdas keep what they were given, so later calls do not go
// back to the locator.
MediaViewerBlocDeps MediaViewerBlocDeps::fromLocator() {
    auto& s = sl();
    MediaViewerBlocDeps deps;
    auto favorite = s.get<SetFavoriteUsecase>();
    deps.setFavorite = [favorite](SetFavoriteParams p) { return (*favorite)(p); };
    auto hidden = s.get<SetHiddenUsecase>();
    deps.setHidden = [hidden](SetHiddenParams p) { return (*hidden)(p); };
    auto exif = s.get<GetMediaExifUsecase>();
    deps.getExif = [exif](GetMediaExifParams p) { return (*exif)(p); };
    auto evict = s.get<EvictFileCacheUsecase>();
    deps.evictFileCache = [evict](EvictFileCacheParams p) { return (*evict)(std::move(p)); };
    deps.downloadOriginal = s.get<IDownloadOriginalUsecase>();
    deps.uploadPhotoEdit = s.get<IUploadPhotoEditUsecase>();
    deps.snackbar = s.get<ISnackbarService>();
    return deps;
}

MediaViewerBloc::MediaViewerBloc(MediaViewerOpening opening, MediaViewerBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_feed(std::move(opening.feedDelegate)) {
    m_state.files = std::move(opening.files);
    // The opening index is clamped to the list: 7 with 3 files becomes 2. An empty list is handled
    // apart, because its upper bound would be -1, below the lower one.
    m_state.currentIndex =
        m_state.files.isEmpty() ? 0 : qBound(0, opening.initialIndex, int(m_state.files.size()) - 1);
    m_state.myCollectionOnly = opening.myCollectionOnly;
    m_state.readOnly = opening.readOnly;
    m_state.sourceAlbumId = opening.sourceAlbumId;
    m_state.sourceAlbumName = opening.sourceAlbumName;
    m_state.canMove = opening.canMove;
    // Needs both a delegate and a hook for that direction; a viewer over a fixed list has neither
    // and stops at its ends.
    m_state.canLoadAfter = m_feed && bool(m_feed->loadAfter);
    m_state.canLoadBefore = m_feed && bool(m_feed->loadBefore);
    // Both calls run up to their first wait inside the constructor. Nobody can be connected yet,
    // so a new listener has to read the state once instead of relying on stateChanged.
    if (!m_state.files.isEmpty()) {
        loadExif(m_state.currentFile()->id);
        maybePrefetchFeed();
    }
}

MediaViewerBloc::~MediaViewerBloc() {
    close();
}

void MediaViewerBloc::close() {
    // The destructor calls this too, so a second call must do nothing.
    if (m_closed)
        return;
    // Set before the files go, so that no later answer can change the state or show a message.
    m_closed = true;
    for (const QString& path : *m_state.localEditPaths)
        QFile::remove(path);
}

void MediaViewerBloc::emitState(MediaViewerState next) {
    // An equal state is dropped, so listeners hear of real changes only. m_state is already the
    // new one when the signal goes out.
    if (m_closed || next == m_state)
        return;
    MediaViewerState previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous);
}

std::optional<int> MediaViewerBloc::indexOf(qint64 fileId) const {
    for (int i = 0; i < m_state.files.size(); ++i)
        if (m_state.files.at(i)->id == fileId)
            return i;
    return std::nullopt;
}

// Returns a changed copy of the list and leaves m_state alone. The index must be valid, which
// callers ensure with indexOf().
MediaFileList MediaViewerBloc::replaceFile(int index, MediaFilePtr file) const {
    MediaFileList copy = m_state.files;
    copy[index] = std::move(file);
    return copy;
}

qint64 MediaViewerBloc::nowMs() const {
    // The injected clock comes first and the system clock stands in. The time serves as a version
    // stamp for edited pictures.
    return m_deps.clock ? m_deps.clock->nowMs() : SystemClock::shared()->nowMs();
}

void MediaViewerBloc::showMessage(const QString& message) {
    if (!m_closed && m_deps.snackbar && !message.isEmpty())
        m_deps.snackbar->showSnackbar(message);
}

void MediaViewerBloc::requestExifForCurrent() {
    // Safe to call after any move: runLoadExif() skips a file whose summary is known or on its
    // way.
    if (!m_state.files.isEmpty())
        loadExif(m_state.currentFile()->id);
}

// ---- navigation ----

void MediaViewerBloc::selectIndex(int index) {
    // An index outside the list is ignored, not clamped.
    if (index < 0 || index >= m_state.files.size())
        return;
    MediaViewerState next = m_state;
    next.currentIndex = index;
    // The new state must be in place first, as the two calls below read the current file and index
    // from m_state.
    emitState(std::move(next));
    requestExifForCurrent();
    maybePrefetchFeed();
}

void MediaViewerBloc::navigatePrevious() {
    if (m_state.currentIndex > 0) {
        selectIndex(m_state.currentIndex - 1);
        return;
    }
    // At the first file the step turns into a fetch that advances when its page arrives.
    if (m_state.canLoadBefore && !m_state.feedStartReached)
        feedLoadMore(false, true);
}

void MediaViewerBloc::navigateNext() {
    if (m_state.hasNextLoaded()) {
        selectIndex(m_state.currentIndex + 1);
        return;
    }
    if (m_state.canLoadAfter && !m_state.feedEndReached)
        feedLoadMore(true, true);
}

void MediaViewerBloc::maybePrefetchFeed() {
    const MediaViewerState& s = m_state;
    if (s.files.isEmpty())
        return;
    if (s.canLoadAfter && !s.feedEndReached && !s.isLoadingAfter &&
        s.files.size() - 1 - s.currentIndex <= kPrefetchDistance)
        feedLoadMore(true, false);
    // The first load may have changed the state; read it again.
    const MediaViewerState& t = m_state;
    // The two directions have separate loading flags, so a short list may fetch at both ends at
    // once.
    if (t.canLoadBefore && !t.feedStartReached && !t.isLoadingBefore && t.currentIndex <= kPrefetchDistance)
        feedLoadMore(false, false);
}

void MediaViewerBloc::feedLoadMore(bool after, bool advance) {
    if (m_closed)
        return;
    // The task is not kept; the coroutine runs on by itself and checks on return whether the bloc
    // still lives.
    runFeedLoadMore(after, advance);
}

QCoro::Task<void> MediaViewerBloc::runFeedLoadMore(bool after, bool advance) {
    if (m_state.files.isEmpty() || !m_feed)
        co_return;
    // A local copy, so the hook stays valid if the bloc is destroyed during the wait.
    MediaViewerFeedDelegate::Hook hook = after ? m_feed->loadAfter : m_feed->loadBefore;
    if (!hook)
        co_return;
    const bool loading = after ? m_state.isLoadingAfter : m_state.isLoadingBefore;
    const bool ended = after ? m_state.feedEndReached : m_state.feedStartReached;
    // One fetch per direction at a time. A user who steps past the end during a prefetch is
    // remembered, and the running fetch makes that step when it lands.
    if (loading || ended) {
        if (loading && advance)
            (after ? m_pendingAdvanceAfter : m_pendingAdvanceBefore) = true;
        co_return;
    }
    {
        MediaViewerState next = m_state;
        (after ? next.isLoadingAfter : next.isLoadingBefore) = true;
        emitState(std::move(next));
    }
    // The outermost loaded file tells the hook where the page should continue.
    const MediaFilePtr anchor = after ? m_state.files.last() : m_state.files.first();
    QPointer<MediaViewerBloc> self(this);
    std::optional<MediaFileList> page;
    // A hook that throws is treated like one that returns no page.
    try {
        auto task = hook(anchor);
        page = co_await task;
    } catch (...) {
        page.reset();
    }
    if (!self || m_closed)
        co_return;
    bool& pendingAdvance = after ? m_pendingAdvanceAfter : m_pendingAdvanceBefore;
    MediaViewerState next = m_state;
    (after ? next.isLoadingAfter : next.isLoadingBefore) = false;
    // A failed fetch does not mark the end, so a later step or selection may try again. It also
    // does not prefetch at once, which would repeat the failure in a loop.
    if (!page) {
        pendingAdvance = false;
        emitState(std::move(next));
        co_return;
    }
    // Built from the list as it is now, not as it was before the wait.
    QSet<qint64> known;
    known.reserve(m_state.files.size());
    for (const MediaFilePtr& f : m_state.files)
        known.insert(f->id);
    MediaFileList kept;
    for (const MediaFilePtr& f : *page) {
        // Drops nulls, files already loaded and files moved out during this viewing. Since ids are
        // added as they are kept, repeats within the page go too: with 1 and 2 loaded, a page of
        // 2, 3, 3 keeps a single 3.
        if (f && !known.contains(f->id) && !m_state.movedOutIds->contains(f->id)) {
            known.insert(f->id);
            kept.append(f);
        }
    }
    // A page that brings nothing new counts as the end, even if it was not empty. Otherwise the
    // prefetch would ask for the same page again and again.
    if (kept.isEmpty()) {
        pendingAdvance = false;
        (after ? next.feedEndReached : next.feedStartReached) = true;
        emitState(std::move(next));
        co_return;
    }
    const bool move = advance || pendingAdvance;
    pendingAdvance = false;
    if (after) {
        // The step is made only if the user still stands on the last file; having gone elsewhere
        // meanwhile, they stay there.
        const bool wasLast = m_state.currentIndex == m_state.files.size() - 1;
        next.files = m_state.files + kept;
        if (move && wasLast)
            next.currentIndex = m_state.currentIndex + 1;
    } else {
        next.files = kept + m_state.files;
        // New files in front shift the old ones. With 3 added, a user at index 0 who asked to step
        // back lands on 2, the new neighbour; without the step the index becomes 3, which is the
        // same file as before.
        if (move && m_state.currentIndex == 0)
            next.currentIndex = int(kept.size()) - 1;
        else
            next.currentIndex = m_state.currentIndex + int(kept.size());
    }
    emitState(std::move(next));
    requestExifForCurrent();
    // Goes on fetching until enough files lie ahead or an end is reached.
    maybePrefetchFeed();
}

// ---- layout ----

void MediaViewerBloc::toggleFullscreen() {
    MediaViewerState next = m_state;
    next.isFullscreen = !next.isFullscreen;
    emitState(std::move(next));
}

void MediaViewerBloc::exitFullscreen() {
    MediaViewerState next = m_state;
    next.isFullscreen = false;
    emitState(std::move(next));
}

void MediaViewerBloc::toggleSlideshow() {
    MediaViewerState next = m_state;
    next.isSlideshowEnabled = !next.isSlideshowEnabled;
    emitState(std::move(next));
}

// ---- flags ----

void MediaViewerBloc::toggleFavorite(qint64 fileId) {
    if (!m_closed)
        runToggleFlag(fileId, true);
}

void MediaViewerBloc::toggleHidden(qint64 fileId) {
    if (!m_closed)
        runToggleFlag(fileId, false);
}

QCoro::Task<void> MediaViewerBloc::runToggleFlag(qint64 fileId, bool favorite) {
    // Picks the id set for the flag in question, so both toggles share the code below while their
    // pending marks stay separate.
    auto pendingOf = [favorite](MediaViewerState& s) -> IdSet& {
        return favorite ? s.favoritePendingIds : s.hiddenPendingIds;
    };
    // A second press during the request is ignored, so the two answers cannot cross.
    if (pendingOf(m_state)->contains(fileId))
        co_return;
    const auto index = indexOf(fileId);
    if (!index)
        co_return;
    // Kept to put the file back if the request fails.
    const MediaFilePtr prior = m_state.files.at(*index);
    const bool value = favorite ? !prior->isFavorite : !prior->isHidden;
    {
        MediaFileEntity::Changes changes;
        (favorite ? changes.isFavorite : changes.isHidden) = value;
        MediaViewerState next = m_state;
        next.files = replaceFile(*index, prior->copyWith(changes));
        pendingOf(next) = revisedWith(pendingOf(m_state), fileId);
        // The new value is shown before the request is sent, together with the busy mark.
        emitState(std::move(next));
    }
    QPointer<MediaViewerBloc> self(this);
    // Stands as the result if no use case is set, so the toggle is then rolled back like any
    // failure.
    Result<MediaFlagEntity> result = Failure::withMessage(QString());
    if (favorite) {
        auto call = m_deps.setFavorite;
        const SetFavoriteParams params{fileId, value};
        if (call) {
            auto task = call(params);
            result = co_await task;
        }
    } else {
        auto call = m_deps.setHidden;
        const SetHiddenParams params{fileId, value};
        if (call) {
            auto task = call(params);
            result = co_await task;
        }
    }
    if (!self || m_closed)
        co_return;
    // Looked up again, because pages added in front or files moved out may have shifted the index.
    const auto now = indexOf(fileId);
    if (!now)
        co_return; // the file left the viewer: its id stays pending
    MediaViewerState next = m_state;
    pendingOf(next) = revisedWithout(pendingOf(m_state), fileId);
    if (result.ok()) {
        // The answer carries both flags and both are taken over, so the file ends up with the
        // server's values and not with the guess made above.
        const MediaFlagEntity flags = result.value();
        MediaFileEntity::Changes changes;
        changes.isFavorite = flags.isFavorite;
        changes.isHidden = flags.isHidden;
        next.files = replaceFile(*now, m_state.files.at(*now)->copyWith(changes));
        next.confirmedFlags = revisedWith(m_state.confirmedFlags, fileId, flags);
        emitState(std::move(next));
    } else {
        next.files = replaceFile(*now, prior);
        emitState(std::move(next));
        showMessage(result.failure().message);
    }
}

// ---- move out ----

void MediaViewerBloc::fileMovedOut(qint64 fileId) {
    MediaViewerState next = m_state;
    // Recorded even when the file is not loaded, since a later feed page could still contain it.
    next.movedOutIds = revisedWith(m_state.movedOutIds, fileId);
    const auto index = indexOf(fileId);
    if (!index) {
        emitState(std::move(next));
        return;
    }
    MediaFileList files = m_state.files;
    files.removeAt(*index);
    next.files = files;
    // Keeps the index within the shorter list: with the last of 3 files removed, index 2 becomes
    // 1. An empty list gives -1 from qMin, which qMax lifts to 0.
    next.currentIndex = qMax(0, qMin(m_state.currentIndex, int(files.size()) - 1));
    emitState(std::move(next));
    requestExifForCurrent();
}

// ---- download ----

void MediaViewerBloc::downloadOriginal(qint64 fileId, DownloadTexts texts) {
    if (!m_closed)
        runDownload(fileId, std::move(texts));
}

QCoro::Task<void> MediaViewerBloc::runDownload(qint64 fileId, DownloadTexts texts) {
    // A second press while the file is being saved starts no second download.
    if (m_state.downloadPendingIds->contains(fileId))
        co_return;
    const auto index = indexOf(fileId);
    if (!index)
        co_return;
    const MediaFilePtr file = m_state.files.at(*index);
    {
        MediaViewerState next = m_state;
        next.downloadPendingIds = revisedWith(m_state.downloadPendingIds, fileId);
        emitState(std::move(next));
    }
    QPointer<MediaViewerBloc> self(this);
    auto usecase = m_deps.downloadOriginal;
    // Used as it stands when there is no use case, so the user still gets the error text.
    Result<void> result = Failure::withMessage(texts.errorMessage);
    // Whatever escapes the save counts as an unexpected failure: the pending id is always cleared.
    try {
        if (usecase) {
            auto task = (*usecase)(file);
            result = co_await task;
        }
    } catch (...) {
        result = Failure::withMessage(texts.errorMessage);
    }
    if (!self || m_closed)
        co_return;
    MediaViewerState next = m_state;
    next.downloadPendingIds = revisedWithout(m_state.downloadPendingIds, fileId);
    // The busy mark goes before the message is shown, whatever the outcome.
    emitState(std::move(next));
    if (result.ok()) {
        showMessage(texts.successMessage);
        co_return;
    }
    // A failure without a status code becomes 0 and is meant for the default text. A cancelled
    // save shows nothing, as the user ended it.
    switch (result.failure().statusCode.value_or(0)) {
    case IDownloadOriginalUsecase::kPermissionDenied:
        showMessage(texts.permissionMessage);
        break;
    case IDownloadOriginalUsecase::kUnsupported:
        showMessage(texts.unsupportedMessage);
        break;
    case IDownloadOriginalUsecase::kCancelled:
        break;
    default:
        showMessage(texts.errorMessage);
        break;
    }
}

// ---- edits ----

void MediaViewerBloc::editPhoto(qint64 fileId, QString localFilePath, EditTexts texts) {
    if (!m_closed)
        runEditPhoto(fileId, std::move(localFilePath), std::move(texts));
}

QCoro::Task<void> MediaViewerBloc::runEditPhoto(qint64 fileId, QString localFilePath, EditTexts texts) {
    // One upload per photo at a time, and only for a photo the viewer holds.
    if (m_state.editingPendingIds->contains(fileId) || !indexOf(fileId))
        co_return;
    {
        MediaViewerState next = m_state;
        next.editingPendingIds = revisedWith(m_state.editingPendingIds, fileId);
        emitState(std::move(next));
    }
    QPointer<MediaViewerBloc> self(this);
    auto usecase = m_deps.uploadPhotoEdit;
    Result<PhotoEditResultEntity> result = Failure::withMessage(QString());
    if (usecase) {
        const UploadPhotoEditParams params{fileId, localFilePath};
        auto task = (*usecase)(params);
        result = co_await task;
    }
    // The local edit lives only while this viewing shows it: closed meanwhile, it goes at once.
    if (!self || m_closed) {
        QFile::remove(localFilePath);
        co_return;
    }
    // Not applied yet: on success it goes into the refresh, so the busy mark ends in the same
    // state that shows the new picture.
    IdSet pending = revisedWithout(m_state.editingPendingIds, fileId);
    if (result.ok()) {
        // The edit's id makes the version stamp; when the answer has none, the current time takes
        // its place.
        const qint64 version = result.value().editId.value_or(nowMs());
        auto refresh = refreshActiveVersion(fileId, version, pending, localFilePath);
        co_await refresh;
        // The refresh waits too, so the bloc may have gone in the meantime and the check is
        // repeated.
        if (!self || m_closed) {
            QFile::remove(localFilePath);
            co_return;
        }
        // The file left the viewer before its edit could be shown.
        if (m_state.localEditPaths->value(fileId) != localFilePath)
            QFile::remove(localFilePath);
        showMessage(texts.successMessage);
        co_return;
    }
    // After a failed upload the edit is not shown, so its file has no further use.
    if (QFile::exists(localFilePath))
        QFile::remove(localFilePath);
    MediaViewerState next = m_state;
    next.editingPendingIds = pending;
    emitState(std::move(next));
    // The status code selects the text; other codes, or none, get the general error.
    switch (result.failure().statusCode.value_or(0)) {
    case 400:
        showMessage(texts.invalidMessage);
        break;
    case 403:
        showMessage(texts.forbiddenMessage);
        break;
    case 404:
        showMessage(texts.notFoundMessage);
        break;
    default:
        showMessage(texts.errorMessage);
        break;
    }
}

// Another version is active now (the edit history): this viewing's local edit of the photo no
// longer shows it, so the server's picture takes its place.
void MediaViewerBloc::activeEditChanged(qint64 fileId) {
    // Passing no local path is what makes the refresh drop the local edit.
    if (!m_closed)
        refreshActiveVersion(fileId, nowMs(), m_state.editingPendingIds, std::nullopt);
}

QCoro::Task<void> MediaViewerBloc::refreshActiveVersion(qint64 fileId, qint64 version, IdSet pending,
                                                        std::optional<QString> localEditPath) {
    auto index = indexOf(fileId);
    // Even with the photo gone the pending set is applied, or its id would stay marked.
    if (!index) {
        MediaViewerState next = m_state;
        next.editingPendingIds = pending;
        emitState(std::move(next));
        co_return;
    }
    const MediaFilePtr file = m_state.files.at(*index);
    QPointer<MediaViewerBloc> self(this);
    // The cached pictures go first, one address after another, before the state points at the new
    // addresses. The result of an eviction is ignored, so a failed one does not stop the refresh.
    auto evict = m_deps.evictFileCache;
    if (evict) {
        QStringList urls{file->fileUrl, file->thumbUrl};
        // The photo address is optional, and an empty one has nothing to evict.
        if (file->photoUrl && !file->photoUrl->isEmpty())
            urls.append(*file->photoUrl);
        for (const QString& url : urls) {
            const EvictFileCacheParams params{url};
            auto task = evict(params);
            const Result<void> ignored = co_await task;
            Q_UNUSED(ignored);
            if (!self || m_closed)
                co_return;
        }
    }
    // The wait may have shifted the file or removed it, so the earlier index is no longer valid.
    index = indexOf(fileId);
    if (!index) {
        MediaViewerState next = m_state;
        next.editingPendingIds = pending;
        emitState(std::move(next));
        co_return;
    }
    MediaFileEntity::Changes changes;
    // The addresses come from the file as it was before the wait, while the copy below starts from
    // the current entry and so keeps flags that changed meanwhile.
    changes.fileUrl = GalleryTimelineOps::withCacheBust(file->fileUrl, version);
    changes.thumbUrl = GalleryTimelineOps::withCacheBust(file->thumbUrl, version);
    if (file->photoUrl)
        changes.photoUrl = GalleryTimelineOps::withCacheBust(*file->photoUrl, version);
    const MediaFilePtr stamped = m_state.files.at(*index)->copyWith(changes);
    MediaViewerState next = m_state;
    next.files = replaceFile(*index, stamped);
    next.editingPendingIds = pending;
    next.editedFiles = revisedWith(m_state.editedFiles, fileId, stamped);
    QString dropped;
    // With a new local edit its path is recorded, and close() deletes the file later. Without one,
    // an earlier local edit is taken out of the map so that the server's picture shows.
    if (localEditPath) {
        next.localEditPaths = revisedWith(m_state.localEditPaths, fileId, *localEditPath);
    } else if (m_state.localEditPaths->contains(fileId)) {
        dropped = m_state.localEditPaths->value(fileId);
        next.localEditPaths = revisedWithout(m_state.localEditPaths, fileId);
    }
    emitState(std::move(next));
    // Deleted after the state has changed, so listeners have been told to stop showing the file
    // before it disappears.
    if (!dropped.isEmpty())
        QFile::remove(dropped);
}

// ---- EXIF and location ----

void MediaViewerBloc::loadExif(qint64 fileId) {
    if (!m_closed)
        runLoadExif(fileId);
}

QCoro::Task<void> MediaViewerBloc::runLoadExif(qint64 fileId) {
    // Asked once per file: a summary that is loaded or on its way is not requested again.
    if (m_state.exifByFileId->contains(fileId) || m_state.exifPendingIds->contains(fileId))
        co_return;
    auto call = m_deps.getExif;
    if (!call)
        co_return;
    {
        MediaViewerState next = m_state;
        next.exifPendingIds = revisedWith(m_state.exifPendingIds, fileId);
        emitState(std::move(next));
    }
    QPointer<MediaViewerBloc> self(this);
    const GetMediaExifParams params{fileId};
    auto task = call(params);
    const Result<MediaExifEntity> result = co_await task;
    if (!self || m_closed)
        co_return;
    MediaViewerState next = m_state;
    next.exifPendingIds = revisedWithout(m_state.exifPendingIds, fileId);
    // On failure just the pending mark goes and no entry is stored, so the next visit to the file
    // asks again.
    if (result.ok())
        next.exifByFileId = revisedWith(m_state.exifByFileId, fileId, result.value());
    emitState(std::move(next));
}

void MediaViewerBloc::locationUpdated(qint64 fileId, MediaLocationEntity location) {
    // Starts empty and takes camera, lens and shutter from the known summary, if there is one. The
    // place fields come wholly from the saved location, so an old city or country cannot remain
    // beside new coordinates.
    MediaExifEntity merged;
    if (const auto it = m_state.exifByFileId->constFind(fileId); it != m_state.exifByFileId->constEnd()) {
        merged.camera = it->camera;
        merged.lens = it->lens;
        merged.shutter = it->shutter;
    }
    merged.latitude = location.lat;
    merged.longitude = location.lon;
    merged.city = location.city;
    merged.country = location.country;
    merged.countryCode = location.countryCode;
    MediaViewerState next = m_state;
    // Storing an entry also means runLoadExif() will not fetch this file's summary later, even if
    // none had been loaded before.
    next.exifByFileId = revisedWith(m_state.exifByFileId, fileId, merged);
    emitState(std::move(next));
}
