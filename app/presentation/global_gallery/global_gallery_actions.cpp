// What the gallery does to files: favourite and hidden toggles, the viewer's flag and edit updates,
// the selection, and the bulk actions on it.
#include "presentation/global_gallery/global_gallery_bloc.h"

#include "presentation/global_gallery/gallery_batch_edit_form.h"
#include "presentation/global_gallery/gallery_selection_actions.h"
#include "presentation/photo_editor/photo_edit_flow.h"

#include "core/services/snackbar_service.h"
#include "domain/cache/cache_usecases.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "domain/media/media_usecases.h"
#include "domain/media/media_viewer_file_usecases.h"

#include <QFile>
#include <QPointer>

#include <vector>

namespace {
// A missing operation fails like a refused one: the action shows its failure text.
template <typename Value, typename U, typename P>
QCoro::Task<Result<Value>> callOrFail(std::shared_ptr<U> usecase, P params) {
    // The empty message does no harm to the bulk actions, which show their own notice text. The
    // use case is taken as a shared pointer by value, so the coroutine keeps it alive while the
    // answer is awaited.
    if (!usecase)
        co_return Result<Value>(Failure::withMessage(QString()));
    auto task = (*usecase)(std::move(params));
    co_return co_await task;
}
} // namespace

// ---- notices and the in-progress guard ----

void GlobalGalleryBloc::notify(const QString& message) {
    // Empty texts are dropped here, so callers can hand on a failure message or a notice without
    // testing it.
    if (m_deps.snackbar && !message.isEmpty())
        m_deps.snackbar->showSnackbar(message);
}

void GlobalGalleryBloc::showNotice(const QString& message) {
    notify(message);
}

// Takes the guard that lets one bulk action run at a time. After a true result the action has to
// finish through endBulkAction(), or the flag stays set and later actions are refused. Callers put
// this call last in their conditions, so that a failed precondition never leaves the flag set.
bool GlobalGalleryBloc::beginBulkAction() {
    if (m_closed || !m_state.isLoaded() || m_state.loaded.isBulkActionInProgress)
        return false;
    GlobalGalleryLoaded::Changes changes;
    changes.isBulkActionInProgress = true;
    update(changes);
    return true;
}

// The outcome and the cleared guard go into one update, so no state shows the result with the
// action still running. The notice follows the update.
void GlobalGalleryBloc::endBulkAction(GlobalGalleryLoaded::Changes changes, const QString& notice) {
    changes.isBulkActionInProgress = false;
    update(changes);
    notify(notice);
}

// Adds the reset to the changes it is given and leaves their other fields alone, so an action can
// end selection mode and change the tree in the same update.
GlobalGalleryLoaded::Changes GlobalGalleryBloc::clearingSelection(GlobalGalleryLoaded::Changes changes) {
    changes.isSelectionMode = false;
    changes.selectedIds = OrderedIdSet{};
    return changes;
}

// ---- selection ----

void GlobalGalleryBloc::enterSelection(qint64 fileId) {
    if (!m_state.isLoaded())
        return;
    // Works on a copy of the current ids, so entering again with another file adds to the
    // selection and does not replace it.
    OrderedIdSet ids = m_state.loaded.selectedIds;
    ids.insert(fileId);
    GlobalGalleryLoaded::Changes changes;
    changes.isSelectionMode = true;
    changes.selectedIds = ids;
    update(changes);
}

// Selection mode stays on with an empty selection: only the close cross or an action ends it.
void GlobalGalleryBloc::toggleItemSelected(qint64 fileId) {
    if (!m_state.isLoaded())
        return;
    OrderedIdSet ids = m_state.loaded.selectedIds;
    // remove() tells whether the id was there; only an id that was not selected is inserted.
    if (!ids.remove(fileId))
        ids.insert(fileId);
    GlobalGalleryLoaded::Changes changes;
    changes.selectedIds = ids;
    update(changes);
}

