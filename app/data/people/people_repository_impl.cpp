/*
 * Fulfils the people calls by packing a PeopleApi request into a std::function and awaiting it
 * through makeRequest, which yields the Result. The reads choose their endpoint and map records to
 * entities inside the callable. Updating, setting a cover and merging go through personOf, which
 * also takes the person out of the answer. The callables hold copies of the api pointer and the
 * arguments, so they do not refer back to this object.
 */
#include "data/people/people_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<QList<PersonEntity>>> PeopleRepositoryImpl::getPeople(std::optional<qint64> familyId,
                                                                         bool hidden) {
    auto api = m_api;
    // The choice rests on whether familyId holds a value, not on the number, so an id of 0 would
    // still take the family path.
    std::function<QCoro::Task<QList<PersonEntity>>()> call = [api, familyId,
                                                              hidden]() -> QCoro::Task<QList<PersonEntity>> {
        // One co_await per statement: GCC 12 mishandles a co_await inside a conditional expression.
        auto task = familyId ? api->getFamilyPeople(*familyId, hidden) : api->getPeople(hidden);
        const QList<Person> people = co_await std::move(task);
        QList<PersonEntity> entities;
        entities.reserve(people.size());
        for (const Person& p : people)
            entities.append(p.toEntity());
        co_return entities;
    };
    co_return co_await makeRequest<QList<PersonEntity>>(std::move(call));
}

QCoro::Task<Result<FacesPageEntity>> PeopleRepositoryImpl::getFaces(qint64 personId, qint64 page, qint64,
                                                                    std::optional<qint64> familyId) {
    // The page size is the client's own: every faces request asks for 60.
    auto api = m_api;
    std::function<QCoro::Task<FacesPageEntity>()> call = [api, personId, page,
                                                          familyId]() -> QCoro::Task<FacesPageEntity> {
        auto task = familyId ? api->getFamilyFaces(*familyId, personId, page) : api->getFaces(personId, page);
        const PeopleFacesResponse response = co_await std::move(task);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<FacesPageEntity>(std::move(call));
}

QCoro::Task<Result<PersonEntity>>
PeopleRepositoryImpl::personOf(std::function<QCoro::Task<PersonActionResponse>()> call) {
    // Unwrapping happens inside the callable given to makeRequest, so an answer without a person
    // throws within the wrapped request and not after a success was made. The closure keeps its
    // own copy of call.
    std::function<QCoro::Task<PersonEntity>()> read = [call]() -> QCoro::Task<PersonEntity> {
        const PersonActionResponse response = co_await call();
        co_return response.personEntity();
    };
    co_return co_await makeRequest<PersonEntity>(std::move(read));
}

QCoro::Task<Result<PersonEntity>>
PeopleRepositoryImpl::updatePerson(qint64 personId, std::optional<QString> name, std::optional<bool> hidden) {
    auto api = m_api;
    // Filled by position: name becomes nameRu and is sent as "name_ru". Passing hidden alone sends
    // no name.
    const PersonUpdateRequest body{name, hidden};
    std::function<QCoro::Task<PersonActionResponse>()> call = [api, personId, body]() {
        return api->updatePerson(personId, body);
    };
    co_return co_await personOf(std::move(call));
}

QCoro::Task<Result<PersonEntity>> PeopleRepositoryImpl::setCover(qint64 personId, qint64 faceId) {
    auto api = m_api;
    const SetCoverRequest body{faceId};
    std::function<QCoro::Task<PersonActionResponse>()> call = [api, personId, body]() {
        return api->setCover(personId, body);
    };
    co_return co_await personOf(std::move(call));
}

QCoro::Task<Result<PersonEntity>> PeopleRepositoryImpl::mergePeople(qint64 sourceId, qint64 targetId) {
    auto api = m_api;
    // Both ids are plain qint64, so a swap would compile unnoticed: the first fills source_id, the
    // second target_id.
    const MergeRequest body{sourceId, targetId};
    std::function<QCoro::Task<PersonActionResponse>()> call = [api, body]() { return api->merge(body); };
    co_return co_await personOf(std::move(call));
}

QCoro::Task<Result<void>> PeopleRepositoryImpl::deletePerson(qint64 personId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, personId]() { return api->deletePerson(personId); };
    co_return co_await makeRequest<void>(std::move(call));
}
