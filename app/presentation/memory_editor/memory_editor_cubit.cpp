/*
 * Keeps the memory editor's whole state in one value: a method copies it, alters the copy and
 * hands it to emitState, which refreshes the three row models and signals the change. Starting
 * loads the albums and an existing memory side by side; the picker then pages through one album,
 * and its picks become frames. Saving and deleting each run a coroutine that ends in the same
 * closing step. After a wait the state is copied afresh, so that edits made meanwhile are not
 * overwritten.
 */
#include "presentation/memory_editor/memory_editor_cubit.h"

#include "core/di/service_locator.h"
#include "core/widgets/variant_rows_model.h"
#include "domain/albums/albums_usecases.h"
#include "domain/memory_audio/memory_audio_usecases.h"
#include "domain/timeline/timeline_usecases.h"

#include <QPointer>

MemoryEditorCubitDeps MemoryEditorCubitDeps::fromLocator() {
    auto& s = sl();
    MemoryEditorCubitDeps d;
    d.getDetail = s.get<GetMemoryDetailUsecase>();
    d.create = s.get<CreateMemoryUsecase>();
    d.update = s.get<UpdateMemoryUsecase>();
    d.remove = s.get<DeleteMemoryUsecase>();
    d.fetchAlbums = s.get<FetchAlbumsUsecase>();
    d.fetchAlbumMedia = s.get<FetchAlbumMediaUsecase>();
    d.fetchFamilyAlbums = s.get<FetchFamilyAlbumsUsecase>();
    d.fetchFamilyAlbumMedia = s.get<FetchFamilyAlbumMediaUsecase>();
    d.getTracks = s.get<GetSelectableTracksUsecase>();
    return d;
}

