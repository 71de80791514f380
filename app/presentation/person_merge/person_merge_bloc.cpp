/*
 * Keeps the whole merge in one PersonMergeState value: a handler copies it, edits the copy and
 * passes it to emitState, which drops an unchanged copy and otherwise stores it, refills the
 * filtered model when the list is affected and signals what differs. The sources, the target
 * person and the filtered people are computed from that state on each read, so they follow the
 * people and the target id. User events set m_started, which closes the people to later writes
 * through the property.
 */
#include "presentation/person_merge/person_merge_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

// Without a target nobody is left out, so everyone counts as a source.
QList<PersonEntity> PersonMergeState::sourcePeople() const {
    QList<PersonEntity> sources;
    for (const PersonEntity& p : people)
        if (!targetId || p.id() != *targetId)
            sources.append(p);
    return sources;
}

// An id that matches nobody in people gives the same empty result as no id.
std::optional<PersonEntity> PersonMergeState::targetPerson() const {
    if (targetId)
        for (const PersonEntity& p : people)
            if (p.id() == *targetId)
                return p;
    return std::nullopt;
}

QList<PersonEntity> PersonMergeState::filteredPeople() const {
    // A query of only spaces counts as none. With a query such as " An", the search is for "an"
    // and finds "Joanna", while people without a name drop out.
    const QString q = searchQuery.trimmed().toLower();
    if (q.isEmpty())
        return people;
    QList<PersonEntity> matching;
    for (const PersonEntity& p : people)
        if (!p.name().isEmpty() && p.name().toLower().contains(q))
            matching.append(p);
    return matching;
}

// The strict comparison is what keeps the earlier person on a tie: face counts of 5, 9 and 9 give
// the second person.
std::optional<qint64> defaultMergeTarget(const QList<PersonEntity>& people) {
    std::optional<PersonEntity> best;
    for (const PersonEntity& p : people)
        if (!best || p.facesCount() > best->facesCount())
            best = p;
    return best ? std::optional<qint64>(best->id()) : std::nullopt;
}

QList<PersonEntity> mergePeopleFromVariant(const QVariant& values) {
    QList<PersonEntity> people;
    for (const QVariant& v : values.toList())
        if (v.canConvert<PersonEntity>())
            people.append(v.value<PersonEntity>());
    return people;
}

PersonMergeBlocDeps PersonMergeBlocDeps::from(ServiceLocator& locator) {
    return PersonMergeBlocDeps{locator.get<MergePeopleUsecase>()};
}

PersonMergeBloc::PersonMergeBloc(QList<PersonEntity> people, PersonMergeBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_filtered(this) {
    // Reads the people, so it has to run before they are moved into the state.
    m_state.targetId = defaultMergeTarget(people);
    m_state.people = std::move(people);
    // The constructor sets the state without emitState, so it fills the model itself.
    m_filtered.setPeople(m_state.filteredPeople());
}

QVariantList PersonMergeBloc::peopleValues() const {
    QVariantList values;
    for (const PersonEntity& p : m_state.people)
        values.append(QVariant::fromValue(p));
    return values;
}

// New people also bring a new default target. After the first event the write is ignored, so it
// can't replace the user's choice or bring back people already merged.
void PersonMergeBloc::setPeopleValues(const QVariantList& values) {
    if (m_started)
        return;
    QList<PersonEntity> people = mergePeopleFromVariant(values);
    PersonMergeState next = m_state;
    next.targetId = defaultMergeTarget(people);
    next.people = std::move(people);
    emitState(std::move(next));
}

QVariant PersonMergeBloc::targetPersonValue() const {
    const auto target = m_state.targetPerson();
    return target ? QVariant::fromValue(*target) : QVariant();
}

QVariant PersonMergeBloc::firstSourceValue() const {
    const QList<PersonEntity> sources = m_state.sourcePeople();
    return sources.isEmpty() ? QVariant() : QVariant::fromValue(sources.first());
}

QString PersonMergeBloc::sourcesText(const QString& unnamed) const {
    QStringList names;
    for (const PersonEntity& p : m_state.sourcePeople())
        names.append(p.name().isEmpty() ? unnamed : p.name());
    return names.join(QStringLiteral(" · "));
}

void PersonMergeBloc::emitState(PersonMergeState next) {
    if (next == m_state)
        return;
    // The old state is kept for the comparisons below. The model is refilled before the first
    // signal, so a slot that reads it finds the list of the new state.
    const PersonMergeState before = std::exchange(m_state, std::move(next));
    const bool list = before.people != m_state.people || before.searchQuery != m_state.searchQuery;
    if (list)
        m_filtered.setPeople(m_state.filteredPeople());
    emit stateChanged();
    if (list)
        emit listChanged();
    if (before.message != m_state.message || before.success != m_state.success)
        emit noticeChanged();
}

void PersonMergeBloc::selectTarget(double personId) {
    m_started = true;
    PersonMergeState next = m_state;
    next.targetId = qint64(personId);
    emitState(std::move(next));
}

void PersonMergeBloc::changeSearch(const QString& text) {
    m_started = true;
    PersonMergeState next = m_state;
    next.searchQuery = text;
    emitState(std::move(next));
}

void PersonMergeBloc::next() {
    m_started = true;
    PersonMergeState next = m_state;
    next.step = PersonMergeStep::confirm;
    emitState(std::move(next));
}

void PersonMergeBloc::back() {
    m_started = true;
    PersonMergeState next = m_state;
    next.step = PersonMergeStep::chooseTarget;
    emitState(std::move(next));
}

// The text is taken by value because the coroutine still needs it after the caller has returned.
QCoro::Task<void> PersonMergeBloc::handleConfirm(QString failureText) {
    m_started = true;
    if (!m_state.targetId || m_state.submitting)
        co_return;
    // The bloc can be destroyed while a request is under way; this pointer then turns null, and
    // the check after the wait ends the coroutine before it touches a member.
    QPointer<PersonMergeBloc> self(this);
    // Target and sources are copied for the whole run, since m_state.people shrinks while the loop
    // goes on.
    const qint64 targetId = *m_state.targetId;
    const QList<PersonEntity> sources = m_state.sourcePeople();
    PersonMergeState busy = m_state;
    busy.submitting = true;
    // Clearing the old message makes a second failure with the same text a change again, so
    // noticeChanged is emitted for it.
    busy.message.clear();
    emitState(std::move(busy));
    // This copy of the shared pointer keeps the use case alive during the wait, even if the bloc
    // and its m_deps are gone.
    auto merge = m_deps.merge;
    for (const PersonEntity& source : sources) {
        const qint64 sourceId = source.id();
        MergePeopleParams params{sourceId, targetId};
        auto task = (*merge)(std::move(params));
        const Result<PersonEntity> merged = co_await std::move(task);
        if (!self)
            co_return;
        // Copied anew after each wait, so that a search or a step change made meanwhile is not
        // overwritten.
        PersonMergeState next = m_state;
        if (!merged.ok()) {
            // The remaining sources stay in people: if 3 was merged and 4 fails out of 3, 4 and 5,
            // the next confirmation sends 4 and 5.
            next.submitting = false;
            next.message = failureText;
            emitState(std::move(next));
            co_return;
        }
        // Gone on the server: never sent again, never offered as the target.
        next.people.removeIf([sourceId](const PersonEntity& p) { return p.id() == sourceId; });
        next.mergedAny = true;
        emitState(std::move(next));
    }
    // Without any source the loop is skipped and the flow succeeds at once.
    PersonMergeState done = m_state;
    done.submitting = false;
    done.success = true;
    emitState(std::move(done));
}
