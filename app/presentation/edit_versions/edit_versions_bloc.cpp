/*
 * Loads a photo's edit versions and runs activations and deletions on them, several at a time if
 * they concern different versions. A change marks its version busy, sends the request, and on
 * success fetches the list again before the mark goes. Fetches are numbered, so a late answer
 * can't overwrite a newer one, and listApplied wakes the changes that wait for a newer list. After
 * each wait the code copies the current state again, because other requests may have changed it
 * meanwhile.
 */
#include "presentation/edit_versions/edit_versions_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

#include <QCoroSignal>
#include <QPointer>

#include <algorithm>

EditVersionsBlocDeps EditVersionsBlocDeps::fromLocator() {
    auto& s = sl();
    EditVersionsBlocDeps deps;
    auto get = s.get<GetEditVersionsUsecase>();
    // Each lambda owns its use case through the captured shared pointer, so the bloc needs only
    // plain functions.
    deps.getVersions = [get](qint64 mediaId) { return (*get)(mediaId); };
    auto activate = s.get<ActivateEditVersionUsecase>();
    deps.activate = [activate](ActivateEditVersionParams p) { return (*activate)(p); };
    auto remove = s.get<DeleteEditVersionUsecase>();
    deps.remove = [remove](DeleteEditVersionParams p) { return (*remove)(p); };
    deps.snackbar = s.get<ISnackbarService>();
    return deps;
}

EditVersionsBloc::EditVersionsBloc(QObject* parent)
    : EditVersionsBloc(0, false, EditVersionsBlocDeps::fromLocator(), parent) {}