// The three models are children of this object and are freed with it. The names given here must
// match the keys that updateRows fills in.
MemoryEditorCubit::MemoryEditorCubit(MemoryEditorArgs args, MemoryEditorCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_deps(std::move(deps))
    , m_state(MemoryEditorState::initial(m_args))
    , m_albumRows(new VariantRowsModel({QStringLiteral("album"), QStringLiteral("coverUrl"),
                                        QStringLiteral("itemCount")},
                                       this))
    , m_mediaRows(new VariantRowsModel({QStringLiteral("mediaId"), QStringLiteral("thumbUrl"),
                                        QStringLiteral("isVideo"), QStringLiteral("isFrame"),
                                        QStringLiteral("picked")},
                                       this))
    , m_frameRows(new VariantRowsModel({QStringLiteral("mediaId"), QStringLiteral("thumbUrl"),
                                        QStringLiteral("isVideo")},
                                       this)) {}

MemoryEditorCubit::~MemoryEditorCubit() {
    close();
}

void MemoryEditorCubit::start() {
    // Runs once: a second start would prefill again and replace the user's edits.
    if (m_started || m_closed)
        return;
    m_started = true;
    QCoro::connect(init(), this, [] {});
}

QCoro::Task<void> MemoryEditorCubit::init() {
    m_started = true;
    // Both tasks begin to run when they are called, so the two loads overlap. Awaiting the first
    // before calling the second would put them one after the other.
    auto albums = loadAlbums();
    auto memory = prefill();
    co_await std::move(albums);
    co_await std::move(memory);
}

void MemoryEditorCubit::retryAlbums() {
    if (!m_closed)
        QCoro::connect(loadAlbums(), this, [] {});
}

QCoro::Task<void> MemoryEditorCubit::loadAlbums() {
    QPointer<MemoryEditorCubit> self(this);
    // A retry keeps the albums already listed on screen while it runs; only the old error goes.
    MemoryEditorState loading = m_state;
    loading.albumsLoading = true;
    loading.albumsError.reset();
    emitState(std::move(loading));

    // Just a starting value: both branches assign the real answer.
    Result<QList<AlbumEntity>> answer = Failure{};
    if (m_state.familyId) {
        // The local pointer keeps the use case alive during the wait, even if this object is
        // destroyed.
        auto fetch = m_deps.fetchFamilyAlbums;
        auto reading = (*fetch)(m_state.familyId);
        answer = co_await std::move(reading);
    } else {
        auto fetch = m_deps.fetchAlbums;
        auto reading = (*fetch)();
        answer = co_await std::move(reading);
    }
    // The guard comes first: once the object is gone, m_closed must not be read.
    if (!self || m_closed)
        co_return;
    MemoryEditorState next = m_state;
    next.albumsLoading = false;
    if (answer.ok())
        next.albums = answer.value();
    else
        next.albumsError = answer.failure().message;
    emitState(std::move(next));
}

QCoro::Task<void> MemoryEditorCubit::prefill() {
    // A new memory has no id, so there is nothing to load.
    if (!m_state.memoryId)
        co_return;
    QPointer<MemoryEditorCubit> self(this);
    auto getDetail = m_deps.getDetail;
    const GetMemoryDetailParams params{*m_state.memoryId, m_state.familyId};
    auto reading = (*getDetail)(params);
    const Result<MemoryDetailEntity> answer = co_await std::move(reading);
    if (!self || m_closed)
        co_return;
    MemoryEditorState next = m_state;
    next.prefilling = false;
    if (!answer.ok()) {
        next.prefillError = answer.failure().message;
        emitState(std::move(next));
        co_return;
    }
    const MemoryDetailEntity& memory = answer.value();
    // A copy of a server memory starts without its title; what was typed meanwhile is replaced.
    next.title = m_state.mode == MemoryEditorMode::editOwn ? memory.title.value_or(QString()) : QString();
    // runSave sends m_pendingTitle, not the state's title. Without this line, saving an untouched
    // title would send whatever the field held before.
    m_pendingTitle = next.title;
    next.frames = memory.files;
    next.selectedAudioTrackId = memory.musicTrackId;
    emitState(std::move(next));
    // The frames are already published at this point, so a slow track list does not hold them
    // back; until it answers, only the track's id is known.
    if (memory.musicTrackId) {
        auto naming = nameTrack(*memory.musicTrackId);
        co_await std::move(naming);
    }
}

QCoro::Task<void> MemoryEditorCubit::nameTrack(qint64 trackId) {
    QPointer<MemoryEditorCubit> self(this);
    auto getTracks = m_deps.getTracks;
    const GetSelectableTracksParams params{m_state.familyId};
    auto listing = (*getTracks)(params);
    const Result<QList<MemoryAudioTrackEntity>> tracks = co_await std::move(listing);
    // Another choice made meanwhile is the one that counts; a failed lookup names nothing.
    if (!self || m_closed || !tracks.ok() || m_state.selectedAudioTrackId != trackId)
        co_return;
    // If the track is not in the list, its id stays selected without a title.
    for (const MemoryAudioTrackEntity& track : tracks.value()) {
        if (track.id != trackId)
            continue;
        MemoryEditorState next = m_state;
        next.selectedAudioTrackTitle = track.title;
        emitState(std::move(next));
        co_return;
    }
}

void MemoryEditorCubit::openAlbum(const AlbumEntity& album) {
    if (m_closed)
        return;
    // Has to come before loadPage, which takes the album's id from the state. The album is copied
    // on the way in, which matters because openAlbumAt and reopenAlbum pass references into the
    // state being replaced.
    showAlbum(album);
    QCoro::connect(loadPage(true), this, [] {});
}

void MemoryEditorCubit::openAlbumAt(int row) {
    if (row >= 0 && row < m_state.albums.size())
        openAlbum(m_state.albums.at(row));
}

void MemoryEditorCubit::reopenAlbum() {
    // Starts over at page 1 and loses the picks, because showAlbum clears them. This is also the
    // way to retry a failed first page.
    if (m_state.currentAlbum)
        openAlbum(*m_state.currentAlbum);
}

void MemoryEditorCubit::closeAlbum() {
    if (m_closed)
        return;
    showAlbum(std::nullopt);
}

// The picker on an album (or on the list), its pages and picks dropped; an answer on its way is
// then dropped too.
void MemoryEditorCubit::showAlbum(std::optional<AlbumEntity> album) {
    // loadPage compares this number after its wait, so raising it makes a page asked for earlier
    // count as outdated.
    ++m_mediaRequests;
    // A failed page in the previous album must not block paging in this one.
    m_waitForEndAgain = false;
    MemoryEditorState next = m_state;
    next.currentAlbum = std::move(album);
    next.media.clear();
    next.mediaPage = 0;
    next.mediaHasMore = false;
    next.mediaLoading = false;
    next.mediaError.reset();
    next.pickerSelection.clear();
    emitState(std::move(next));
}

void MemoryEditorCubit::loadMoreMedia() {
    // One page at a time, none past the last, and none after a failed page until its end has left
    // the view.
    if (m_closed || m_state.mediaLoading || !m_state.mediaHasMore || m_waitForEndAgain)
        return;
    QCoro::connect(loadPage(false), this, [] {});
}

void MemoryEditorCubit::mediaEndLeftView() {
    // Lifts the block set by a failed page: the next time the end comes into view, loadMoreMedia
    // asks again.
    m_waitForEndAgain = false;
}

QCoro::Task<void> MemoryEditorCubit::loadPage(bool first) {
    if (!m_state.currentAlbum)
        co_return;
    QPointer<MemoryEditorCubit> self(this);
    // Each request takes a new number, so only the latest one may write its answer into the state.
    const quint64 number = ++m_mediaRequests;
    const qint64 albumId = m_state.currentAlbum->id;
    // Pages count from 1. mediaPage moves only on success, so when page 3 fails it stays at 2 and
    // the next attempt asks for page 3 again.
    const qint64 page = first ? 1 : m_state.mediaPage + 1;
    MemoryEditorState loading = m_state;
    loading.mediaLoading = true;
    loading.mediaError.reset();
    emitState(std::move(loading));

    Result<AlbumMediaEntity> answer = Failure{};
    if (m_state.familyId) {
        auto fetch = m_deps.fetchFamilyAlbumMedia;
        const FetchFamilyAlbumMediaParams params{*m_state.familyId, albumId, page, kMediaPageSize};
        auto reading = (*fetch)(params);
        answer = co_await std::move(reading);
    } else {
        auto fetch = m_deps.fetchAlbumMedia;
        const FetchAlbumMediaParams params{albumId, page, kMediaPageSize};
        auto reading = (*fetch)(params);
        answer = co_await std::move(reading);
    }
    // An album opened or closed, or another page asked for, meanwhile: that one counts.
    if (!self || m_closed || number != m_mediaRequests)
        co_return;
    MemoryEditorState next = m_state;
    next.mediaLoading = false;
    if (answer.ok()) {
        if (first)
            next.media = answer.value().files;
        else
            next.media.append(answer.value().files);
        next.mediaPage = page;
        next.mediaHasMore = answer.value().hasMore;
    } else {
        // The loaded pages and mediaHasMore stay as they were. After a failed first page
        // mediaHasMore is still false from showAlbum, so loadMoreMedia does nothing and the album
        // has to be opened again.
        next.mediaError = answer.failure().message;
        // Asked again only when the user brings the end into view anew, never on its own.
        m_waitForEndAgain = !first;
    }
    emitState(std::move(next));
}

void MemoryEditorCubit::togglePick(qint64 mediaId) {
    // A medium that is already a frame cannot be picked a second time.
    if (m_closed || m_state.frameIds().contains(mediaId))
        return;
    MemoryEditorState next = m_state;
    // remove reports whether the id was picked; if it was not, this call is the pick.
    if (!next.pickerSelection.remove(mediaId))
        next.pickerSelection.insert(mediaId);
    emitState(std::move(next));
}

void MemoryEditorCubit::addSelected() {
    if (m_closed || m_state.pickerSelection.isEmpty())
        return;
    MemoryEditorState next = m_state;
    // Grows along with the frames, so a medium that appears twice in the loaded pages is added
    // once. With frame 7, album order 3, 5, 7 and picks 5 then 3, the frames become 7, 3, 5.
    QSet<qint64> frameIds = m_state.frameIds();
    // In the album's order, not in the order of picking.
    for (const MediaFilePtr& medium : m_state.media) {
        if (m_state.pickerSelection.contains(medium->id) && !frameIds.contains(medium->id)) {
            next.frames.append(medium);
            frameIds.insert(medium->id);
        }
    }
    next.pickerSelection.clear();
    emitState(std::move(next));
}

void MemoryEditorCubit::reorderFrame(int oldIndex, int newIndex) {
    if (m_closed)
        return;
    MemoryEditorState next = m_state;
    // If the order comes out unchanged, emitState finds an equal state and signals nothing.
    next.frames = reorderedFrames(m_state.frames, oldIndex, newIndex);
    emitState(std::move(next));
}

void MemoryEditorCubit::moveFrameUp(int index) {
    if (m_closed || index <= 0 || index >= m_state.frames.size())
        return;
    MemoryEditorState next = m_state;
    // The first frame is sent as the cover on saving, so moving index 1 up changes the cover too.
    next.frames.swapItemsAt(index - 1, index);
    emitState(std::move(next));
}

void MemoryEditorCubit::moveFrameDown(int index) {
    // The size is signed: for an empty list the bound is -1 and every index is refused.
    if (m_closed || index < 0 || index >= m_state.frames.size() - 1)
        return;
    MemoryEditorState next = m_state;
    next.frames.swapItemsAt(index, index + 1);
    emitState(std::move(next));
}

void MemoryEditorCubit::removeFrame(qint64 mediaId) {
    if (m_closed)
        return;
    MemoryEditorState next = m_state;
    // An id that is not among the frames leaves the state equal, and nothing is signalled. A
    // removed medium can be picked again.
    next.frames.removeIf([mediaId](const MediaFilePtr& frame) { return frame->id == mediaId; });
    emitState(std::move(next));
}

void MemoryEditorCubit::setAudioTrack(std::optional<qint64> trackId, std::optional<QString> title) {
    if (m_closed)
        return;
    MemoryEditorState next = m_state;
    // Id and title change together, so the title of an earlier track cannot stay beside a new id.
    // An empty id means no music. The id is also what nameTrack compares to see whether its lookup
    // still counts.
    next.selectedAudioTrackId = trackId;
    next.selectedAudioTrackTitle = std::move(title);
    emitState(std::move(next));
}

void MemoryEditorCubit::setAudioTrackValue(const QVariant& trackId, const QVariant& title) {
    std::optional<qint64> id;
    bool ok = false;
    // Null and undefined from QML both mean no track. In that case ok stays false, so the 0 used
    // as a filler is not taken for an id; text that is not a number ends the same way.
    const qint64 number = trackId.isValid() && !trackId.isNull() ? trackId.toLongLong(&ok) : 0;
    if (ok)
        id = number;
    std::optional<QString> name;
    if (title.isValid() && !title.isNull())
        name = title.toString();
    setAudioTrack(id, name);
}

void MemoryEditorCubit::save() {
    if (m_closed || !m_state.canSave())
        return;
    QCoro::connect(runSave(), this, [] {});
}

QCoro::Task<void> MemoryEditorCubit::runSave() {
    QPointer<MemoryEditorCubit> self(this);
    // Raises the saving flag before the first wait, so that delete_ refuses to run alongside.
    startAction();

    // The ids are copied out before the wait, in frame order: frames 12 and 7 send the list 12, 7
    // with cover 12. Without frames there is no cover.
    QList<qint64> fileIds;
    fileIds.reserve(m_state.frames.size());
    for (const MediaFilePtr& frame : m_state.frames)
        fileIds.append(frame->id);
    const std::optional<qint64> cover = fileIds.isEmpty() ? std::nullopt : std::optional<qint64>(fileIds.first());
    // A title made only of spaces counts as none.
    const QString trimmed = m_pendingTitle.trimmed();
    const std::optional<QString> title = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);

    Result<qint64> answer = Failure{};
    if (m_state.mode == MemoryEditorMode::editOwn) {
        auto update = m_deps.update;
        // Editing requires an id in the state, as it is dereferenced here.
        const UpdateMemoryParams params{*m_state.memoryId, m_state.familyId, title, fileIds, cover,
                                        m_state.selectedAudioTrackId};
        auto writing = (*update)(params);
        answer = co_await std::move(writing);
    } else {
        auto create = m_deps.create;
        // A copy of a server memory names it as its origin.
        const std::optional<qint64> from =
            m_state.mode == MemoryEditorMode::forkServer ? m_state.memoryId : std::nullopt;
        const CreateMemoryParams params{m_state.familyId, title, fileIds, cover, from, m_state.selectedAudioTrackId};
        auto writing = (*create)(params);
        answer = co_await std::move(writing);
    }
    // The write is not undone when the editor closes during the wait; only its outcome goes
    // unreported.
    if (self && !m_closed)
        finishAction(answer, MemoryEditorStatus::saved);
}

