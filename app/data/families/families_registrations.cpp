/*
 * Registers the families feature in layers: client, repository, use cases, and two holders that
 * keep data for the whole process. The first three functions only store recipes, which look up
 * their dependencies when they run, so their order among themselves does not matter.
 * `registerFamiliesHolders` differs: it fetches `AccountMemoryResets` at once, so that service
 * must be registered before it is called. The callback it adds there links an account change to
 * the emptying of both holders.
 */
#include "data/families/families_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/account_memory_resets.h"
#include "data/families/families_api.h"
#include "data/families/families_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/families_membership_usecases.h"
#include "domain/families/family_roles_cache.h"

using L = ServiceLocator;

void registerFamiliesApis(ServiceLocator& locator) {
    // The base address is read inside the recipe, when the client is built, and that one client
    // then serves every request for it.
    locator.registerLazySingleton<FamiliesApi>(
        [](L& s) { return std::make_shared<FamiliesApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerFamiliesRepositories(ServiceLocator& locator) {
    // Besides the client, the repository is given the logger, so both must be registered by the
    // time it is first asked for.
    locator.registerLazySingleton<IFamiliesRepository>(
        [](L& s) { return std::make_shared<FamiliesRepositoryImpl>(s.get<FamiliesApi>(), s.get<IAppLogger>()); });
}

void registerFamiliesUsecases(ServiceLocator& locator) {
    // A shorthand for the lookup the recipes share. It is captured by copy because this local is
    // gone when the factories run; it captures nothing itself, so the copies hold no state.
    auto repo = [](L& s) { return s.get<IFamiliesRepository>(); };
    // Factories give a new use case for each request, all over the same singleton repository.
    // State that has to outlast one use case therefore belongs in the repository or in a holder,
    // not in the use case.
    locator.registerFactory<FetchFamiliesUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamiliesUsecase>(repo(s)); });
    locator.registerFactory<FetchFamilyRolesUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamilyRolesUsecase>(repo(s)); });
    locator.registerFactory<FetchFamilyDetailUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamilyDetailUsecase>(repo(s)); });
    locator.registerFactory<SetFamilyAiUsecase>(
        [repo](L& s) { return std::make_shared<SetFamilyAiUsecase>(repo(s)); });
    // Deleting and leaving both end the user's place in a family, so these two also take the
    // departure listener. It has to be registered before either use case is requested.
    locator.registerFactory<DeleteFamilyUsecase>([repo](L& s) {
        return std::make_shared<DeleteFamilyUsecase>(repo(s), s.get<IFamilyDepartureListener>());
    });
    locator.registerFactory<LeaveFamilyUsecase>([repo](L& s) {
        return std::make_shared<LeaveFamilyUsecase>(repo(s), s.get<IFamilyDepartureListener>());
    });
    locator.registerFactory<FetchFamilyMembersUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamilyMembersUsecase>(repo(s)); });
    locator.registerFactory<CancelLiquidationUsecase>(
        [repo](L& s) { return std::make_shared<CancelLiquidationUsecase>(repo(s)); });
    locator.registerFactory<FetchExportPlanUsecase>(
        [repo](L& s) { return std::make_shared<FetchExportPlanUsecase>(repo(s)); });
    locator.registerFactory<FetchExportChunkUsecase>(
        [repo](L& s) { return std::make_shared<FetchExportChunkUsecase>(repo(s)); });
    locator.registerFactory<EvacuateToPersonalUsecase>(
        [repo](L& s) { return std::make_shared<EvacuateToPersonalUsecase>(repo(s)); });
    locator.registerFactory<AcceptInviteUsecase>(
        [repo](L& s) { return std::make_shared<AcceptInviteUsecase>(repo(s)); });
    locator.registerFactory<PreviewInviteUsecase>(
        [repo](L& s) { return std::make_shared<PreviewInviteUsecase>(repo(s)); });
    locator.registerFactory<FetchInvitesUsecase>(
        [repo](L& s) { return std::make_shared<FetchInvitesUsecase>(repo(s)); });
    locator.registerFactory<CreateInviteUsecase>(
        [repo](L& s) { return std::make_shared<CreateInviteUsecase>(repo(s)); });
    locator.registerFactory<DeleteInviteUsecase>(
        [repo](L& s) { return std::make_shared<DeleteInviteUsecase>(repo(s)); });
    locator.registerFactory<RemoveMemberUsecase>(
        [repo](L& s) { return std::make_shared<RemoveMemberUsecase>(repo(s)); });
    locator.registerFactory<UpdateMemberRoleUsecase>(
        [repo](L& s) { return std::make_shared<UpdateMemberRoleUsecase>(repo(s)); });
    locator.registerFactory<TransferOwnershipUsecase>(
        [repo](L& s) { return std::make_shared<TransferOwnershipUsecase>(repo(s)); });
    locator.registerFactory<AcceptOwnershipUsecase>(
        [repo](L& s) { return std::make_shared<AcceptOwnershipUsecase>(repo(s)); });
    locator.registerFactory<DeclineOwnershipUsecase>(
        [repo](L& s) { return std::make_shared<DeclineOwnershipUsecase>(repo(s)); });
    locator.registerFactory<FetchSuccessorsUsecase>(
        [repo](L& s) { return std::make_shared<FetchSuccessorsUsecase>(repo(s)); });
    locator.registerFactory<CreateFamilyUsecase>(
        [repo](L& s) { return std::make_shared<CreateFamilyUsecase>(repo(s)); });
}

void registerFamiliesHolders(ServiceLocator& locator) {
    // Shared holders: one per process, forgotten when another account signs in.
    locator.registerLazySingleton<AiAccessCache>(
        [](L& s) { return std::make_shared<AiAccessCache>(s.get<IProfileSnapshotSource>()); });
    // The factory hands the cache a use case of its own, and since the cache is a singleton this
    // happens once.
    locator.registerLazySingleton<FamilyRolesCache>(
        [](L& s) { return std::make_shared<FamilyRolesCache>(s.get<FetchFamilyRolesUsecase>()); });
    // The callback runs long after this function has returned and keeps only the locator's
    // address, so the locator must outlive it.
    auto* holders = &locator;
    // Every call of this function adds another callback, so it is meant to run once per locator.
    locator.get<AccountMemoryResets>()->add([holders] {
        // The holders are looked up when the callback runs, not when it is added, so registering
        // builds neither of them. A reset that comes before their first use builds them and
        // empties them straight away.
        holders->get<AiAccessCache>()->reset();
        holders->get<FamilyRolesCache>()->clear();
    });
}