EditVersionsBloc::EditVersionsBloc(qint64 mediaId, bool canEdit, EditVersionsBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_mediaId(mediaId)
    , m_deps(std::move(deps)) {
    m_state.canEdit = canEdit;
}

void EditVersionsBloc::setMediaId(qint64 id) {
    // Once a request has started the photo is fixed; otherwise answers for two photos could mix in
    // one state.
    if (m_started || id == m_mediaId)
        return;
    m_mediaId = id;
    emit configured();
}

void EditVersionsBloc::setCanEdit(bool canEdit) {
    if (m_started || canEdit == m_state.canEdit)
        return;
    m_state.canEdit = canEdit;
    // Both signals are needed: the canEdit property listens to configured, while the value is also
    // part of the state.
    emit configured();
    emit stateChanged();
}

void EditVersionsBloc::emitState(EditVersionsState next) {
    // Permission is carried over from the current state, so only setCanEdit() and the constructor
    // decide it.
    next.canEdit = m_state.canEdit;
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> EditVersionsBloc::handleLoad() {
    // Set before the fetch, so the photo and the permission can't change while it runs.
    m_started = true;
    auto fetching = fetch(true);
    co_await fetching;
}

QCoro::Task<quint64> EditVersionsBloc::fetch(bool showLoading) {
    const quint64 number = ++m_fetchNumber;
    // The fetch after a change skips this, so the present list stays up instead of giving way to
    // loading.
    if (showLoading) {
        EditVersionsState next = m_state;
        next.status = EditVersionsStatus::loading;
        emitState(std::move(next));
    }
    QPointer<EditVersionsBloc> self(this);
    auto get = m_deps.getVersions;
    auto task = get(m_mediaId);
    const Result<EditVersionsEntity> result = co_await task;
    // If fetch 2 starts while fetch 1 waits, the answer to 1 finds 2 here and is dropped. The
    // number is still returned, so that the caller can tell whether its fetch or a later one was
    // applied.
    if (!self || number != m_fetchNumber)
        co_return number;
    EditVersionsState next = m_state;
    if (result.ok()) {
        next.status = EditVersionsStatus::loaded;
        next.versions = result.value();
    } else {
        // Versions loaded earlier stay in the state beside the error.
        next.status = EditVersionsStatus::error;
    }
    // Recorded before the signals, since a change woken by listApplied compares this number. A
    // failed fetch counts too, so waiting changes don't hang on it.
    m_appliedFetch = number;
    emitState(std::move(next));
    // Separate from stateChanged, which stays silent when the fetched list equals the old one.
    emit listApplied();
    co_return number;
}

QCoro::Task<void> EditVersionsBloc::handleActivate(qint64 versionNo, QString failureText) {
    auto activate = m_deps.activate;
    const ActivateEditVersionParams params{m_mediaId, versionNo};
    // Only packed here; runChange() calls it once its checks have passed, so a refused change
    // sends no request.
    Change change = [activate, params] { return activate(params); };
    auto running = runChange(versionNo, std::move(change), std::move(failureText));
    co_await running;
}

QCoro::Task<void> EditVersionsBloc::handleDelete(qint64 editId, qint64 versionNo, QString failureText) {
    auto remove = m_deps.remove;
    const DeleteEditVersionParams params{m_mediaId, editId};
    Change change = [remove, params] { return remove(params); };
    // The request names the edit by editId, but the busy mark goes by versionNo, as it does for
    // activation.
    auto running = runChange(versionNo, std::move(change), std::move(failureText));
    co_await running;
}

QCoro::Task<void> EditVersionsBloc::runChange(qint64 versionNo, Change change, QString failureText) {
    m_started = true;
    // The mark is set before the request goes out, so a second tap on the same version ends here.
    if (!m_state.canEdit || m_state.mutatingVersionNos.contains(versionNo))
        co_return;
    {
        EditVersionsState next = m_state;
        next.mutatingVersionNos.insert(versionNo);
        emitState(std::move(next));
    }
    QPointer<EditVersionsBloc> self(this);
    auto task = change();
    const Result<qint64> result = co_await task;
    if (!self)
        co_return;
    if (result.ok()) {
        // The server serves another version now, whatever the list fetch below answers.
        EditVersionsState changed = m_state;
        // Set before the fetch, so it holds even if that fetch fails; later loads don't reset it.
        changed.activeChanged = true;
        emitState(std::move(changed));
        auto fetching = fetch(false);
        // Suppose this is fetch 4 and another change starts fetch 5 before it returns. Fetch 4 is
        // dropped, so the loop waits until 5 is applied, and then both changes can clear their
        // marks.
        const quint64 number = co_await fetching;
        // A newer fetch replaced this one: the busy mark stays until that list is back.
        while (self && m_appliedFetch < number)
            co_await qCoro(this, &EditVersionsBloc::listApplied);
        if (!self)
            co_return;
    }
    EditVersionsState next = m_state;
    // Removes this version's mark alone; other changes may still be running.
    next.mutatingVersionNos.remove(versionNo);
    emitState(std::move(next));
    // Tests the change itself: if it succeeded and only the new list failed to load, no message is
    // shown here.
    if (!result.ok() && m_deps.snackbar)
        m_deps.snackbar->showSnackbar(failureText);
}

QString EditVersionsBloc::statusName() const {
    switch (m_state.status) {
    case EditVersionsStatus::loading:
        return QStringLiteral("loading");
    case EditVersionsStatus::loaded:
        return QStringLiteral("loaded");
    case EditVersionsStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

QVariantMap EditVersionsBloc::versionMap(const EditVersionEntity& v) {
    return {{QStringLiteral("versionNo"), v.versionNo},
            {QStringLiteral("editId"), v.editId.value_or(-1)},
            {QStringLiteral("width"), v.width},
            {QStringLiteral("height"), v.height},
            {QStringLiteral("fileSize"), double(v.fileSize)},
            {QStringLiteral("createdAt"), v.createdAt},
            {QStringLiteral("isActive"), v.isActive},
            {QStringLiteral("thumbUrl"), v.thumbUrl},
            {QStringLiteral("resolution"), v.resolution()}};
}

QVariantList EditVersionsBloc::edits() const {
    QList<EditVersionEntity> edits;
    if (m_state.versions)
        for (const EditVersionEntity& v : m_state.versions->versions)
            if (v.versionNo != 0)
                edits.append(v);
    std::stable_sort(edits.begin(), edits.end(), [](const EditVersionEntity& a, const EditVersionEntity& b) {
        return a.versionNo > b.versionNo;
    });
    QVariantList out;
    for (const EditVersionEntity& v : edits)
        out.append(versionMap(v));
    return out;
}

QVariant EditVersionsBloc::original() const {
    if (m_state.versions)
        for (const EditVersionEntity& v : m_state.versions->versions)
            if (v.versionNo == 0)
                return versionMap(v);
    return {};
}

QVariantList EditVersionsBloc::busyVersions() const {
    // A QSet has no fixed order, so sorting makes the list steady for QML.
    QList<qint64> busy(m_state.mutatingVersionNos.cbegin(), m_state.mutatingVersionNos.cend());
    std::sort(busy.begin(), busy.end());
    QVariantList out;
    for (const qint64 v : busy)
        out.append(v);
    return out;
}
