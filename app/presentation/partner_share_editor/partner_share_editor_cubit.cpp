/*
 * Edits which albums and photos one partner may see, keeping changes local until a save sends the
 * differences. Loading fills the original and selected id sets with the same ids; toggles change
 * the selected sets, and a save moves the originals towards them by what the server applied.
 * Photos load separately, page by page, into the tree. Each step copies the current state, changes
 * the copy and passes it to emitState, which rebuilds the album rows before it signals. The holder
 * at the end obtains the editor for a page and keeps it alive.
 */
#include "presentation/partner_share_editor/partner_share_editor_cubit.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "core/widgets/variant_rows_model.h"

#include <QQmlEngine>

PartnerShareEditorDeps PartnerShareEditorDeps::fromLocator() {
    auto& s = sl();
    PartnerShareEditorDeps d;
    d.getShares = s.get<GetPartnerSharesUsecase>();
    d.fetchAlbums = s.get<FetchAlbumsUsecase>();
    d.fetchGallery = s.get<FetchGlobalGalleryUsecase>();
    d.update = s.get<UpdatePartnerSharesUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    return d;
}

void PartnerShareEditorCubit::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

// The column names given to the row model have to match the keys that emitState writes into each
// row. The model is a child of the editor and is deleted with it.
PartnerShareEditorCubit::PartnerShareEditorCubit(qint64 partnerId, PartnerShareEditorDeps deps, QObject* parent)
    : GalleryTreeSource(parent)
    , m_partnerId(partnerId)
    , m_deps(std::move(deps))
    , m_albumRows(new VariantRowsModel({QStringLiteral("albumId"), QStringLiteral("album"), QStringLiteral("coverUrl"),
                                        QStringLiteral("itemCount"), QStringLiteral("selected")},
                                       this)) {}

QString PartnerShareEditorCubit::statusName() const {
    switch (m_state.status) {
    case PartnerShareEditorStatus::loading:
        return QStringLiteral("loading");
    case PartnerShareEditorStatus::ready:
        return QStringLiteral("ready");
    case PartnerShareEditorStatus::error:
        return QStringLiteral("error");
    }
    return QString();
}

QObject* PartnerShareEditorCubit::albumsModel() const {
    return m_albumRows;
}

void PartnerShareEditorCubit::emitState(PartnerShareEditorState next) {
    // The selection counts as part of the tree, because the photo list reads both through
    // GalleryTreeSource. Trees are compared by shared storage and selections by value, so toggling
    // an album alone does not emit galleryTreeChanged. Both tests need the old state and must run
    // before the move.
    const bool treeChanged = !next.photoDays.isSharedWith(m_state.photoDays) ||
                             !(next.selectedMediaIds == m_state.selectedMediaIds);
    m_state = std::move(next);
    // The rows are rebuilt on each state, since a toggle changes an album's selected flag without
    // changing the album itself. Ids and counts go out as double, the number type of QML's
    // JavaScript.
    QList<QVariantMap> rows;
    rows.reserve(m_state.albums.size());
    for (const AlbumEntity& album : m_state.albums)
        rows.append({{QStringLiteral("key"), QString::number(album.id)},
                     {QStringLiteral("albumId"), double(album.id)},
                     {QStringLiteral("album"), QVariant::fromValue(album)},
                     {QStringLiteral("coverUrl"), album.coverThumbUrls.value(0)},
                     {QStringLiteral("itemCount"), double(album.itemCount)},
                     {QStringLiteral("selected"), m_state.selectedAlbumIds.contains(album.id)}});
    m_albumRows->setRows(std::move(rows));
    // Signalled after the rows are set, so a handler that reads the model finds it in step with
    // m_state.
    emit stateChanged();
    if (treeChanged)
        emit galleryTreeChanged();
}

