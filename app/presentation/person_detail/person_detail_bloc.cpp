/*
 * Runs one person's page: the tab, the paged faces, and the rename, hide and delete requests. Each
 * request publishes a busy state through emitState, awaits its use case, stops if the object is
 * gone and applies the answer to a copy of m_state taken after the wait. emitState compares the
 * old state with the new and signals the parts that differ. A confirmed rename or removal, or an
 * update from outside, sets the changed flag, which no method here clears, and backResult passes
 * it to the caller.
 */
#include "presentation/person_detail/person_detail_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/people/faces_paging.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

PersonDetailBlocDeps PersonDetailBlocDeps::from(ServiceLocator& locator) {
    return PersonDetailBlocDeps{locator.get<GetPersonFacesUsecase>(), locator.get<UpdatePersonUsecase>(),
                                locator.get<DeletePersonUsecase>()};
}

PersonDetailArgs PersonDetailArgs::fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    const QVariant person = map.value(QStringLiteral("person"));
    // Without a usable person in the map a default PersonEntity takes its place, so the
    // constructor has one to keep.
    return {person.canConvert<PersonEntity>() ? person.value<PersonEntity>() : PersonEntity(),
            familyIdFromValue(map.value(QStringLiteral("familyId")))};
}

PersonDetailBloc::PersonDetailBloc(PersonEntity person, std::optional<qint64> familyId,
                                   PersonDetailBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId)
    , m_faces(this) {
    // Written straight into the state, as nothing can be connected to the signals during
    // construction.
    m_state.person = std::move(person);
}

void PersonDetailBloc::setPersonValue(const QVariant& value) {
    // A holder keeps the person it was opened for; later persons arrive as updates.
    if (m_started || !value.canConvert<PersonEntity>())
        return;
    PersonDetailState next = m_state;
    next.person = value.value<PersonEntity>();
    emitState(std::move(next));
}

