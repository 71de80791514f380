#pragma once

#include "data/people/people_api.h"
#include "domain/people/people_repository.h"

#include <memory>

// The people over PeopleApi, every call through the request wrapper. Reads pick the family twin
// when a family id is given; changes always use the personal paths.
class PeopleRepositoryImpl : public IPeopleRepository {
public:
    explicit PeopleRepositoryImpl(std::shared_ptr<PeopleApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<PersonEntity>>> getPeople(std::optional<qint64> familyId, bool hidden) override;
    QCoro::Task<Result<FacesPageEntity>> getFaces(qint64 personId, qint64 page, qint64 pageSize,
                                                  std::optional<qint64> familyId) override;
    QCoro::Task<Result<PersonEntity>> updatePerson(qint64 personId, std::optional<QString> name,
                                                   std::optional<bool> hidden) override;
    QCoro::Task<Result<PersonEntity>> setCover(qint64 personId, qint64 faceId) override;
    QCoro::Task<Result<PersonEntity>> mergePeople(qint64 sourceId, qint64 targetId) override;
    QCoro::Task<Result<void>> deletePerson(qint64 personId) override;

private:
    // A change whose answer must hold the person.
    QCoro::Task<Result<PersonEntity>> personOf(std::function<QCoro::Task<PersonActionResponse>()> call);

    std::shared_ptr<PeopleApi> m_api;
};