void MemoryEditorCubit::delete_() {
    // Only the user's own, already stored memory can be deleted, and not while a save or another
    // delete is running.
    if (m_closed || m_state.saving || !m_state.memoryId || m_state.mode != MemoryEditorMode::editOwn)
        return;
    QCoro::connect(runDelete(), this, [] {});
}

QCoro::Task<void> MemoryEditorCubit::runDelete() {
    QPointer<MemoryEditorCubit> self(this);
    startAction();
    auto remove = m_deps.remove;
    const DeleteMemoryParams params{*m_state.memoryId, m_state.familyId};
    auto writing = (*remove)(params);
    const Result<qint64> answer = co_await std::move(writing);
    if (self && !m_closed)
        finishAction(answer, MemoryEditorStatus::deleted);
}

void MemoryEditorCubit::startAction() {
    MemoryEditorState next = m_state;
    next.saving = true;
    // The old message goes at once, so it is not shown while the new attempt runs.
    next.errorMessage.reset();
    emitState(std::move(next));
}

// Each outcome raises the counter, so that the screen reacts to two failures in a row too.
void MemoryEditorCubit::finishAction(const Result<qint64>& answer, MemoryEditorStatus success) {
    MemoryEditorState next = m_state;
    next.saving = false;
    next.actionNonce += 1;
    if (answer.ok()) {
        next.status = success;
    } else {
        // Frames, title and track stay in the state, so the user can try again without redoing the
        // edits.
        next.status = MemoryEditorStatus::failed;
        next.errorMessage = answer.failure().message;
    }
    emitState(std::move(next));
}