void GlobalGalleryBloc::toggleDaySelected(const QList<qint64>& fileIds) {
    if (!m_state.isLoaded() || fileIds.isEmpty())
        return;
    OrderedIdSet ids = m_state.loaded.selectedIds;
    // A day counts as selected only when all its files are. With files 1, 2, 3 and only 2
    // selected, the first call adds 1 and 3, and the next finds all three and removes them. An
    // empty day returns earlier, as it would pass for fully selected.
    bool all = true;
    for (qint64 id : fileIds)
        all = all && ids.contains(id);
    for (qint64 id : fileIds) {
        if (all)
            ids.remove(id);
        else
            ids.insert(id);
    }
    GlobalGalleryLoaded::Changes changes;
    changes.selectedIds = ids;
    update(changes);
}

void GlobalGalleryBloc::toggleDay(const QVariantList& fileIds) {
    QList<qint64> ids;
    // QML hands the ids over as variants. One that does not convert to a number becomes 0.
    for (const QVariant& v : fileIds)
        ids.append(v.toLongLong());
    toggleDaySelected(ids);
}

// The server's files changed: the tree loads again, and so do the totals the header shows (the
// reload itself keeps the statistics it has).
void GlobalGalleryBloc::reloadAfterAction() {
    // Neither call is awaited, so the method returns while the loads are still under way.
    refresh();
    refreshStatistics();
}

void GlobalGalleryBloc::exitSelection() {
    if (!m_state.isLoaded())
        return;
    update(clearingSelection());
}

// QML numbers are doubles, which hold whole numbers exactly up to 2^53, so ids below that survive
// the conversion.
bool GlobalGalleryBloc::isSelected(double fileId) const {
    return m_state.loaded.selectedIds.contains(static_cast<qint64>(fileId));
}

bool GlobalGalleryBloc::canEditSelectedPhoto() const {
    const MediaFileList files = m_state.loaded.selectedFiles();
    // Both counts are needed: two selected ids with only one file found must not pass as a single
    // photo. The size test also stands before first(), which must not be called on an empty list.
    return m_state.loaded.selectedIds.size() == 1 && files.size() == 1 && !files.first()->isVideo();
}

QVariantList GlobalGalleryBloc::selectedFileMaps() const {
    QVariantList out;
    // The album is what the move and copy flows take each file from (none: the file is skipped).
    for (const MediaFilePtr& file : m_state.loaded.selectedFiles())
        out.append(QVariantMap{{QStringLiteral("id"), file->id},
                               {QStringLiteral("albumId"), file->albumId.value_or(0)},
                               {QStringLiteral("fileType"), file->fileType.text()},
                               {QStringLiteral("thumbUrl"), QString(file->thumbUrl)}});
    return out;
}

QVariantList GlobalGalleryBloc::selectionActions(const WorkspacePermissions& permissions) const {
    QVariantList out;
    if (!m_state.isLoaded())
        return out;
    // Worked out from the permissions and the state at the time of the call, so the list has to be
    // asked for again when either changes.
    for (const GallerySelectionAction& a : GallerySelectionActions::of(permissions, m_state.loaded))
        out.append(QVariantMap{{QStringLiteral("key"), a.key},
                               {QStringLiteral("enabled"), a.enabled},
                               {QStringLiteral("destructive"), a.destructive}});
    return out;
}

bool GlobalGalleryBloc::showsStackVideoHint() const {
    return m_state.isLoaded() && GallerySelectionActions::showsVideoHint(m_state.loaded);
}

QVariant GlobalGalleryBloc::singleSelectedFile() const {
    const QVariantList files = selectedFileMaps();
    // An invalid variant stands for anything but exactly one selected id with its file found.
    return files.size() == 1 && m_state.loaded.selectedIds.size() == 1 ? files.first() : QVariant();
}

// ---- favourite and hidden ----

