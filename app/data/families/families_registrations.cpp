#include "data/families/families_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "data/families/families_api.h"
#include "data/families/families_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_switcher/family_switcher_bloc.h"
#include "presentation/workspace/workspace_cubit.h"

using L = ServiceLocator;

namespace {
// The profile feature registers the source; until then the switcher shows 0 GB and AI stays on.
std::shared_ptr<IProfileSnapshotSource> profileSource(L& s) {
    return s.isRegistered<IProfileSnapshotSource>() ? s.get<IProfileSnapshotSource>() : nullptr;
}
} // namespace

void registerFamiliesApis(ServiceLocator& locator) {
    locator.registerLazySingleton<FamiliesApi>(
        [](L& s) { return std::make_shared<FamiliesApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerFamiliesRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IFamiliesRepository>(
        [](L& s) { return std::make_shared<FamiliesRepositoryImpl>(s.get<FamiliesApi>()); });
}

void registerFamiliesUsecases(ServiceLocator& locator) {
    auto repo = [](L& s) { return s.get<IFamiliesRepository>(); };
    locator.registerFactory<FetchFamiliesUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamiliesUsecase>(repo(s)); });
    locator.registerFactory<FetchFamilyRolesUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamilyRolesUsecase>(repo(s)); });
    locator.registerFactory<FetchFamilyDetailUsecase>(
        [repo](L& s) { return std::make_shared<FetchFamilyDetailUsecase>(repo(s)); });
    locator.registerFactory<SetFamilyAiUsecase>(
        [repo](L& s) { return std::make_shared<SetFamilyAiUsecase>(repo(s)); });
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
}

void registerFamiliesBlocs(ServiceLocator& locator) {
    // Shared holders: one per process.
    locator.registerLazySingleton<AiAccessCache>(
        [](L& s) { return std::make_shared<AiAccessCache>(profileSource(s)); });
    locator.registerLazySingleton<FamilyRolesCache>(
        [](L& s) { return std::make_shared<FamilyRolesCache>(s.get<FetchFamilyRolesUsecase>()); });
    locator.registerLazySingleton<WorkspaceCubit>([](L& s) {
        return std::make_shared<WorkspaceCubit>(s.get<FamilyRolesCache>(), s.get<AiAccessCache>());
    });
    locator.registerLazySingleton<IFamilyDepartureListener>([](L& s) { return s.get<WorkspaceCubit>(); });

    locator.registerFactory<FamilySwitcherBloc>([](L& s) {
        return std::make_shared<FamilySwitcherBloc>(s.get<FetchFamiliesUsecase>(), profileSource(s),
                                                    s.get<AiAccessCache>());
    });
}
