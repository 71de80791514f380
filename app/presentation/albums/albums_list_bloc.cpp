/*
 * Loads the albums of one space and runs selection, delete, move and copy on them. Handlers copy
 * m_state, change the copy and hand it to emitState(), the one place that stores it, updates the
 * model and signals. Coroutines copy m_state afresh after each wait, so changes made in between
 * survive. Two counters guard against late answers: m_spaceGeneration moves with the space,
 * m_listEdits with local changes to the list. Bulk actions exclude each other through
 * isBulkActionInProgress.
 */
#include "presentation/albums/albums_list_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

qint64 AlbumsListState::totalItems() const {
    qint64 total = 0;
    for (const AlbumEntity& album : albums)
        total += album.itemCount;
    return total;
}

AlbumsListBlocDeps AlbumsListBlocDeps::fromLocator() {
    auto& s = sl();
    AlbumsListBlocDeps d;
    d.fetchAlbums = s.get<FetchAlbumsUsecase>();
    d.fetchFamilyAlbums = s.get<FetchFamilyAlbumsUsecase>();
    d.moveAlbum = s.get<MoveAlbumUsecase>();
    d.copyAlbum = s.get<CopyAlbumUsecase>();
    d.deleteAlbum = s.get<DeleteAlbumUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    return d;
}

AlbumsListBloc::AlbumsListBloc(QObject* parent)
    : AlbumsListBloc(AlbumsListBlocDeps::fromLocator(), parent) {}

