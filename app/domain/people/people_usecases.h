#pragma once

#include "core/di/repository_usecase.h"
#include "domain/people/people_repository.h"

#include <utility>

// One use case per people operation; each forwards to the repository.

struct GetPeopleParams {
    bool hidden = false;
    std::optional<qint64> familyId;
};
struct GetPersonFacesParams {
    qint64 personId = 0;
    qint64 page = 1;
    qint64 perPage = 60; // not consulted: faces always come 60 to a page
    std::optional<qint64> familyId;
};
struct UpdatePersonParams {
    qint64 personId = 0;
    std::optional<QString> name;
    std::optional<bool> isHidden;
};
struct SetPersonCoverParams {
    qint64 personId = 0;
    qint64 faceId = 0;
};
// Source id, target id: the source's faces move to the target and the source goes away.
using MergePeopleParams = std::pair<qint64, qint64>;

inline constexpr qint64 kPersonFacesPageSize = 60;

QUILLANE_REPOSITORY_USECASE(GetPeopleUsecase, IPeopleRepository, QList<PersonEntity>, GetPeopleParams)
QUILLANE_REPOSITORY_USECASE(GetPersonFacesUsecase, IPeopleRepository, FacesPageEntity, GetPersonFacesParams)
QUILLANE_REPOSITORY_USECASE(UpdatePersonUsecase, IPeopleRepository, PersonEntity, UpdatePersonParams)
QUILLANE_REPOSITORY_USECASE(SetPersonCoverUsecase, IPeopleRepository, PersonEntity, SetPersonCoverParams)
QUILLANE_REPOSITORY_USECASE(MergePeopleUsecase, IPeopleRepository, PersonEntity, MergePeopleParams)
QUILLANE_REPOSITORY_USECASE(DeletePersonUsecase, IPeopleRepository, void, qint64)