void MemoryEditorCubit::emitState(MemoryEditorState next) {
    // An equal state costs no rebuild of the rows and no signal.
    if (next == m_state)
        return;
    m_state = std::move(next);
    // The rows come before the signal, so a listener that reads both finds models that match the
    // new state.
    updateRows();
    emit stateChanged();
}

void MemoryEditorCubit::updateRows() {
    QList<QVariantMap> albums;
    albums.reserve(m_state.albums.size());
    // value(0) gives an empty cover address for an album without thumbnails, where at(0) would be
    // out of range.
    for (const AlbumEntity& album : m_state.albums)
        albums.append({{QStringLiteral("key"), QString::number(album.id)},
                       {QStringLiteral("album"), QVariant::fromValue(album)},
                       {QStringLiteral("coverUrl"), album.coverThumbUrls.value(0)},
                       {QStringLiteral("itemCount"), double(album.itemCount)}});
    m_albumRows->setRows(std::move(albums));

    // The media rows carry isFrame and picked, so they have to be refreshed when the frames or the
    // picks change, not only when a page arrives.
    const QSet<qint64> frameIds = m_state.frameIds();
    QList<QVariantMap> media;
    // Ids go to QML as doubles, which hold whole numbers exactly up to 2^53.
    media.reserve(m_state.media.size());
    for (const MediaFilePtr& medium : m_state.media)
        media.append({{QStringLiteral("key"), QString::number(medium->id)},
                      {QStringLiteral("mediaId"), double(medium->id)},
                      {QStringLiteral("thumbUrl"), medium->thumbUrl.text()},
                      {QStringLiteral("isVideo"), medium->isVideo()},
                      {QStringLiteral("isFrame"), frameIds.contains(medium->id)},
                      {QStringLiteral("picked"), m_state.pickerSelection.contains(medium->id)}});
    m_mediaRows->setRows(std::move(media));

    QList<QVariantMap> frames;
    frames.reserve(m_state.frames.size());
    for (const MediaFilePtr& frame : m_state.frames)
        frames.append({{QStringLiteral("key"), QString::number(frame->id)},
                       {QStringLiteral("mediaId"), double(frame->id)},
                       {QStringLiteral("thumbUrl"), frame->thumbUrl.text()},
                       {QStringLiteral("isVideo"), frame->isVideo()}});
    m_frameRows->setRows(std::move(frames));
}