void GlobalGalleryBloc::toggleFavorite(qint64 fileId) {
    // A second tap is ignored while the first request for this file is under way. Otherwise two
    // answers could arrive in either order, and a rollback could undo the newer value.
    if (!m_state.isLoaded() || !m_deps.setFavorite || m_favoriteInFlight.contains(fileId))
        return;
    const MediaFilePtr file = GalleryTimelineOps::findFileById(m_state.loaded.items, fileId);
    if (!file)
        return;
    // Marked before the call, because runFlag() runs at once up to its first wait and takes the
    // mark away itself when the answer is in.
    m_favoriteInFlight.insert(fileId);
    runFlag(fileId, true, !file->isFavorite);
}

void GlobalGalleryBloc::toggleHidden(qint64 fileId) {
    // Hidden has its own in-flight set, so a favourite request for the same file does not block
    // it.
    if (!m_state.isLoaded() || !m_deps.setHidden || m_hiddenInFlight.contains(fileId))
        return;
    const MediaFilePtr file = GalleryTimelineOps::findFileById(m_state.loaded.items, fileId);
    if (!file)
        return;
    m_hiddenInFlight.insert(fileId);
    runFlag(fileId, false, !file->isHidden);
}

// The tile shows the new value at once, then the server's; a failure brings the old one back. Only
// this one flag of this one file changes, so a toggle that ends during a bulk action keeps both.
QCoro::Task<void> GlobalGalleryBloc::runFlag(qint64 fileId, bool favorite, bool value) {
    QPointer<GlobalGalleryBloc> self(this);
    const auto setFlag = [this, fileId, favorite](bool flag) {
        // The file is looked up at each call, since the tree may have changed during the request.
        // The entity carries both flags, so the other one is copied from the file as it is now: if
        // hidden became true meanwhile, setting favourite gives {true, true} and not the old
        // hidden value.
        const MediaFilePtr current = GalleryTimelineOps::findFileById(m_state.loaded.items, fileId);
        if (!current)
            return;
        MediaFlagEntity flags{current->isFavorite, current->isHidden};
        (favorite ? flags.isFavorite : flags.isHidden) = flag;
        GlobalGalleryLoaded::Changes changes;
        changes.items = GalleryTimelineOps::applyFlags(m_state.loaded.items, {{fileId, flags}});
        update(changes);
    };
    setFlag(value);

    // A starting value only; one of the two branches below replaces it.
    Result<MediaFlagEntity> result = Result<MediaFlagEntity>(Failure::withMessage(QString()));
    if (favorite) {
        auto uc = m_deps.setFavorite;
        const SetFavoriteParams params{fileId, value};
        auto task = (*uc)(params);
        result = co_await task;
    } else {
        auto uc = m_deps.setHidden;
        const SetHiddenParams params{fileId, value};
        auto task = (*uc)(params);
        result = co_await task;
    }
    // The lambda and the members go through this object, so nothing of them may be touched before
    // this test.
    if (!self)
        co_return;
    (favorite ? m_favoriteInFlight : m_hiddenInFlight).remove(fileId);
    // Tested after the in-flight mark is removed, so a gallery that is loading at this moment does
    // not keep the file locked against later toggles.
    if (m_closed || !m_state.isLoaded())
        co_return;
    if (result.ok()) {
        setFlag(favorite ? result.value().isFavorite : result.value().isHidden);
    } else {
        // The value sent was the opposite of the old one, so negating it restores the old one:
        // false toggled to true goes back to false.
        setFlag(!value);
        notify(result.failure().message);
    }
}

// Takes flags that are already decided and sends no request; only the loaded tree changes.
void GlobalGalleryBloc::flagsUpdated(const QHash<qint64, MediaFlagEntity>& flags) {
    if (!m_state.isLoaded() || flags.isEmpty())
        return;
    GlobalGalleryLoaded::Changes changes;
    changes.items = GalleryTimelineOps::applyFlags(m_state.loaded.items, flags);
    update(changes);
}

// Like flagsUpdated(), a change to the loaded tree alone, with the edited files keyed by their id.
void GlobalGalleryBloc::editVersionsUpdated(const QHash<qint64, MediaFilePtr>& editedFiles) {
    if (!m_state.isLoaded() || editedFiles.isEmpty())
        return;
    GlobalGalleryLoaded::Changes changes;
    changes.items = GalleryTimelineOps::applyEdits(m_state.loaded.items, editedFiles);
    update(changes);
}

