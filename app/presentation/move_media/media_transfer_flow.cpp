/*
 * Moves or copies media between albums: works out the source, asks the presenter for a target,
 * sends one request per source album and reports the outcome in one notice. Both flows share the
 * choosing, grouping and notice helpers, and gather counts, items and failures in locals across
 * the requests. The target must be known before grouping, because files already in it are left
 * out. An absent result means no files, no target, nothing to send, or requests that brought
 * neither a count nor items.
 */
#include "presentation/move_media/media_transfer_flow.h"

#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/media/media_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QPointer>

QList<MediaTransferFile> MediaTransferFile::of(const MediaFileList& files) {
    QList<MediaTransferFile> list;
    list.reserve(files.size());
    // Null entries are dropped, so the list can be shorter than the input.
    for (const MediaFilePtr& file : files)
        if (file)
            list.append({file->id, file->albumId});
    return list;
}

MediaTransferDeps MediaTransferDeps::fromLocator(std::shared_ptr<MediaTransferPresenter> presenter) {
    MediaTransferDeps deps;
    deps.move = sl().get<MoveMediaBetweenAlbumsUsecase>();
    deps.copy = sl().get<CopyMediaBetweenAlbumsUsecase>();
    deps.fetchAlbums = sl().get<FetchAlbumsUsecase>();
    deps.fetchFamilyAlbums = sl().get<FetchFamilyAlbumsUsecase>();
    // A function rather than a value, so the scope is read when a flow runs, not when the deps are
    // built.
    deps.scope = [] { return sl().get<WorkspaceCubit>()->scope(); };
    deps.presenter = std::move(presenter);
    return deps;
}

namespace {

struct SourceGroup {
    qint64 sourceAlbumId = 0;
    QList<qint64> ids;
};

// An album given in the options overrides the file's own; with neither, the file has no source.
std::optional<qint64> sourceOf(const MediaTransferFile& file, const MediaTransferOptions& options) {
    return options.sourceAlbumId ? options.sourceAlbumId : file.albumId;
}

// The one album every file comes from, if there is exactly one.
std::optional<qint64> singleSource(const QList<MediaTransferFile>& files, const MediaTransferOptions& options) {
    std::optional<qint64> single;
    for (const auto& file : files) {
        const auto source = sourceOf(file, options);
        // Files without a source are ignored here: sources 5, none, 5 give 5, while 5, 7 give
        // none.
        if (!source)
            continue;
        if (single && *single != *source)
            return std::nullopt;
        single = source;
    }
    return single;
}

// The files by source album, in the order each source first appears; files without a source or
// already in the target are left out.
QList<SourceGroup> groupBySource(const QList<MediaTransferFile>& files, const MediaTransferOptions& options,
                                 qint64 targetAlbumId) {
    // With target 9, file 1 from album 5, file 2 from 7, file 3 from 5 and file 4 from 9 give two
    // groups: 5 with files 1 and 3, then 7 with file 2.
    QList<SourceGroup> groups;
    for (const auto& file : files) {
        const auto source = sourceOf(file, options);
        if (!source || *source == targetAlbumId)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const SourceGroup& g) { return g.sourceAlbumId == *source; });
        if (it == groups.end())
            groups.append(SourceGroup{*source, {file.id}});
        else
            it->ids.append(file.id);
    }
    return groups;
}

// The parameters are taken by value so that the coroutine keeps its own copies while it waits.
QCoro::Task<std::optional<QString>> lookUpAlbumName(MediaTransferDeps deps, WorkspaceScope scope, qint64 albumId) {
    Result<QList<AlbumEntity>> albums = Failure{};
    if (scope.familyId) {
        auto task = (*deps.fetchFamilyAlbums)(scope.familyId);
        albums = co_await task;
    } else {
        auto task = (*deps.fetchAlbums)();
        albums = co_await task;
    }
    // A failed lookup is not reported: the sheet is then asked for without a source name, and the
    // flow goes on.
    if (!albums.ok())
        co_return std::nullopt;
    for (const auto& album : albums.value())
        if (album.id == albumId)
            co_return std::optional<QString>(album.name);
    co_return std::nullopt;
}

