/*
 * Forwards each people operation to the repository, unpacking the parameter struct into plain
 * arguments. Each coroutine first copies the repository pointer into its frame, so the repository
 * outlives the await whatever happens to the use case.
 */
#include "domain/people/people_usecases.h"

QCoro::Task<Result<QList<PersonEntity>>> GetPeopleUsecase::operator()(GetPeopleParams params) {
    auto repository = m_repository;
    co_return co_await repository->getPeople(params.familyId, params.hidden);
}

QCoro::Task<Result<FacesPageEntity>> GetPersonFacesUsecase::operator()(GetPersonFacesParams params) {
    auto repository = m_repository;
    // The fixed page size is passed in place of params.perPage, so a caller that sets 20 still
    // requests 60.
    co_return co_await repository->getFaces(params.personId, params.page, kPersonFacesPageSize,
                                            params.familyId);
}

QCoro::Task<Result<PersonEntity>> UpdatePersonUsecase::operator()(UpdatePersonParams params) {
    auto repository = m_repository;
    // Both optionals go on as they are, so a rename can leave the hidden state unmentioned.
    co_return co_await repository->updatePerson(params.personId, params.name, params.isHidden);
}

QCoro::Task<Result<PersonEntity>> SetPersonCoverUsecase::operator()(SetPersonCoverParams params) {
    auto repository = m_repository;
    co_return co_await repository->setCover(params.personId, params.faceId);
}

// The first id is the source and the second the target. Both have the same type, so swapping them
// compiles and merges the wrong way round.
QCoro::Task<Result<PersonEntity>> MergePeopleUsecase::operator()(MergePeopleParams params) {
    auto repository = m_repository;
    co_return co_await repository->mergePeople(params.first, params.second);
}

QCoro::Task<Result<void>> DeletePersonUsecase::operator()(qint64 params) {
    auto repository = m_repository;
    co_return co_await repository->deletePerson(params);
}