// ---- bulk actions ----

void GlobalGalleryBloc::archiveSelected(const Notices& notices) {
    // The selection is tested before the guard is taken. In the other order an empty selection
    // would leave the gallery marked as busy.
    if (m_state.loaded.selectedIds.isEmpty() || !beginBulkAction())
        return;
    // The archived view restores with the same action.
    runArchive(m_state.loaded.selectedIds.inOrder(), !m_state.loaded.activeFilter.archivedOnly, notices);
}

// The ids and notices are taken by value because the coroutine goes on after its caller has
// returned; references to the caller's objects could dangle after the first wait. The other run
// methods here do the same.
QCoro::Task<void> GlobalGalleryBloc::runArchive(QList<qint64> ids, bool archived, Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    const ArchiveMediaParams params{ids, archived, m_familyId};
    auto task = callOrFail<MediaBatchResultEntity>(m_deps.archive, params);
    const Result<MediaBatchResultEntity> result = co_await task;
    // The pointer comes first, since the other two tests read members of an object that may be
    // gone.
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    if (!result.ok()) {
        // On failure the selection is kept, so the user can try again with the same files.
        endBulkAction({}, notices.error);
        co_return;
    }
    endBulkAction(clearingSelection(), notices.success);
    reloadAfterAction();
}

void GlobalGalleryBloc::hideSelected(const Notices& notices) {
    if (m_state.loaded.selectedIds.isEmpty() || !beginBulkAction())
        return;
    runHide(m_state.loaded.selectedIds.inOrder(), notices);
}

// All requests go out at once. A partly refused hide is not a success: the refused files stay
// selected, the failure text is shown, and the gallery reloads to show what did change.
QCoro::Task<void> GlobalGalleryBloc::runHide(QList<qint64> ids, Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    auto uc = m_deps.setHidden;
    std::vector<QCoro::Task<Result<MediaFlagEntity>>> tasks;
    // A QCoro task starts running when it is created, so this loop sends the requests and the next
    // one only collects the answers.
    tasks.reserve(ids.size());
    for (qint64 id : ids) {
        const SetHiddenParams params{id, true};
        tasks.push_back(callOrFail<MediaFlagEntity>(uc, params));
    }
    QSet<qint64> refused;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Awaiting in the order of the ids ties each answer to its file. The loop uses only the
        // coroutine's own variables, so it can run to its end even if the gallery is destroyed
        // meanwhile.
        const Result<MediaFlagEntity> result = co_await tasks[size_t(i)];
        if (!result.ok())
            refused.insert(ids.at(i));
    }
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    // When all are refused nothing has changed on the server, so there is no reload.
    if (refused.size() == ids.size()) {
        endBulkAction({}, notices.error);
        co_return;
    }
    if (refused.isEmpty()) {
        endBulkAction(clearingSelection(), notices.success);
    } else {
        GlobalGalleryLoaded::Changes changes;
        // Taken from the selection as it is now. With 4, 5 and 6 sent and 5 refused, only 5 stays
        // selected, and selection mode stays on because it is not among the changes.
        changes.selectedIds = m_state.loaded.selectedIds.intersected(refused);
        endBulkAction(changes, notices.error);
    }
    reloadAfterAction();
}

void GlobalGalleryBloc::deleteSelected(const Notices& notices) {
    if (m_state.loaded.selectedIds.isEmpty() || !beginBulkAction())
        return;
    // Inside a stack only the chosen members go; elsewhere a stack tile takes its members along.
    runDelete(m_state.loaded.selectedIds.inOrder(), !m_state.loaded.activeFilter.stackId.has_value(),
              notices);
}

