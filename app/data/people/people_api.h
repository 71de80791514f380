#pragma once

#include "core/network/api_base.h"
#include "data/people/people_models.h"

#include <QCoroTask>

#include <optional>

// The typed client of the server's face grouping. The two reads have a "/families/{id}" twin;
// every change uses its personal path in every space. Throws TransportError and DecodeError;
// catches nothing.
class PeopleApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~PeopleApi() = default;

    static constexpr qint64 kFacesPerPage = 60;

    // "hidden" = 1 only for the hidden people; the visible ones are asked for without a query.
    QCoro::Task<QList<Person>> getPeople(bool hidden);
    QCoro::Task<QList<Person>> getFamilyPeople(qint64 familyId, bool hidden);
    // "page" (from 1) and "per_page" = 60.
    QCoro::Task<PeopleFacesResponse> getFaces(qint64 personId, qint64 page);
    QCoro::Task<PeopleFacesResponse> getFamilyFaces(qint64 familyId, qint64 personId, qint64 page);
    QCoro::Task<PersonActionResponse> updatePerson(qint64 personId, PersonUpdateRequest body);
    QCoro::Task<PersonActionResponse> setCover(qint64 personId, SetCoverRequest body);
    QCoro::Task<PersonActionResponse> merge(MergeRequest body);
    // The answer's body is not read.
    QCoro::Task<void> deletePerson(qint64 personId);

private:
    QCoro::Task<QList<Person>> people(QString path, bool hidden);
    QCoro::Task<PeopleFacesResponse> faces(QString path, qint64 page);
    QCoro::Task<PersonActionResponse> post(QString path, QJsonObject body);
};
