/*
 * Keeps the state of a people screen and changes it by copy: a handler copies m_state, edits the
 * copy and hands it to emitState, which compares, stores, refreshes the visible list model and
 * signals. Loading is a coroutine that asks for the visible people first and the hidden ones
 * second. Other handlers may run while it waits, so it takes a fresh copy of the state after each
 * answer.
 */
#include "presentation/people/people_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

PeopleBlocDeps PeopleBlocDeps::from(ServiceLocator& locator) {
    return PeopleBlocDeps{locator.get<GetPeopleUsecase>()};
}

PeopleBloc::PeopleBloc(std::optional<qint64> familyId, PeopleBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId)
    , m_visible(this) {}

void PeopleBloc::setFamilyIdValue(const QVariant& value) {
    // A holder keeps the space it was made for.
    const std::optional<qint64> id = familyIdFromValue(value);
    if (m_started || id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString PeopleBloc::statusName() const {
    switch (m_state.status) {
    case PeopleStatus::initial:
        return QStringLiteral("initial");
    case PeopleStatus::loading:
        return QStringLiteral("loading");
    case PeopleStatus::loaded:
        return QStringLiteral("loaded");
    case PeopleStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QString PeopleBloc::sortModeName() const {
    return m_state.sortMode == PeopleSortMode::byName ? QStringLiteral("byName") : QStringLiteral("byCount");
}

QVariantList PeopleBloc::selectedIdList() const {
    QVariantList ids;
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
    for (const qint64 id : m_state.selectedIds)
        ids.append(double(id));
    return ids;
}

QVariantList PeopleBloc::selectedPeople() const {
    QVariantList people;
    for (const PersonEntity& p : m_state.selectedPeople())
        people.append(QVariant::fromValue(p));
    return people;
}

void PeopleBloc::emitState(PeopleState next) {
    if (next == m_state)
        return;
    // Both flags compare against the old state, so they must be worked out before the move below.
    const bool selection =
        next.selectionMode != m_state.selectionMode || next.selectedIds != m_state.selectedIds;
    // The model is refilled only when something that shapes its rows changed; selecting a person
    // leaves the rows alone.
    const bool list = next.people != m_state.people || next.searchQuery != m_state.searchQuery ||
                      next.sortMode != m_state.sortMode;
    m_state = std::move(next);
    // Done before the signals, so that their handlers already find rows that match the new state.
    if (list)
        m_visible.setPeople(m_state.visiblePeople());
    emit stateChanged();
    if (selection)
        emit selectionChanged();
}

QCoro::Task<void> PeopleBloc::handleLoad() {
    m_started = true;
    QPointer<PeopleBloc> self(this);
    const quint64 load = ++m_loadSeq;
    const std::optional<qint64> familyId = m_familyId;
    // A local copy of the pointer keeps the usecase alive in the coroutine even if this object is
    // destroyed during a wait.
    auto getPeople = m_deps.getPeople;
    PeopleState loading = m_state;
    loading.status = PeopleStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));

    GetPeopleParams visibleParams{false, familyId};
    auto visibleTask = (*getPeople)(std::move(visibleParams));
    // After each wait self is tested first, because m_loadSeq belongs to an object that may be
    // gone by then.
    const Result<QList<PersonEntity>> visible = co_await std::move(visibleTask);
    // A later load has started meanwhile: its answers count, not this one's.
    if (!self || load != m_loadSeq)
        co_return;
    // Copied again rather than reusing the state from before the wait, which would undo a search
    // or sort changed in between.
    PeopleState next = m_state;
    // On failure the people and selection held so far stay in the state; only the status and
    // message change.
    if (!visible.ok()) {
        next.status = PeopleStatus::failure;
        next.errorMessage = visible.failure().message;
        emitState(std::move(next));
        co_return;
    }
    next.status = PeopleStatus::loaded;
    next.people = visible.value();
    // The selection ends with every successful load, since its ids may no longer be in the new
    // list.
    next.selectionMode = false;
    next.selectedIds.clear();
    emitState(std::move(next));

    // The people are already shown at this point. If this second request fails, the status stays
    // loaded and the earlier hidden count remains.
    GetPeopleParams hiddenParams{true, familyId};
    auto hiddenTask = (*getPeople)(std::move(hiddenParams));
    const Result<QList<PersonEntity>> hidden = co_await std::move(hiddenTask);
    if (!self || load != m_loadSeq || !hidden.ok())
        co_return;
    PeopleState counted = m_state;
    counted.hiddenCount = hidden.value().size();
    emitState(std::move(counted));
}

void PeopleBloc::changeSearch(const QString& query) {
    PeopleState next = m_state;
    next.searchQuery = query;
    emitState(std::move(next));
}

void PeopleBloc::changeSort(const QString& mode) {
    // Any text other than "byName" sorts by count.
    changeSort(mode == u"byName" ? PeopleSortMode::byName : PeopleSortMode::byCount);
}

void PeopleBloc::changeSort(PeopleSortMode mode) {
    PeopleState next = m_state;
    next.sortMode = mode;
    emitState(std::move(next));
}

void PeopleBloc::toggleSelectionMode(bool enabled, const QVariant& preselectId) {
    // A person id, read as family ids are: a positive whole number, else none.
    selectionModeToggled(enabled, familyIdFromValue(preselectId));
}

void PeopleBloc::selectionModeToggled(bool enabled, std::optional<qint64> preselectId) {
    PeopleState next = m_state;
    next.selectionMode = enabled;
    // Cleared on entering as well as leaving, so a selection starts with the preselected person or
    // with nobody.
    next.selectedIds.clear();
    if (enabled && preselectId)
        next.selectedIds.insert(*preselectId);
    emitState(std::move(next));
}

void PeopleBloc::togglePerson(qint64 personId) {
    PeopleState next = m_state;
    // remove reports whether the id was there, so one call both tests and deselects; only an
    // absent id is inserted.
    if (!next.selectedIds.remove(personId))
        next.selectedIds.insert(personId);
    emitState(std::move(next));
}