QCoro::Task<void> GlobalGalleryBloc::runDelete(QList<qint64> ids, bool expandStacks, Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    const DeleteMediaParams params{ids, m_familyId, expandStacks};
    auto task = callOrFail<MediaBatchResultEntity>(m_deps.deleteMedia, params);
    const Result<MediaBatchResultEntity> result = co_await task;
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    // An accepted request that deleted no file is treated as a failure and keeps the selection.
    if (!result.ok() || result.value().files == 0) {
        endBulkAction({}, notices.error);
        co_return;
    }
    // Fewer files deleted than sent: which ones stayed is not known, so the gallery reloads rather
    // than hiding files the server kept.
    if (result.value().files < ids.size()) {
        endBulkAction(clearingSelection(), notices.success);
        reloadAfterAction();
        co_return;
    }
    const QSet<qint64> removed(ids.cbegin(), ids.cend());
    // The skeleton and the tree are both worked out from the state before the removal and applied
    // in one update, so they cannot disagree in between. The skeleton step needs the old tree,
    // which still holds the files being removed.
    GlobalGalleryLoaded::Changes changes = clearingSelection();
    if (m_state.loaded.skeleton)
        changes.skeleton = GalleryTimelineOps::removeFilesFromSkeleton(*m_state.loaded.skeleton,
                                                                       m_state.loaded.items, removed);
    changes.items = GalleryTimelineOps::removeFilesByIds(m_state.loaded.items, removed);
    endBulkAction(changes, notices.success);
    // The tree is already right, so only the totals are fetched again and the list is not
    // reloaded.
    auto refreshTask = refreshStatistics();
    co_await refreshTask;
}

QCoro::Task<void> GlobalGalleryBloc::refreshStatistics() {
    QPointer<GlobalGalleryBloc> self(this);
    auto statistics = m_deps.statistics;
    if (!statistics)
        co_return;
    // The family and the hidden setting are read once, before the first wait, so both requests ask
    // about the same set of files even if the filter changes in between.
    const std::optional<qint64> family = m_familyId;
    const bool includeHidden = m_state.isLoaded() && m_state.loaded.activeFilter.includeHidden;
    const GalleryStatisticsParams allParams{false, includeHidden, family};
    const GalleryStatisticsParams mineParams{true, includeHidden, family};
    auto allTask = (*statistics)(allParams);
    const Result<GalleryStatisticsEntity> all = co_await allTask;
    if (!self || m_closed)
        co_return;
    auto mineTask = (*statistics)(mineParams);
    const Result<GalleryStatisticsEntity> mine = co_await mineTask;
    // The two answers count differently: without the overall totals nothing is updated, while a
    // failure of the user's own totals only leaves the old ones in place.
    if (!self || m_closed || !m_state.isLoaded() || !all.ok())
        co_return;
    GlobalGalleryLoaded::Changes changes;
    changes.statistics = all.value();
    if (mine.ok())
        changes.myStatistics = mine.value();
    update(changes);
}

void GlobalGalleryBloc::stackSelected(const Notices& notices) {
    // A stack takes at least two files, so a single selected file is turned away before the guard
    // is taken.
    if (m_state.loaded.selectedIds.size() < 2 || !beginBulkAction())
        return;
    const StackMediaParams params{m_state.loaded.selectedIds.inOrder(), m_familyId};
    // callOrFail() starts the request here, and runStackChange() gets the running task. This is
    // how stacking and choosing the primary file share one ending.
    runStackChange(callOrFail<MediaStackResultEntity>(m_deps.stack, params), notices);
}

void GlobalGalleryBloc::setPrimarySelected(const Notices& notices) {
    // Exactly one file can be the primary one. The test also makes first() below valid.
    if (m_state.loaded.selectedIds.size() != 1 || !beginBulkAction())
        return;
    const SetPrimaryMediaParams params{m_state.loaded.selectedIds.inOrder().first(), m_familyId};
    runStackChange(callOrFail<MediaStackResultEntity>(m_deps.setPrimary, params), notices);
}

QCoro::Task<void> GlobalGalleryBloc::runStackChange(QCoro::Task<Result<MediaStackResultEntity>> change,
                                                    Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    const Result<MediaStackResultEntity> result = co_await change;
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    // A stack id of 0 or less is handled as a failure even when the call itself went through.
    if (!result.ok() || result.value().stackId <= 0) {
        endBulkAction({}, notices.error);
        co_return;
    }
    endBulkAction(clearingSelection(), notices.success);
    reloadAfterAction();
}