// Failures gathered over all requests of one run; several can be set at once, and noticeFor()
// decides which one wins.
struct Flags {
    bool quota = false;
    bool sameContext = false;
    bool error = false;
};

// A 413 means quota for both flows, but a 400 has its own meaning only when copying; for a move it
// is a plain error. A failure without a status code becomes 0 and so also ends as an error.
void markFailure(Flags& flags, const Failure& failure, bool copy) {
    const int status = failure.statusCode.value_or(0);
    if (status == 413)
        flags.quota = true;
    else if (copy && status == 400)
        flags.sameContext = true;
    else
        flags.error = true;
}

// Exactly one notice. Some media went but a request failed: the partial notice, never plain success.
QString noticeFor(bool copy, const Flags& flags, qint64 count, const QString& album) {
    const auto l10n = currentLocalizationsOrEnglish();
    const int n = int(count);
    // Quota comes first, even when other groups went through, so the count is not shown then.
    if (flags.quota)
        return l10n->moveMediaQuotaError();
    if (count >= 1) {
        // Reached with at least one file done: count 3 and one failed group give the partial
        // notice with 3.
        const bool failed = flags.error || flags.sameContext;
        if (copy)
            return failed ? l10n->copyMediaPartialSuccess(n, album) : l10n->copyMediaSuccess(n, album);
        return failed ? l10n->moveMediaPartialSuccess(n, album) : l10n->moveMediaSuccess(n, album);
    }
    if (copy) {
        // When both flags are set, the same-context notice wins over the general error.
        if (flags.sameContext)
            return l10n->copyMediaSameContextError();
        return flags.error ? l10n->copyMediaError() : l10n->copyMediaNothingCopied();
    }
    // With no flag set, the requests succeeded but moved nothing, which is not worded as an error.
    return flags.error ? l10n->moveMediaError() : l10n->moveMediaNothingMoved();
}

// What both flows share up to the chosen target: the name lookup and the sheet.
QCoro::Task<std::optional<MoveMediaTarget>> chooseTarget(QPointer<QObject> view, const QList<MediaTransferFile>& files,
                                                         const MediaTransferOptions& options,
                                                         const MediaTransferDeps& deps, bool copy) {
    // The reference parameters stay valid across the waits because run() holds the objects in its
    // own frame and awaits this coroutine.
    const auto source = singleSource(files, options);
    const WorkspaceScope scope = deps.scope ? deps.scope() : WorkspaceScope::personal();
    std::optional<QString> name = options.sourceAlbumName;
    // The lookup is skipped when the caller gave a name or the files come from several albums, as
    // there is no single album to name.
    if (!name && source) {
        auto lookup = lookUpAlbumName(deps, scope, *source);
        name = co_await lookup;
        if (!view)
            co_return std::nullopt;
    }
    MoveMediaSheetRequest request;
    request.sourceAlbumId = source;
    request.itemCount = files.size();
    request.sourceAlbumName = name;
    request.copy = copy;
    if (copy)
        request.sourceFamilyId = scope.familyId;
    auto sheet = deps.presenter->chooseTarget(view.data(), request);
    const std::optional<MoveMediaTarget> target = co_await sheet;
    // A view that went away counts like a sheet closed without a choice, so run() stops before any
    // request is sent.
    if (!view)
        co_return std::nullopt;
    co_return target;
}

} // namespace