QCoro::Task<void> PartnerShareEditorCubit::handleLoad() {
    QPointer<PartnerShareEditorCubit> self(this);
    // Both use cases are copied before the first wait, so they outlive the requests even if the
    // editor is destroyed meanwhile.
    auto getShares = m_deps.getShares;
    auto fetchAlbums = m_deps.fetchAlbums;
    PartnerShareEditorState loading = m_state;
    loading.status = PartnerShareEditorStatus::loading;
    emitState(std::move(loading));
    auto readingShares = (*getShares)(m_partnerId);
    const Result<PartnerSharesEntity> shares = co_await std::move(readingShares);
    if (!self)
        co_return;
    // The two reads run one after the other, and the albums are asked for even when the shares
    // failed. In that case their answer is dropped below and the lists and sets stay as they were.
    auto readingAlbums = (*fetchAlbums)();
    const Result<QList<AlbumEntity>> albums = co_await std::move(readingAlbums);
    if (!self)
        co_return;
    // Copied after both waits, not before, so that photo pages which arrived in the meantime are
    // kept.
    PartnerShareEditorState next = m_state;
    if (!shares.ok()) {
        next.status = PartnerShareEditorStatus::error;
    } else {
        next.status = PartnerShareEditorStatus::ready;
        // An album list that cannot be read shows as none.
        next.albums = albums.ok() ? albums.value() : QList<AlbumEntity>();
        next.originalAlbumIds = shares.value().albumIds;
        // Original and selected start out equal, so hasChanges() is false after a load; toggles
        // made before the answer are replaced.
        next.selectedAlbumIds = shares.value().albumIds;
        next.originalMediaIds = shares.value().mediaIds;
        next.selectedMediaIds = shares.value().mediaIds;
    }
    emitState(std::move(next));
}

QCoro::Task<Result<GlobalGalleryResponseEntity>> PartnerShareEditorCubit::fetchPhotos(qint64 page) {
    auto fetch = m_deps.fetchGallery;
    GlobalGalleryListRequestEntity request;
    request.page = int(page);
    request.perPage = kPhotoPageSize;
    request.mediaType = GalleryMediaType::all;
    auto reading = (*fetch)(std::move(request));
    co_return co_await std::move(reading);
}

QCoro::Task<void> PartnerShareEditorCubit::handleEnsurePhotosLoaded() {
    // Both flags are raised before the wait, so a second call during the first request returns
    // here, and calls after it do not fetch page 1 again.
    if (m_state.photosInitialized || m_state.photosLoading)
        co_return;
    QPointer<PartnerShareEditorCubit> self(this);
    PartnerShareEditorState loading = m_state;
    loading.photosInitialized = true;
    loading.photosLoading = true;
    emitState(std::move(loading));
    auto reading = fetchPhotos(1);
    const Result<GlobalGalleryResponseEntity> answer = co_await std::move(reading);
    if (!self)
        co_return;
    PartnerShareEditorState next = m_state;
    next.photosLoading = false;
    if (answer.ok()) {
        next.photoDays = answer.value().data;
        next.photosReachedMax = answer.value().isLastPage();
        next.photosPaging = answer.value().pagination;
    }
    emitState(std::move(next));
}

QCoro::Task<void> PartnerShareEditorCubit::handleLoadMorePhotos() {
    if (m_state.photosLoading || m_state.photosNextLoading || m_state.photosReachedMax)
        co_return;
    QPointer<PartnerShareEditorCubit> self(this);
    PartnerShareEditorState loading = m_state;
    loading.photosNextLoading = true;
    emitState(std::move(loading));
    // With page 2 as the last one held this asks for 3. A failed answer leaves photosPaging alone,
    // so the next call repeats the same page.
    const qint64 pageNumber = (m_state.photosPaging ? m_state.photosPaging->current : 1) + 1;
    auto reading = fetchPhotos(pageNumber);
    const Result<GlobalGalleryResponseEntity> answer = co_await std::move(reading);
    if (!self)
        co_return;
    PartnerShareEditorState next = m_state;
    next.photosNextLoading = false;
    if (answer.ok()) {
        // Merges into the tree as it stands after the wait; the selection comes along unchanged in
        // the copied state.
        next.photoDays = mergeGalleryTree(m_state.photoDays, answer.value().data);
        next.photosReachedMax = answer.value().isLastPage();
        next.photosPaging = answer.value().pagination;
    }
    emitState(std::move(next));
}