void PersonDetailBloc::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    if (m_started || id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

void PersonDetailBloc::emitState(PersonDetailState next) {
    if (next == m_state)
        return;
    // The old state is kept for the comparisons below, while handlers of the signals already read
    // the new one.
    const PersonDetailState before = std::exchange(m_state, std::move(next));
    // The model comes first, so whoever follows stateChanged finds the rows matching the state.
    m_faces.setFaces(m_state.faces);
    emit stateChanged();
    // People compare by identity, so a new object from the server counts as a change even when its
    // fields are equal.
    if (!(before.person == m_state.person))
        emit personChanged();
    if (before.tab != m_state.tab)
        emit tabChanged();
    if (before.facesStatus != m_state.facesStatus || before.faces != m_state.faces ||
        before.facesHasMore != m_state.facesHasMore || before.facesLoadingMore != m_state.facesLoadingMore)
        emit facesChanged();
    if (before.processing != m_state.processing)
        emit processingChanged();
    if (before.message != m_state.message || before.shouldClose != m_state.shouldClose)
        emit noticeChanged();
    if (before.changed != m_state.changed)
        emit hasChangedChanged();
}

void PersonDetailBloc::changeTab(const QString& tab) {
    // Any text other than "faces" opens the photos.
    changeTab(tab == u"faces" ? PersonDetailTab::faces : PersonDetailTab::photos);
}

// loadFaces leaves the initial status before its first wait, so going to faces, photos and faces
// again starts a single load.
void PersonDetailBloc::changeTab(PersonDetailTab tab) {
    PersonDetailState next = m_state;
    next.tab = tab;
    emitState(std::move(next));
    // Only the first visit loads, whatever became of it.
    if (tab == PersonDetailTab::faces && m_state.facesStatus == PersonFacesStatus::initial)
        QCoro::connect(loadFaces(1, false), this, [] {});
}

void PersonDetailBloc::loadMoreFaces() {
    if (m_state.facesLoadingMore || !m_state.facesHasMore)
        return;
    PersonDetailState next = m_state;
    // Set before the request, so further calls are turned away until the answer lowers it again.
    next.facesLoadingMore = true;
    emitState(std::move(next));
    // The page number moves on only with a good answer: with page 2 in, a failed request for 3 is
    // followed by another for 3.
    QCoro::connect(loadFaces(m_state.facesPage + 1, true), this, [] {});
}

QCoro::Task<void> PersonDetailBloc::loadFaces(qint64 page, bool append) {
    QPointer<PersonDetailBloc> self(this);
    // Only a load from the start shows the loading status; a further page is marked by
    // facesLoadingMore alone.
    if (!append) {
        PersonDetailState loading = m_state;
        loading.facesStatus = PersonFacesStatus::loading;
        emitState(std::move(loading));
    }
    // The local shared pointer keeps the use case alive through the wait, should this object be
    // destroyed.
    auto getFaces = m_deps.getFaces;
    GetPersonFacesParams params{m_state.person.id(), page, kPersonFacesPageSize, m_familyId};
    auto task = (*getFaces)(std::move(params));
    const Result<FacesPageEntity> answer = co_await std::move(task);
    if (!self)
        co_return;
    // Copied after the wait, so a tab change or a rename that came in meanwhile is not undone.
    PersonDetailState next = m_state;
    next.facesLoadingMore = false;
    if (answer.ok()) {
        takeFacesPage(answer.value(), append, next.faces, next.facesPage, next.facesHasMore);
        next.facesStatus = PersonFacesStatus::loaded;
    } else if (append) {
        // The faces so far stay, and the next approach to the end asks for the same page again.
        next.facesStatus = PersonFacesStatus::loaded;
        // The failure's own text is used because loadMoreFaces takes none from its caller.
        next.message = answer.failure().message;
    } else {
        // The grid shows the failure itself.
        next.facesStatus = PersonFacesStatus::failure;
        next.message.clear();
    }
    emitState(std::move(next));
}

QCoro::Task<void> PersonDetailBloc::handleRename(QString name, QString failureText) {
    QPointer<PersonDetailBloc> self(this);
    PersonDetailState busy = m_state;
    busy.processing = true;
    // With the old text gone, a second failure with the same words still differs and sends
    // noticeChanged.
    busy.message.clear();
    emitState(std::move(busy));
    auto updatePerson = m_deps.updatePerson;
    // Only the name is to change; the empty optional leaves the hidden flag as it is.
    UpdatePersonParams params{m_state.person.id(), name, std::nullopt};
    auto task = (*updatePerson)(std::move(params));
    const Result<PersonEntity> renamed = co_await std::move(task);
    if (!self)
        co_return;
    PersonDetailState next = m_state;
    next.processing = false;
    if (renamed.ok()) {
        // The page takes over the person the server returned, not the name as typed.
        next.person = renamed.value();
        next.changed = true;
    } else {
        next.message = failureText;
    }
    emitState(std::move(next));
}

QCoro::Task<void> PersonDetailBloc::handleRemoval(bool hide, QString successText, QString failureText) {
    QPointer<PersonDetailBloc> self(this);
    PersonDetailState busy = m_state;
    busy.processing = true;
    busy.message.clear();
    emitState(std::move(busy));
    const qint64 personId = m_state.person.id();
    // Hiding answers with a person and deleting with nothing, so both are reduced to this flag. It
    // lives in the coroutine and can be set before self is checked.
    bool done = false;
    if (hide) {
        auto updatePerson = m_deps.updatePerson;
        UpdatePersonParams params{personId, std::nullopt, true};
        auto task = (*updatePerson)(std::move(params));
        const Result<PersonEntity> hidden = co_await std::move(task);
        done = hidden.ok();
    } else {
        auto deletePerson = m_deps.deletePerson;
        auto task = (*deletePerson)(personId);
        const Result<void> deleted = co_await std::move(task);
        done = deleted.ok();
    }
    if (!self)
        co_return;
    PersonDetailState next = m_state;
    next.processing = false;
    if (done) {
        next.changed = true;
        // Goes out in the same state as the text, so a handler of noticeChanged finds both at
        // once. After a failure the page stays open.
        next.shouldClose = true;
        next.message = successText;
    } else {
        next.message = failureText;
    }
    emitState(std::move(next));
}

// A value that holds no person is ignored, so the person shown is not replaced by an empty one.
void PersonDetailBloc::updatePerson(const QVariant& person) {
    if (person.canConvert<PersonEntity>())
        personUpdated(person.value<PersonEntity>());
}

// Sends no request: the person is taken as given, and the changed flag lets the caller learn of it
// on the way back.
void PersonDetailBloc::personUpdated(const PersonEntity& person) {
    PersonDetailState next = m_state;
    next.person = person;
    next.changed = true;
    emitState(std::move(next));
}

QVariant PersonDetailBloc::backResult() const {
    return QVariant::fromValue(PersonDetailResult{m_state.changed, false, std::nullopt});
}

// Reports a change whatever the state says, since a removed person alters the caller's list.
QVariant PersonDetailBloc::removedResult() const {
    return QVariant::fromValue(PersonDetailResult{true, false, std::nullopt});
}

// Carries the id of the person held now, which the other two results leave empty.
QVariant PersonDetailBloc::mergeResult() const {
    return QVariant::fromValue(PersonDetailResult{false, true, m_state.person.id()});
}
