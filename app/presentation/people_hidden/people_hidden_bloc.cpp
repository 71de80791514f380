/*
 * Loads the hidden people of a space and brings single ones back. Both handlers publish a busy
 * state through emitState, await their use case and then build the next state from the current
 * m_state, so overlapping requests keep each other's results. The holder may be destroyed during a
 * wait, which is why a QPointer is checked before any member is touched again.
 */
#include "presentation/people_hidden/people_hidden_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

PeopleHiddenBlocDeps PeopleHiddenBlocDeps::from(ServiceLocator& locator) {
    return PeopleHiddenBlocDeps{locator.get<GetPeopleUsecase>(), locator.get<UpdatePersonUsecase>(),
                                locator.get<ISnackbarService>()};
}

PeopleHiddenBloc::PeopleHiddenBloc(std::optional<qint64> familyId, PeopleHiddenBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId)
    , m_people(this) {}

void PeopleHiddenBloc::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    // After the first start a request may already carry the old id, so a later change is ignored.
    if (m_started || id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString PeopleHiddenBloc::statusName() const {
    switch (m_state.status) {
    case PeopleHiddenStatus::loading:
        return QStringLiteral("loading");
    case PeopleHiddenStatus::loaded:
        return QStringLiteral("loaded");
    case PeopleHiddenStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList PeopleHiddenBloc::processingIdList() const {
    QVariantList ids;
    // Ids go out as doubles, the number type of JavaScript, in the set's arbitrary order.
    for (const qint64 id : m_state.processingIds)
        ids.append(double(id));
    return ids;
}

void PeopleHiddenBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

void PeopleHiddenBloc::emitState(PeopleHiddenState next) {
    if (next == m_state)
        return;
    const bool message = next.message != m_state.message;
    m_state = std::move(next);
    // The rows are replaced before the signal, so a handler of stateChanged already finds them in
    // step with the state.
    m_people.setPeople(m_state.people);
    emit stateChanged();
    if (message)
        emit messageChanged();
}

QCoro::Task<void> PeopleHiddenBloc::handleStarted() {
    m_started = true;
    QPointer<PeopleHiddenBloc> self(this);
    // This copy of the shared pointer keeps the use case alive through the wait, even if the
    // holder goes.
    auto getPeople = m_deps.getPeople;
    PeopleHiddenState loading = m_state;
    loading.status = PeopleHiddenStatus::loading;
    emitState(std::move(loading));
    GetPeopleParams params{true, m_familyId};
    auto task = (*getPeople)(std::move(params));
    const Result<QList<PersonEntity>> hidden = co_await std::move(task);
    if (!self)
        co_return;
    PeopleHiddenState next = m_state;
    if (hidden.ok()) {
        next.status = PeopleHiddenStatus::loaded;
        next.people = hidden.value();
    } else {
        // Only the status changes; people loaded earlier stay in the state.
        next.status = PeopleHiddenStatus::failure;
    }
    emitState(std::move(next));
}

QCoro::Task<void> PeopleHiddenBloc::handleUnhide(qint64 personId, QString failureText) {
    // A second press while the first request runs.
    if (m_state.processingIds.contains(personId))
        co_return;
    QPointer<PeopleHiddenBloc> self(this);
    auto updatePerson = m_deps.updatePerson;
    PeopleHiddenState busy = m_state;
    busy.processingIds.insert(personId);
    busy.message.clear();
    emitState(std::move(busy));
    // The empty optional leaves the name alone, and false is the new value of the hidden flag.
    UpdatePersonParams params{personId, std::nullopt, false};
    auto task = (*updatePerson)(std::move(params));
    const Result<PersonEntity> shown = co_await std::move(task);
    if (!self)
        co_return;
    // The ids in flight now, not those when this request started: others may have ended meanwhile.
    PeopleHiddenState next = m_state;
    // With 4 and 7 in flight, the answer for 4 leaves 7 marked as busy.
    next.processingIds.remove(personId);
    if (shown.ok())
        next.people.removeIf([personId](const PersonEntity& p) { return p.id() == personId; });
    else
        next.message = failureText;
    emitState(std::move(next));
}