namespace {
OrderedIdSet toggled(const OrderedIdSet& set, qint64 id) {
    OrderedIdSet next = set;
    // remove() tells whether the id was there, which decides the direction: toggling 7 in {3, 7}
    // gives {3}, and toggling it again puts 7 back.
    if (!next.remove(id))
        next.insert(id);
    return next;
}
} // namespace

void PartnerShareEditorCubit::toggleAlbum(double albumId) {
    PartnerShareEditorState next = m_state;
    next.selectedAlbumIds = toggled(m_state.selectedAlbumIds, qint64(albumId));
    emitState(std::move(next));
}

void PartnerShareEditorCubit::togglePhoto(double mediaId) {
    PartnerShareEditorState next = m_state;
    next.selectedMediaIds = toggled(m_state.selectedMediaIds, qint64(mediaId));
    emitState(std::move(next));
}

bool PartnerShareEditorCubit::asksBeforeToggling(double albumId) const {
    const qint64 id = qint64(albumId);
    // The id must be in both sets. An album ticked but not yet saved is missing from the
    // originals, so unticking it asks nothing; once a save has applied it, it asks.
    return m_state.selectedAlbumIds.contains(id) && m_state.originalAlbumIds.contains(id);
}

QCoro::Task<void> PartnerShareEditorCubit::handleSave(QString errorText) {
    if (m_state.saving || !m_state.hasChanges())
        co_return;
    QPointer<PartnerShareEditorCubit> self(this);
    auto update = m_deps.update;
    UpdatePartnerSharesParams params;
    params.partnerId = m_partnerId;
    // The differences are fixed here, before the wait. With originals {1, 2} and selected {2, 3},
    // album 3 is added and album 1 removed.
    params.albumsToAdd = m_state.albumsToAdd();
    params.albumsToRemove = m_state.albumsToRemove();
    params.mediaToAdd = m_state.mediaToAdd();
    params.mediaToRemove = m_state.mediaToRemove();
    PartnerShareEditorState saving = m_state;
    saving.saving = true;
    emitState(std::move(saving));
    // params is passed without a move because its media sets are read again after the answer.
    auto applying = (*update)(params);
    const PartnerSharesUpdateOutcome outcome = co_await std::move(applying);
    if (!self)
        co_return;
    // Taken from the current state, so toggles made while saving survive and remain as differences
    // for the next save.
    PartnerShareEditorState next = m_state;
    next.saving = false;
    // What the server took is what the partner sees now, whether or not the whole save went through.
    for (const qint64 id : outcome.applied.albumsAdded.inOrder())
        next.originalAlbumIds.insert(id);
    // If adding 3 succeeded but removing 1 failed, originals {1, 2} become {1, 2, 3}; against
    // selected {2, 3} the next save sends only the removal of 1.
    for (const qint64 id : outcome.applied.albumsRemoved.inOrder())
        next.originalAlbumIds.remove(id);
    // Albums are reported id by id, but media as one flag per direction, so the ids come from what
    // was sent.
    if (outcome.applied.mediaAdded)
        for (const qint64 id : params.mediaToAdd.inOrder())
            next.originalMediaIds.insert(id);
    if (outcome.applied.mediaRemoved)
        for (const qint64 id : params.mediaToRemove.inOrder())
            next.originalMediaIds.remove(id);
    if (outcome.ok()) {
        next.saved = true;
    } else {
        next.toastMessage = errorText;
        // The counter rises even when the text is the same as before, which lets a listener tell
        // two equal failures apart.
        next.toastCounter += 1;
    }
    emitState(std::move(next));
}

void PartnerShareEditorHolder::setPartnerId(double partnerId) {
    if (m_cubit)
        return;
    m_cubit = sl().getWith<PartnerShareEditorCubit>(PartnerShareEditorArgs{qint64(partnerId)});
    // The shared pointer decides when the editor dies. Explicit C++ ownership keeps the QML
    // garbage collector from deleting it, and is set before cubitChanged lets QML read the object.
    QQmlEngine::setObjectOwnership(m_cubit.get(), QQmlEngine::CppOwnership);
    emit cubitChanged();
}
