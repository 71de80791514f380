/*
 * Turns typed text into a first page of hits, appends further pages, and applies selection,
 * favourites and bulk actions to the result state. State changes go through emitState, which
 * replaces the state, syncs the list model and then signals; update does the same for a success
 * state with some fields replaced. Server calls are coroutines that carry the generation they
 * began in, and after the wait they check that the object still lives and the generation still
 * matches before touching the state. A bulk action runs from beginBulkAction, which takes the ids
 * and sets the busy flag, to runBulkAction, which drops the ids, reloads the first page or clears
 * the flag.
 */
#include "presentation/search/search_bloc.h"

#include "core/di/service_locator.h"
#include "core/error/result.h"
#include "core/services/snackbar_service.h"
#include "core/services/timer_scheduler.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/media/media_usecases.h"
#include "domain/search/search_usecases.h"
#include "presentation/global_gallery/gallery_batch_edit_form.h"
#include "presentation/media_viewer/media_viewer_opener.h"
#include "presentation/search/search_selection_actions.h"

#include <QPointer>

#include <algorithm>

namespace {
// The matching entity is replaced by a changed copy and not written to, so a list still holding
// the old pointer keeps the old flag. An id that is not listed, or a flag already at the value,
// changes nothing.
MediaFileList withFavorite(const MediaFileList& files, qint64 id, bool value) {
    MediaFileList out = files;
    for (MediaFilePtr& file : out)
        if (file->id == id && file->isFavorite != value) {
            MediaFileEntity::Changes changes;
            changes.isFavorite = value;
            file = file->copyWith(changes);
        }
    return out;
}

// The ids go into a set first, so each file costs one lookup however many ids were acted on. The
// remaining files keep their order, and ids that are not listed are ignored.
MediaFileList withoutIds(const MediaFileList& files, const QList<qint64>& ids) {
    const QSet<qint64> gone(ids.cbegin(), ids.cend());
    MediaFileList out;
    out.reserve(files.size());
    for (const MediaFilePtr& file : files)
        if (!gone.contains(file->id))
            out.append(file);
    return out;
}

// The server's answer to a bulk action, as whether it did what was asked.
template <typename U, typename P, typename Done>
QCoro::Task<bool> succeeded(std::shared_ptr<U> usecase, P params, Done done) {
    // The use case is a by-value parameter, so the coroutine's frame keeps it alive while the call
    // runs.
    auto task = (*usecase)(std::move(params));
    const auto result = co_await std::move(task);
    // The value is read only from an ok result, since && stops at a failure.
    co_return result.ok() && done(result.value());
}

// Characters, not UTF-16 units: an emoji counts once.
int lengthOf(const QString& text) {
    // Two letters and one emoji outside the basic plane have a size() of 4 but count as 3 here,
    // which just meets kMinimumQueryLength.
    return int(text.toUcs4().size());
}
} // namespace

SearchBlocDeps SearchBlocDeps::fromLocator(ServiceLocator& s) {
    SearchBlocDeps d;
    d.search = s.get<SearchMetaUsecase>();
    d.archive = s.get<ArchiveMediaUsecase>();
    d.stack = s.get<StackMediaUsecase>();
    d.batchEdit = s.get<BatchEditMediaUsecase>();
    d.deleteMedia = s.get<DeleteMediaUsecase>();
    d.setFavorite = s.get<SetFavoriteUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    d.timers = s.get<ITimerScheduler>();
    // The lambda captures nothing, so it does not depend on the locator reference after this
    // function returns.
    d.openViewer = [](MediaFileList files, int index) {
        MediaViewerParams params;
        params.files = std::move(files);
        params.initialIndex = index;
        MediaViewerOpener::create(nullptr, nullptr)->open(std::move(params));
    };
    return d;
}

// The state starts as SearchInitial, the variant's first alternative, and no search runs before a
// debounced text has been stored.
SearchBloc::SearchBloc(std::optional<qint64> familyId, SearchBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId) {}

SearchBloc::~SearchBloc() {
    if (m_debounce && m_deps.timers)
        m_deps.timers->cancel(m_debounce);
}

// ---- state ----

void SearchBloc::emitState(SearchState next) {
    // The new state and the model are in place before the signal, so a slot that reads the files,
    // the count or the selection sees them agree. A state other than success empties both the list
    // and the marked ids.
    m_state = std::move(next);
    const SearchSuccess* s = success();
    m_model.sync(s ? s->files : MediaFileList{});
    m_model.setSelected(s ? s->selectedIds.members() : QSet<qint64>{});
    emit stateChanged();
}

// Outside a success state this does nothing, so callers such as exitSelection need no check of
// their own.
void SearchBloc::update(const SearchSuccess::Changes& changes) {
    if (const SearchSuccess* s = success())
        emitState(s->copyWith(changes));
}