AlbumsListBloc::AlbumsListBloc(AlbumsListBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

QString AlbumsListBloc::statusName() const {
    switch (m_state.status) {
    case AlbumsListStatus::initial:
        return QStringLiteral("initial");
    case AlbumsListStatus::loading:
        return QStringLiteral("loading");
    case AlbumsListStatus::loaded:
        return QStringLiteral("loaded");
    case AlbumsListStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList AlbumsListBloc::selectedIdsVariant() const {
    QVariantList list;
    for (qint64 id : m_state.selectedIds)
        list.append(double(id));
    return list;
}

void AlbumsListBloc::emitState(AlbumsListState next) {
    // An equal state sends no signal, so handlers may call this without checking whether they
    // changed anything.
    if (next == m_state)
        return;
    // Worked out before the move below, as it needs both states. runLoad() passes through loading
    // first, so a second failure with the same text is reported again.
    const bool failedNow = next.status == AlbumsListStatus::failure &&
                           (m_state.status != AlbumsListStatus::failure || next.errorMessage != m_state.errorMessage);
    m_state = std::move(next);
    // The model is filled before stateChanged, so listeners find rows that match the new state.
    m_model.setAlbums(m_state.albums);
    emit stateChanged();
    if (failedNow && !m_state.errorMessage.isEmpty())
        emit loadFailed(m_state.errorMessage);
}

void AlbumsListBloc::notify(const QString& text) {
    // Empty texts are dropped, which also covers a builderOf() function that had nothing callable.
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

QList<AlbumEntity> AlbumsListBloc::scoped(const QList<AlbumEntity>& albums, std::optional<qint64> familyId) {
    QList<AlbumEntity> kept;
    // The personal space keeps only albums without a family id.
    if (!familyId) {
        for (const AlbumEntity& album : albums)
            if (!album.familyId)
                kept.append(album);
        return kept;
    }
    const bool anyCarriesFamily =
        std::any_of(albums.begin(), albums.end(), [](const AlbumEntity& a) { return a.familyId.has_value(); });
    // If no album names a family, the list cannot be filtered and is taken whole. If at least one
    // does, the rest must match: for family 7, albums of 7, 9 and none leave just those of 7.
    if (!anyCarriesFamily)
        return albums;
    for (const AlbumEntity& album : albums)
        if (album.familyId == familyId)
            kept.append(album);
    return kept;
}

QCoro::Task<void> AlbumsListBloc::runLoad() {
    QPointer<AlbumsListBloc> self(this);
    AlbumsListState loading = m_state;
    loading.status = AlbumsListStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));

    // Snapshots taken before the wait and compared after it. The generation is needed besides the
    // id: going from family 3 to 5 and back to 3 raises it twice, so the first answer for 3 is
    // still recognised as old.
    const std::optional<qint64> familyId = m_familyId;
    const quint64 generation = m_spaceGeneration;
    const quint64 edits = m_listEdits;
    // Only a starting value; one of the two branches replaces it.
    Result<QList<AlbumEntity>> result = Failure::withMessage(QString());
    if (familyId) {
        // The local shared_ptr keeps the use case alive during the wait even if the bloc is
        // destroyed.
        auto fetch = m_deps.fetchFamilyAlbums;
        result = co_await (*fetch)(familyId);
    } else {
        auto fetch = m_deps.fetchAlbums;
        result = co_await (*fetch)();
    }
    // An answer for a space that is no longer shown must not replace its list.
    if (!self || generation != m_spaceGeneration)
        co_return;
    // The list was changed while the answer was on its way, so the answer may predate that change
    // (a deleted album would come back): ask again.
    if (edits != m_listEdits) {
        // The repeated load takes new snapshots, and asks again if yet another edit arrives during
        // it.
        co_await runLoad();
        co_return;
    }
    AlbumsListState next = m_state;
    if (result.ok()) {
        next.status = AlbumsListStatus::loaded;
        next.albums = scoped(result.value(), familyId);
    } else {
        // The albums already shown stay in the state; only status and message change.
        next.status = AlbumsListStatus::failure;
        next.errorMessage = result.failure().message;
    }
    emitState(std::move(next));
}

QCoro::Task<void> AlbumsListBloc::handleReload() {
    QPointer<AlbumsListBloc> self(this);
    AlbumsListState reloading = m_state;
    reloading.isReloading = true;
    emitState(std::move(reloading));
    co_await runLoad();
    if (!self)
        co_return;
    // Runs however the load ended, even when its answer was dropped, so the flag does not stay
    // set.
    AlbumsListState done = m_state;
    done.isReloading = false;
    emitState(std::move(done));
}

void AlbumsListBloc::changeWorkspace(std::optional<qint64> familyId) {
    // A new bloc already stands in the personal space, so choosing that space first returns here
    // without loading; the caller then needs load().
    if (familyId == m_familyId)
        return;
    m_familyId = familyId;
    // Must come before load(), which records the generation at its start; raised later, it would
    // make the new load drop its own answer.
    ++m_spaceGeneration;
    AlbumsListState next = m_state;
    next.isSelectionMode = false;
    next.selectedIds.clear();
    emitState(std::move(next));
    load();
}

void AlbumsListBloc::changeLayout(AlbumsLayoutMode layout) {
    AlbumsListState next = m_state;
    next.layout = layout;
    emitState(std::move(next));
}

void AlbumsListBloc::upsert(const AlbumEntity& album) {
    AlbumsListState next = m_state;
    // A known album is replaced where it stands, a new one goes to the top.
    auto it = std::find_if(next.albums.begin(), next.albums.end(),
                           [&](const AlbumEntity& a) { return a.id == album.id; });
    if (it != next.albums.end())
        *it = album;
    else
        next.albums.prepend(album);
    next.status = AlbumsListStatus::loaded;
    // Makes a load already under way ask again, since its answer may lack this album.
    ++m_listEdits;
    emitState(std::move(next));
}

void AlbumsListBloc::enterSelection(qint64 albumId) {
    AlbumsListState next = m_state;
    if (!next.selectedIds.contains(albumId))
        next.selectedIds.append(albumId);
    next.isSelectionMode = true;
    emitState(std::move(next));
}

void AlbumsListBloc::toggleSelection(qint64 albumId) {
    AlbumsListState next = m_state;
    // removeOne() returns false when the id was absent, and then it is added. Taking out the last
    // id leaves selection mode on.
    if (!next.selectedIds.removeOne(albumId))
        next.selectedIds.append(albumId);
    emitState(std::move(next));
}

void AlbumsListBloc::exitSelection() {
    AlbumsListState next = m_state;
    next.isSelectionMode = false;
    next.selectedIds.clear();
    emitState(std::move(next));
}

std::function<QString(qint64)> AlbumsListBloc::builderOf(const QJSValue& function) {
    // The returned function is always set, even when the script value is not callable; it then
    // yields an empty text.
    return [function](qint64 count) {
        QJSValue f = function;
        return f.isCallable() ? f.call({QJSValue(double(count))}).toString() : QString();
    };
}

void AlbumsListBloc::deleteSelected(std::function<QString(qint64)> success, const QString& error) {
    // The coroutine takes its texts by value, because a reference to the caller's string could
    // dangle after the first wait.
    QCoro::connect(handleDelete(std::move(success), error), this, [] {});
}

void AlbumsListBloc::deleteSelectedWith(const QJSValue& success, const QString& error) {
    deleteSelected(builderOf(success), error);
}

QCoro::Task<void> AlbumsListBloc::handleDelete(std::function<QString(qint64)> success, QString error) {
    // A copy, so the loop is unaffected if the selection changes while requests are running.
    const QList<qint64> ids = m_state.selectedIds;
    if (ids.isEmpty() || m_state.isBulkActionInProgress)
        co_return;
    QPointer<AlbumsListBloc> self(this);
    AlbumsListState busy = m_state;
    busy.isBulkActionInProgress = true;
    emitState(std::move(busy));

    qint64 deleted = 0;
    bool failed = false;
    QList<qint64> deletedIds;
    for (qint64 id : ids) {
        auto remove = m_deps.deleteAlbum;
        DeleteAlbumParams params{id};
        const Result<void> result = co_await (*remove)(std::move(params));
        // Needed after each wait: the bloc may be gone, and everything below uses its members.
        if (!self)
            co_return;
        if (result.ok()) {
            ++deleted;
            deletedIds.append(id);
        } else {
            failed = true;
        }
    }
    // Any success wins over failures: with 3 selected and one failing, the text is built for 2.
    // The function must be set, as calling an empty std::function throws.
    if (deleted > 0)
        notify(success(deleted));
    else if (failed)
        notify(error);

    AlbumsListState done = m_state;
    done.isBulkActionInProgress = false;
    done.isSelectionMode = false;
    done.selectedIds.clear();
    // After a partial failure the list is left as it is and the load below brings the real one.
    if (!failed)
        done.albums.removeIf([&](const AlbumEntity& a) { return deletedIds.contains(a.id); });
    if (deleted > 0)
        ++m_listEdits;
    emitState(std::move(done));
    if (failed)
        co_await runLoad();
}

void AlbumsListBloc::transferSelected(std::optional<qint64> targetFamilyId, bool copy, AlbumsTransferTexts texts) {
    QCoro::connect(handleTransfer(targetFamilyId, copy, std::move(texts)), this, [] {});
}

void AlbumsListBloc::transferSelectedWith(qint64 targetFamilyId, bool copy, const QJSValue& success,
                                          const QString& error, const QString& quota, const QString& forbidden,
                                          const QString& nothingMoved) {
    transferSelected(targetFamilyId > 0 ? std::optional<qint64>(targetFamilyId) : std::nullopt, copy,
                     AlbumsTransferTexts{builderOf(success), error, quota, forbidden, nothingMoved});
}

QCoro::Task<void> AlbumsListBloc::handleTransfer(std::optional<qint64> targetFamilyId, bool copy,
                                                 AlbumsTransferTexts texts) {
    const QList<qint64> ids = m_state.selectedIds;
    if (ids.isEmpty() || m_state.isBulkActionInProgress)
        co_return;
    QPointer<AlbumsListBloc> self(this);
    AlbumsListState busy = m_state;
    busy.isBulkActionInProgress = true;
    emitState(std::move(busy));

    // Albums are counted in done, their transferred files in files; the final text depends on
    // both.
    qint64 done = 0;
    qint64 files = 0;
    bool quotaHit = false;
    bool failed = false;
    std::optional<int> firstStatus;
    for (qint64 id : ids) {
        AlbumTransferParams params{id, targetFamilyId};
        Result<AlbumTransferResultEntity> result = Failure::withMessage(QString());
        if (copy) {
            auto run = m_deps.copyAlbum;
            result = co_await (*run)(std::move(params));
        } else {
            auto run = m_deps.moveAlbum;
            result = co_await (*run)(std::move(params));
        }
        if (!self)
            co_return;
        if (result.ok()) {
            ++done;
            files += result.value().transferred;
        } else {
            failed = true;
            const std::optional<int> status = result.failure().statusCode;
            // Keeps the first status code seen; a failure without one leaves the place free for a
            // later failure.
            if (!firstStatus)
                firstStatus = status;
            if (status == 413)
                quotaHit = true;
        }
    }
    // Order matters. A single 413 outranks any success; next, one success hides other failures,
    // and no transferred files at all gives nothingMoved. Only when all failed does the status
    // count: 403 has its own text, no code gives the plain error, and 500 adds " (HTTP 500)".
    if (quotaHit)
        notify(texts.quota);
    else if (!failed || done > 0)
        notify(files != 0 ? texts.success(done) : texts.nothingMoved);
    else if (firstStatus == 403)
        notify(texts.forbidden);
    else if (!firstStatus)
        notify(texts.error);
    else
        notify(texts.error + QStringLiteral(" (HTTP ") + QString::number(*firstStatus) + QLatin1Char(')'));

    AlbumsListState finished = m_state;
    finished.isBulkActionInProgress = false;
    finished.isSelectionMode = false;
    finished.selectedIds.clear();
    // Raised before runLoad() below, which then records the new value. Only loads that started
    // earlier are made to ask again.
    if (done > 0)
        ++m_listEdits;
    emitState(std::move(finished));
    co_await runLoad();
}