QObject* MemoryEditorCubit::framesModel() const {
    return m_frameRows;
}
QObject* MemoryEditorCubit::albumsModel() const {
    return m_albumRows;
}
QObject* MemoryEditorCubit::mediaModel() const {
    return m_mediaRows;
}

QVariant MemoryEditorCubit::audioTrackIdValue() const {
    // A nullptr value reaches QML as null, while an empty QVariant would arrive as undefined.
    // setAudioTrackValue takes either back as no track.
    return m_state.selectedAudioTrackId ? QVariant(double(*m_state.selectedAudioTrackId)) : QVariant::fromValue(nullptr);
}

QString MemoryEditorCubit::modeName() const {
    switch (m_state.mode) {
    case MemoryEditorMode::create:
        return QStringLiteral("create");
    case MemoryEditorMode::editOwn:
        return QStringLiteral("editOwn");
    case MemoryEditorMode::forkServer:
        return QStringLiteral("forkServer");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// After a failure the name stays "failed" while the next attempt runs, because startAction leaves
// the status alone. A repeated outcome therefore shows in actionNonce, not here.
QString MemoryEditorCubit::statusName() const {
    switch (m_state.status) {
    case MemoryEditorStatus::editing:
        return QStringLiteral("editing");
    case MemoryEditorStatus::saved:
        return QStringLiteral("saved");
    case MemoryEditorStatus::deleted:
        return QStringLiteral("deleted");
    case MemoryEditorStatus::failed:
        return QStringLiteral("failed");
    }
    return {};
}
