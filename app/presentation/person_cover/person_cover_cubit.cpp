/*
 * Pages through a person's faces, holds the picked one and sends it as the cover. Both requests
 * take the same path: publish a busy state, await the use case, stop if the object is gone, then
 * change a fresh copy of m_state, so a pick made during the wait is kept. State changes pass
 * through emitState, which sends stateChanged for any difference and two narrower signals for
 * particular fields.
 */
#include "presentation/person_cover/person_cover_cubit.h"

#include "core/di/service_locator.h"
#include "presentation/people/faces_paging.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

// A value that is no map reads as an empty one, and a missing personId as 0.
PersonCoverArgs PersonCoverArgs::fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("personId")).toLongLong(), familyIdFromValue(map.value(QStringLiteral("familyId")))};
}

PersonCoverCubitDeps PersonCoverCubitDeps::from(ServiceLocator& locator) {
    return PersonCoverCubitDeps{locator.get<GetPersonFacesUsecase>(), locator.get<SetPersonCoverUsecase>()};
}

PersonCoverCubit::PersonCoverCubit(qint64 personId, std::optional<qint64> familyId, PersonCoverCubitDeps deps,
                                   QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_personId(personId)
    , m_familyId(familyId)
    , m_faces(this) {}

void PersonCoverCubit::setPersonIdValue(double id) {
    // The person is fixed once loading begins, so that all pages in the list belong to the same
    // one.
    if (m_started || qint64(id) == m_personId)
        return;
    m_personId = qint64(id);
    emit personIdChanged();
}

void PersonCoverCubit::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    if (m_started || id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString PersonCoverCubit::statusName() const {
    switch (m_state.status) {
    case PersonCoverStatus::loading:
        return QStringLiteral("loading");
    case PersonCoverStatus::loaded:
        return QStringLiteral("loaded");
    case PersonCoverStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

void PersonCoverCubit::emitState(PersonCoverState next) {
    if (next == m_state)
        return;
    // Handlers of the signals below already read the new state, while the old one is kept here for
    // comparison.
    const PersonCoverState before = std::exchange(m_state, std::move(next));
    m_faces.setFaces(m_state.faces);
    emit stateChanged();
    // An arriving page of faces changes neither field, so the picker's buttons are not woken by
    // paging.
    if (before.selectedFaceId != m_state.selectedFaceId || before.submitting != m_state.submitting)
        emit selectionChanged();
    if (before.message != m_state.message || before.savedPerson != m_state.savedPerson)
        emit noticeChanged();
}

void PersonCoverCubit::loadMore() {
    if (m_state.loadingMore || !m_state.hasMore)
        return;
    PersonCoverState next = m_state;
    // Raised before the request starts, so another call while the page is on its way returns at
    // the check above.
    next.loadingMore = true;
    emitState(std::move(next));
    // Counts on from the last page received: after page 2 this asks for page 3, and again for 3 if
    // that request fails.
    QCoro::connect(loadPage(m_state.page + 1, true), this, [] {});
}

QCoro::Task<void> PersonCoverCubit::loadPage(qint64 page, bool append) {
    m_started = true;
    QPointer<PersonCoverCubit> self(this);
    // A further page leaves the status alone; loadingMore is its only mark.
    if (!append) {
        PersonCoverState loading = m_state;
        loading.status = PersonCoverStatus::loading;
        emitState(std::move(loading));
    }
    auto getFaces = m_deps.getFaces;
    GetPersonFacesParams params{m_personId, page, kPersonFacesPageSize, m_familyId};
    auto task = (*getFaces)(std::move(params));
    const Result<FacesPageEntity> answer = co_await std::move(task);
    if (!self)
        co_return;
    PersonCoverState next = m_state;
    next.loadingMore = false;
    if (answer.ok()) {
        takeFacesPage(answer.value(), append, next.faces, next.page, next.hasMore);
        next.status = PersonCoverStatus::loaded;
    } else if (!append) {
        next.status = PersonCoverStatus::failure;
    }
    // A failed further page is silent: the faces stay and the next approach to the end retries.
    emitState(std::move(next));
}

void PersonCoverCubit::select(double faceId) {
    PersonCoverState next = m_state;
    next.selectedFaceId = qint64(faceId);
    emitState(std::move(next));
}

QCoro::Task<void> PersonCoverCubit::handleConfirm(QString failureText) {
    // The submitting flag goes up before the first wait, so a second press finds it set and sends
    // nothing.
    if (!m_state.selectedFaceId || m_state.submitting)
        co_return;
    QPointer<PersonCoverCubit> self(this);
    PersonCoverState busy = m_state;
    busy.submitting = true;
    // Clearing the old text makes the same failure a change again, so noticeChanged is sent for a
    // repeat too.
    busy.message.clear();
    emitState(std::move(busy));
    auto setCover = m_deps.setCover;
    // The face id is copied before the wait, so picking another face meanwhile does not alter what
    // is sent.
    SetPersonCoverParams params{m_personId, *m_state.selectedFaceId};
    auto task = (*setCover)(std::move(params));
    const Result<PersonEntity> saved = co_await std::move(task);
    if (!self)
        co_return;
    PersonCoverState next = m_state;
    next.submitting = false;
    if (saved.ok())
        next.savedPerson = saved.value();
    else
        next.message = failureText;
    emitState(std::move(next));
}