void GlobalGalleryBloc::unstackGroup(qint64 stackId, const Notices& notices) {
    // Works on the stack id it is given and not on the selection, so an empty selection is no
    // obstacle.
    if (!beginBulkAction())
        return;
    runUnstack(stackId, notices);
}

QCoro::Task<void> GlobalGalleryBloc::runUnstack(qint64 stackId, Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    const UnstackMediaParams params{stackId, m_familyId};
    auto task = callOrFail<qint64>(m_deps.unstack, params);
    const Result<qint64> result = co_await task;
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    // The returned number must be above 0; an accepted call that returns 0 shows the error text.
    if (!result.ok() || result.value() <= 0) {
        endBulkAction({}, notices.error);
        co_return;
    }
    GlobalGalleryLoaded::Changes changes;
    // The end of the stack is reported through the state, and the tree is neither changed nor
    // reloaded here.
    changes.stackDissolved = true;
    endBulkAction(changes, notices.success);
}

void GlobalGalleryBloc::batchEdit(const MediaBatchOps& ops, const Notices& notices) {
    // At least one of the two changes must be asked for; otherwise no request is sent and the
    // guard is not taken.
    if (m_state.loaded.selectedIds.isEmpty() || !(ops.setShotAt || ops.setDescription) || !beginBulkAction())
        return;
    runBatchEdit(m_state.loaded.selectedIds.inOrder(), ops, notices);
}

void GlobalGalleryBloc::batchEditSelection(const QVariantMap& ops, const QString& success,
                                           const QString& error) {
    // The form's map becomes typed operations first, so calls from QML pass the same tests as
    // calls to batchEdit().
    batchEdit(GalleryBatchEditForm::opsFrom(ops), {success, error});
}

QCoro::Task<void> GlobalGalleryBloc::runBatchEdit(QList<qint64> ids, MediaBatchOps ops, Notices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    const BatchEditMediaParams params{ids, ops};
    auto task = callOrFail<MediaBatchResultEntity>(m_deps.batchEdit, params);
    const Result<MediaBatchResultEntity> result = co_await task;
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    if (!result.ok()) {
        endBulkAction({}, notices.error);
        co_return;
    }
    endBulkAction(clearingSelection(), notices.success);
    reloadAfterAction();
}

// ---- photo edit ----

void GlobalGalleryBloc::editPhoto(qint64 fileId, const QString& editedFile, const EditNotices& notices) {
    // From here on this class owns the edited file: it is deleted either at once, when another
    // action is running, or by runEditPhoto() after the upload.
    if (!beginBulkAction()) {
        // Not uploaded now, so not kept either: the file is the gallery's to delete.
        QFile::remove(editedFile);
        return;
    }
    runEditPhoto(fileId, editedFile, notices);
}

void GlobalGalleryBloc::editPhotoFile(double fileId, const QString& editedFile, const QVariantMap& notices) {
    // A key missing from the map gives an empty text, and notify() shows nothing for that.
    EditNotices texts;
    texts.success = notices.value(QStringLiteral("success")).toString();
    texts.forbidden = notices.value(QStringLiteral("forbidden")).toString();
    texts.notFound = notices.value(QStringLiteral("notFound")).toString();
    texts.badRequest = notices.value(QStringLiteral("badRequest")).toString();
    texts.error = notices.value(QStringLiteral("error")).toString();
    editPhoto(static_cast<qint64>(fileId), editedFile, texts);
}

