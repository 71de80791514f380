#pragma once

#include "core/error/result.h"
#include "domain/people/people_entities.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The people the server found by face recognition. No family id is the personal store; only the
// reads have a family form, every change goes to the personal paths in every space.
class IPeopleRepository {
public:
    virtual ~IPeopleRepository() = default;

    // In answer order.
    virtual QCoro::Task<Result<QList<PersonEntity>>> getPeople(std::optional<qint64> familyId,
                                                               bool hidden) = 0;
    virtual QCoro::Task<Result<FacesPageEntity>> getFaces(qint64 personId, qint64 page, qint64 pageSize,
                                                          std::optional<qint64> familyId) = 0;
    // The person of the answer. Absent values are not sent.
    virtual QCoro::Task<Result<PersonEntity>> updatePerson(qint64 personId, std::optional<QString> name,
                                                           std::optional<bool> hidden) = 0;
    virtual QCoro::Task<Result<PersonEntity>> setCover(qint64 personId, qint64 faceId) = 0;
    // The target as it is after the merge.
    virtual QCoro::Task<Result<PersonEntity>> mergePeople(qint64 sourceId, qint64 targetId) = 0;
    virtual QCoro::Task<Result<void>> deletePerson(qint64 personId) = 0;
};