// An empty text shows no snackbar, so a caller can pass one to stay silent.
void SearchBloc::notify(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

// Outside the matching state this getter and those below answer with an empty text, zero or false,
// so a binding can read them at any time.
QString SearchBloc::failureMessage() const {
    const auto* f = std::get_if<SearchFailure>(&m_state);
    return f ? f->message : QString();
}
QString SearchBloc::shownQuery() const {
    return success() ? success()->query : QString();
}
int SearchBloc::fileCount() const {
    return success() ? int(success()->files.size()) : 0;
}
bool SearchBloc::hasReachedMax() const {
    return success() && success()->hasReachedMax;
}
bool SearchBloc::isNextPageLoading() const {
    return success() && success()->isNextPageLoading;
}
bool SearchBloc::isSelectionMode() const {
    return success() && success()->isSelectionMode;
}
int SearchBloc::selectedCount() const {
    return success() ? int(success()->selectedIds.size()) : 0;
}
bool SearchBloc::isBulkActionInProgress() const {
    return success() && success()->isBulkActionInProgress;
}

// ---- the query and its pages ----

void SearchBloc::changeQuery(const QString& text) {
    if (!m_deps.timers)
        return;
    // Each change restarts the wait: texts typed at 0, 200 and 400 ms give one search, for the
    // last text, about 850 ms after the first.
    if (m_debounce)
        m_deps.timers->cancel(m_debounce);
    QPointer<SearchBloc> self(this);
    m_debounce = m_deps.timers->singleShot(kDebounceMs, [self, text] {
        if (!self)
            return;
        // The timer has fired, so its id is forgotten; otherwise the next change or the destructor
        // would cancel a finished timer.
        self->m_debounce = 0;
        // The query is stored only here, so a reload in the middle of typing repeats the last
        // settled text.
        self->m_query = text.trimmed();
        self->runFirstPage();
    });
}

void SearchBloc::reload() {
    runFirstPage();
}

void SearchBloc::runFirstPage() {
    // The generation moves on even when the text turns out too short. Otherwise the late answer to
    // a longer, earlier query could still replace the initial state.
    const quint64 generation = ++m_generation;
    if (lengthOf(m_query) < kMinimumQueryLength) {
        emitState(SearchInitial{});
        return;
    }
    m_page = 1;
    // Leaving the success state also discards the selection and the busy flag, so a new first page
    // starts without either.
    emitState(SearchInProgress{});
    QCoro::connect(loadFirstPage(generation, m_query), this, [] {});
}

QCoro::Task<Result<SearchResultEntity>> SearchBloc::fetch(QString query, qint64 page) {
    // The local copy of the pointer keeps the use case alive if this object is destroyed during
    // the wait.
    auto usecase = m_deps.search;
    SearchQueryEntity params{std::move(query), 0, m_familyId, page, kPageSize};
    auto task = (*usecase)(std::move(params));
    co_return co_await std::move(task);
}

QCoro::Task<void> SearchBloc::loadFirstPage(quint64 generation, QString query) {
    QPointer<SearchBloc> self(this);
    auto task = fetch(query, 1);
    const Result<SearchResultEntity> result = co_await std::move(task);
    // The pointer is tested first, because m_generation is a member and must not be read once the
    // object is gone.
    if (!self || generation != m_generation)
        co_return;
    if (!result.ok()) {
        emitState(SearchFailure{result.failure().message});
        co_return;
    }
    SearchSuccess first;
    // requestNextPage reads the query back from this state, so later pages ask for the text these
    // hits belong to.
    first.query = query;
    first.files = result.value().files;
    first.hasReachedMax = result.value().isLastPage();
    emitState(std::move(first));
}

void SearchBloc::requestNextPage() {
    const SearchSuccess* s = success();
    // The loading flag keeps repeated scroll events from asking for another page before the
    // current one is answered.
    if (!s || s->hasReachedMax || s->isNextPageLoading)
        return;
    // s points into m_state, which update replaces, so the query is copied out first.
    const QString query = s->query;
    SearchSuccess::Changes loading;
    loading.isNextPageLoading = true;
    update(loading);
    // With page 1 shown this asks for page 2; loadNextPage takes the step back if the call fails.
    m_page += 1;
    QCoro::connect(loadNextPage(m_generation, query, m_page), this, [] {});
}

QCoro::Task<void> SearchBloc::loadNextPage(quint64 generation, QString query, qint64 page) {
    QPointer<SearchBloc> self(this);
    auto task = fetch(query, page);
    const Result<SearchResultEntity> result = co_await std::move(task);
    if (!self || generation != m_generation || !success())
        co_return;
    SearchSuccess::Changes changes;
    changes.isNextPageLoading = false;
    // A failure keeps the hits shown and gives no notice. If page 3 fails, the number returns to 2
    // and the next request makes it 3 again.
    if (!result.ok()) {
        // The same page is asked for again on the next scroll.
        m_page = page - 1;
        update(changes);
        co_return;
    }
    // The list is read after the wait, so a favourite changed or files dropped in the meantime are
    // not undone by the append.
    changes.files = success()->files + result.value().files;
    changes.hasReachedMax = result.value().isLastPage();
    update(changes);
}

// ---- selection ----

void SearchBloc::enterSelection(qint64 mediaId) {
    const SearchSuccess* s = success();
    if (!s)
        return;
    SearchSuccess::Changes changes;
    OrderedIdSet ids = s->selectedIds;
    ids.insert(mediaId);
    changes.selectedIds = ids;
    changes.isSelectionMode = true;
    update(changes);
}

// Selection mode stays, also with nothing selected: only the close cross or an action ends it.
void SearchBloc::toggleItemSelected(qint64 mediaId) {
    const SearchSuccess* s = success();
    if (!s)
        return;
    OrderedIdSet ids = s->selectedIds;
    // A remove that succeeds means the id was selected and is now off; otherwise it is added.
    if (!ids.remove(mediaId))
        ids.insert(mediaId);
    SearchSuccess::Changes changes;
    changes.selectedIds = ids;
    update(changes);
}

// The busy flag is left alone: a running bulk action holds its own copy of the ids and still
// finishes.
void SearchBloc::exitSelection() {
    SearchSuccess::Changes changes;
    changes.isSelectionMode = false;
    changes.selectedIds = OrderedIdSet{};
    update(changes);
}

bool SearchBloc::isSelected(qint64 mediaId) const {
    return success() && success()->selectedIds.contains(mediaId);
}

QVariantList SearchBloc::selectionActions(const WorkspacePermissions& permissions) const {
    QVariantList out;
    if (!success())
        return out;
    for (const GallerySelectionAction& a : SearchSelectionActions::of(permissions, *success()))
        out.append(QVariantMap{{QStringLiteral("key"), a.key},
                               {QStringLiteral("enabled"), a.enabled},
                               {QStringLiteral("destructive"), a.destructive}});
    return out;
}

bool SearchBloc::showsStackVideoHint(const WorkspacePermissions& permissions) const {
    return success() && SearchSelectionActions::showsVideoHint(permissions, *success());
}

// Ids go out as doubles, the number type of JavaScript, which is exact for integers up to 2^53.
QVariantList SearchBloc::selectedFileIds() const {
    QVariantList out;
    if (success())
        for (const MediaFilePtr& file : success()->selectedFiles())
            out.append(double(file->id));
    return out;
}

void SearchBloc::openViewer(int index) {
    const SearchSuccess* s = success();
    // The index comes from the screen, so one outside the list is ignored and the viewer does not
    // open.
    if (!s || index < 0 || index >= s->files.size() || !m_deps.openViewer)
        return;
    m_deps.openViewer(s->files, index);
}

// ---- favourite ----

void SearchBloc::toggleFavorite(qint64 mediaId) {
    const SearchSuccess* s = success();
    // While one call for this file is unanswered, further taps on it are ignored, so two answers
    // for one file cannot overtake each other.
    if (!s || !m_deps.setFavorite || m_favoriteInFlight.contains(mediaId))
        return;
    const auto file = std::find_if(s->files.cbegin(), s->files.cend(),
                                   [mediaId](const MediaFilePtr& f) { return f->id == mediaId; });
    if (file == s->files.cend())
        return;
    const bool value = !(*file)->isFavorite;
    m_favoriteInFlight.insert(mediaId);
    SearchSuccess::Changes changes;
    // The new flag is shown at once, before the server has answered.
    changes.files = withFavorite(s->files, mediaId, value);
    update(changes);
    QCoro::connect(runFavorite(m_generation, mediaId, value), this, [] {});
}

QCoro::Task<void> SearchBloc::runFavorite(quint64 generation, qint64 mediaId, bool value) {
    QPointer<SearchBloc> self(this);
    auto usecase = m_deps.setFavorite;
    SetFavoriteParams params{mediaId, value};
    auto task = (*usecase)(params);
    const Result<MediaFlagEntity> result = co_await std::move(task);
    if (!self)
        co_return;
    // The id is released before the generation check. After it, a new search begun during the call
    // would leave this file blocked for the life of the bloc.
    m_favoriteInFlight.remove(mediaId);
    if (generation != m_generation || !success())
        co_return;
    SearchSuccess::Changes changes;
    // On success the server's value counts, even if it differs from the one asked for. On failure
    // the flag goes back: a file shown as favourite by the tap had false before, and !value
    // restores that.
    changes.files = withFavorite(success()->files, mediaId, result.ok() ? result.value().isFavorite : !value);
    update(changes);
    if (!result.ok())
        notify(result.failure().message);
}

// ---- bulk actions ----

std::optional<QList<qint64>> SearchBloc::beginBulkAction(qsizetype minimumSelected) {
    const SearchSuccess* s = success();
    if (!s || s->isBulkActionInProgress || s->selectedIds.size() < minimumSelected)
        return std::nullopt;
    // The ids are copied before the busy flag is set, so later changes to the selection do not
    // alter what the action works on.
    const QList<qint64> ids = s->selectedIds.inOrder();
    SearchSuccess::Changes busy;
    busy.isBulkActionInProgress = true;
    update(busy);
    return ids;
}

// The notice is shown even if the state is no longer a success.
void SearchBloc::dropIds(const QList<qint64>& ids, const QString& notice) {
    if (const SearchSuccess* s = success()) {
        SearchSuccess::Changes changes;
        changes.files = withoutIds(s->files, ids);
        changes.isSelectionMode = false;
        changes.selectedIds = OrderedIdSet{};
        changes.isBulkActionInProgress = false;
        update(changes);
    }
    notify(notice);
}

// The selection and its mode stay, so the user can try the same files again.
void SearchBloc::giveUp(const QString& notice) {
    SearchSuccess::Changes changes;
    changes.isBulkActionInProgress = false;
    update(changes);
    notify(notice);
}

QCoro::Task<void> SearchBloc::runBulkAction(quint64 generation, QCoro::Task<bool> call, QList<qint64> ids,
                                            BulkOutcome outcome, QString successText, QString errorText) {
    QPointer<SearchBloc> self(this);
    const bool done = co_await std::move(call);
    if (!self)
        co_return;
    // The busy flag is not cleared here: the state now belongs to a newer search, and a flag set
    // there would be another action's.
    if (generation != m_generation) {
        // The user still learns how the action ended; the list is another search's now.
        notify(done ? successText : errorText);
        co_return;
    }
    if (!done) {
        giveUp(errorText);
        co_return;
    }
    if (outcome == BulkOutcome::dropIds) {
        dropIds(ids, successText);
        co_return;
    }
    notify(successText);
    // The fresh first page replaces the whole state, which also ends the selection and clears the
    // busy flag.
    runFirstPage();
}

void SearchBloc::archiveSelected(const QString& successText, const QString& errorText) {
    const auto ids = beginBulkAction(1);
    if (!ids)
        return;
    ArchiveMediaParams params{*ids, true, m_familyId};
    // An ok answer is enough here, whatever the number of files it reports.
    auto call = succeeded(m_deps.archive, std::move(params), [](const MediaBatchResultEntity&) { return true; });
    QCoro::connect(runBulkAction(m_generation, std::move(call), *ids, BulkOutcome::dropIds, successText, errorText),
                   this, [] {});
}

void SearchBloc::deleteSelected(const QString& successText, const QString& errorText) {
    const auto ids = beginBulkAction(1);
    if (!ids)
        return;
    DeleteMediaParams params{*ids, m_familyId, true};
    // Nothing deleted is no success.
    auto call = succeeded(m_deps.deleteMedia, std::move(params),
                          [](const MediaBatchResultEntity& r) { return r.files != 0; });
    QCoro::connect(runBulkAction(m_generation, std::move(call), *ids, BulkOutcome::dropIds, successText, errorText),
                   this, [] {});
}

void SearchBloc::stackSelected(const QString& successText, const QString& errorText) {
    // A stack needs two ids; with one selected nothing is sent and the busy flag stays off.
    const auto ids = beginBulkAction(2);
    if (!ids)
        return;
    StackMediaParams params{*ids, m_familyId};
    auto call = succeeded(m_deps.stack, std::move(params), [](const MediaStackResultEntity& r) { return r.stackId > 0; });
    QCoro::connect(runBulkAction(m_generation, std::move(call), *ids, BulkOutcome::firstPage, successText, errorText),
                   this, [] {});
}

void SearchBloc::batchEdit(const MediaBatchOps& ops, const QString& successText, const QString& errorText) {
    // Operations that set neither the date nor the description stop here, before the busy flag is
    // set or a call is made.
    if (!(ops.setShotAt || ops.setDescription))
        return;
    const auto ids = beginBulkAction(1);
    if (!ids)
        return;
    BatchEditMediaParams params{*ids, ops};
    auto call = succeeded(m_deps.batchEdit, std::move(params), [](const MediaBatchResultEntity&) { return true; });
    QCoro::connect(runBulkAction(m_generation, std::move(call), *ids, BulkOutcome::firstPage, successText, errorText),
                   this, [] {});
}

void SearchBloc::batchEditSelection(const QVariantMap& ops, const QString& successText, const QString& errorText) {
    batchEdit(GalleryBatchEditForm::opsFrom(ops), successText, errorText);
}