void GlobalGalleryBloc::editSelectedPhoto(QObject* context, const QVariantMap& notices) {
    if (!canEditSelectedPhoto())
        return;
    const MediaFilePtr file = m_state.loaded.selectedFiles().first();
    // The id is fixed before the editor opens, so the saved photo goes to this file even if the
    // selection changes meanwhile.
    const qint64 fileId = file->id;
    QPointer<GlobalGalleryBloc> self(this);
    // The editor can outlive the gallery, so the callback holds a guarded pointer. If the gallery
    // is gone when the photo is saved, nobody is left to upload the file and it is deleted here.
    PhotoEditFlow::start(context, *file, [self, fileId, notices](const QString& saved) {
        if (self)
            self->editPhotoFile(double(fileId), saved, notices);
        else
            QFile::remove(saved);
    });
}

QCoro::Task<void> GlobalGalleryBloc::runEditPhoto(qint64 fileId, QString editedFile, EditNotices notices) {
    QPointer<GlobalGalleryBloc> self(this);
    // Without an upload operation this failure stands, and the code below still deletes the file
    // and reports the error.
    Result<PhotoEditResultEntity> result = Result<PhotoEditResultEntity>(Failure::withMessage(QString()));
    if (auto upload = m_deps.uploadPhotoEdit) {
        const UploadPhotoEditParams params{fileId, editedFile};
        auto task = (*upload)(params);
        result = co_await task;
    }
    // Whatever the outcome: the edited file was only the upload's.
    QFile::remove(editedFile);
    if (!self || m_closed || !m_state.isLoaded())
        co_return;
    if (!result.ok()) {
        // The status is optional, and an empty one equals none of the three codes, so a failure
        // without a status falls through to the general error text. A 404 gives the notFound text.
        const std::optional<int> status = result.failure().statusCode;
        const QString text = status == 400   ? notices.badRequest
                             : status == 403 ? notices.forbidden
                             : status == 404 ? notices.notFound
                                             : notices.error;
        endBulkAction({}, text);
        co_return;
    }
    const MediaFilePtr file = GalleryTimelineOps::findFileById(m_state.loaded.items, fileId);
    // The upload worked, so success is shown even though the file has left the loaded tree and
    // there is nothing to stamp.
    if (!file) {
        endBulkAction({}, notices.success);
        co_return;
    }
    // The edit's id marks the new version; without one the current time in milliseconds does, so
    // that the address differs from the one shown before.
    const qint64 version = result.value().editId.value_or(m_deps.clock->nowMs());
    if (auto evict = m_deps.evictFileCache) {
        // These are the addresses as the tree holds them before the stamp, the ones under which
        // the old picture may be cached.
        QStringList urls{file->fileUrl, file->thumbUrl};
        if (file->photoUrl && !file->photoUrl->isEmpty())
            urls.append(*file->photoUrl);
        for (const QString& url : urls) {
            const EvictFileCacheParams params{url};
            auto task = (*evict)(params);
            // A failed eviction does not stop the edit, because the stamped addresses below change
            // anyway.
            const Result<void> ignored = co_await task;
            Q_UNUSED(ignored);
            // Each eviction is a wait of its own, so the object and its state are tested again
            // every time round.
            if (!self || m_closed || !m_state.isLoaded())
                co_return;
        }
    }
    // The tree may have changed during the evictions: stamp the file as it is now.
    const MediaFilePtr current = GalleryTimelineOps::findFileById(m_state.loaded.items, fileId);
    if (!current) {
        endBulkAction({}, notices.success);
        co_return;
    }
    // All the file's addresses get the same version. The photo address is stamped only where the
    // file has one, so none is made up for a file without it.
    MediaFileEntity::Changes stamp;
    stamp.fileUrl = GalleryTimelineOps::withCacheBust(current->fileUrl, version);
    stamp.thumbUrl = GalleryTimelineOps::withCacheBust(current->thumbUrl, version);
    if (current->photoUrl)
        stamp.photoUrl = GalleryTimelineOps::withCacheBust(*current->photoUrl, version);
    GlobalGalleryLoaded::Changes changes;
    // The copy keeps the other fields of the current file, and the new tree, the cleared guard and
    // the success text go out together through endBulkAction().
    changes.items = GalleryTimelineOps::applyEdits(m_state.loaded.items, {{fileId, current->copyWith(stamp)}});
    endBulkAction(changes, notices.success);
}