QCoro::Task<std::optional<MediaMoveBetweenResultEntity>>
MoveMediaFlow::run(QObject* context, QList<MediaTransferFile> files, MediaTransferOptions options, MediaTransferDeps deps) {
    QPointer<QObject> view(context);
    if (files.isEmpty())
        co_return std::nullopt;
    auto choosing = chooseTarget(view, files, options, deps, false);
    const std::optional<MoveMediaTarget> target = co_await choosing;
    if (!target)
        co_return std::nullopt;
    const QList<SourceGroup> groups = groupBySource(files, options, target->albumId);
    // Every file was without a source or already in the target, so the user gets a notice without
    // a loader or a request.
    if (groups.isEmpty()) {
        deps.presenter->showNotice(currentLocalizationsOrEnglish()->moveMediaNothingMoved());
        co_return std::nullopt;
    }

    // From here on the view is not checked again: the requests continue even if it goes away, and
    // the loader and notice depend on the presenter alone.
    deps.presenter->showLoader(view.data());
    qint64 moved = 0;
    QList<MediaMoveItemResultEntity> items;
    Flags flags;
    try {
        // Groups go one after another, and a failed one does not stop the rest. If the first moves
        // 3 and the second fails with 500, moved is 3 and the error flag is set, which gives the
        // partial notice.
        for (const SourceGroup& group : groups) {
            MoveMediaBetweenAlbumsParams params{group.ids, group.sourceAlbumId, target->albumId};
            auto request = (*deps.move)(params);
            const Result<MediaMoveBetweenResultEntity> result = co_await request;
            if (result.ok()) {
                moved += result.value().moved;
                items.append(result.value().items);
            } else {
                markFailure(flags, result.failure(), false);
            }
        }
    } catch (...) {
        // Without this an exception would leave the loader up; it then passes on to the caller,
        // and no notice is shown.
        deps.presenter->hideLoader();
        throw;
    }
    deps.presenter->hideLoader();
    deps.presenter->showNotice(noticeFor(false, flags, moved, target->albumName));
    // Items returned with a count of 0 still make a result, so the caller gets the answer for each
    // file.
    if (moved == 0 && items.isEmpty())
        co_return std::nullopt;
    co_return MediaMoveBetweenResultEntity(moved, items);
}

// Takes the same steps as the move, but passes copy as true, which selects the copy sheet, the
// special meaning of a 400 and the copy notices.
QCoro::Task<std::optional<MediaCopyBetweenResultEntity>>
CopyMediaFlow::run(QObject* context, QList<MediaTransferFile> files, MediaTransferOptions options, MediaTransferDeps deps) {
    QPointer<QObject> view(context);
    if (files.isEmpty())
        co_return std::nullopt;
    auto choosing = chooseTarget(view, files, options, deps, true);
    const std::optional<MoveMediaTarget> target = co_await choosing;
    if (!target)
        co_return std::nullopt;
    const QList<SourceGroup> groups = groupBySource(files, options, target->albumId);
    if (groups.isEmpty()) {
        deps.presenter->showNotice(currentLocalizationsOrEnglish()->copyMediaNothingCopied());
        co_return std::nullopt;
    }

    deps.presenter->showLoader(view.data());
    qint64 landed = 0;
    QList<MediaCopyItemResultEntity> items;
    Flags flags;
    try {
        for (const SourceGroup& group : groups) {
            CopyMediaBetweenAlbumsParams params{group.ids, group.sourceAlbumId, target->albumId};
            auto request = (*deps.copy)(params);
            const Result<MediaCopyBetweenResultEntity> result = co_await request;
            if (result.ok()) {
                // The count for the notice comes from landed() of each answer, not from the number
                // of ids sent.
                landed += result.value().landed();
                items.append(result.value().items);
            } else {
                markFailure(flags, result.failure(), true);
            }
        }
    } catch (...) {
        deps.presenter->hideLoader();
        throw;
    }
    deps.presenter->hideLoader();
    deps.presenter->showNotice(noticeFor(true, flags, landed, target->albumName));
    if (landed == 0 && items.isEmpty())
        co_return std::nullopt;
    // Unlike the move's result, this one is built from the items alone; the landed total serves
    // only the notice and the check above.
    co_return MediaCopyBetweenResultEntity(items);
}
