/*
 * Tells the service locator how to build the session and profile objects: API clients first,
 * repositories on top of them, then one use case per user action. Each row is a function that asks
 * the locator for its dependencies when it runs, so rows may stand in any order as long as all are
 * registered before the first lookup. The clients, the repositories and the account guard are
 * shared singletons, while use cases come from factories and hold one of those shared
 * repositories.
 */
#include "data/auth/auth_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/account_memory_resets.h"
#include "core/services/session_expiry_notifier.h"
#include "data/auth/auth_repository_impl.h"
#include "data/auth/social_sign_in_source_impl.h"
#include "domain/auth/social_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "data/profile/ai_access_cache.h"
#include "data/profile/profile_repository_impl.h"
#include "data/profile/profile_snapshot_adapter.h"
#include "domain/auth/auth_usecases.h"
#include "domain/auth/is_logged_in_usecase.h"
#include "domain/profile/profile_usecases.h"

using L = ServiceLocator;


// The base URL is read when a client is built, not at registration, so the settings must be ready
// by the first lookup.
void registerAuthApis(ServiceLocator& locator) {
    locator.registerLazySingleton<AuthApi>(
        [](L& s) { return std::make_shared<AuthApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
    locator.registerLazySingleton<ProfileApi>(
        [](L& s) { return std::make_shared<ProfileApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerAuthRepositories(ServiceLocator& locator) {
    // Asks for LocalAccountGuard, whose row comes after this one; that works because the lookup
    // waits until the repository is built.
    locator.registerLazySingleton<IProfileRepository>(
        [](L& s) { return std::make_shared<ProfileRepositoryImpl>(s.get<ProfileApi>(), s.get<LocalAccountGuard>(),
                                                           s.get<ISessionExpiryNotifier>()); });
    // Shared by the profile and the auth repository, so both act on one record of who owns the
    // local data. Its own dependencies must not lead back to either repository, or building one
    // would recurse without end. runAll is called when the guard wipes, not while the guard is
    // being built.
    locator.registerLazySingleton<LocalAccountGuard>([](L& s) {
        // Every layer's in-memory holders of the account, as each registered them.
        std::vector<std::function<void()>> memoryResets{[resets = s.get<AccountMemoryResets>()] { resets->runAll(); }};
        return std::make_shared<LocalAccountGuard>(s.get<IPreferencesStore>(), s.get<ILocalDataResetService>(),
                                                   std::move(memoryResets), s.get<IAppLogger>());
    });
    locator.registerLazySingleton<ISocialSignInSource>([](L& s) {
        SocialSignInSourceImpl::Dependencies deps;
        deps.google = s.get<IGoogleSignIn>();
        deps.apple = s.get<IAppleSignIn>();
        deps.logger = s.get<IAppLogger>();
        // A function instead of a fixed text, so the message is looked up when sign-in proves
        // unavailable and follows the language in use at that moment.
        deps.unavailableMessage = [] { return currentLocalizationsOrEnglish()->socialSignInUnavailable(); };
        return std::make_shared<SocialSignInSourceImpl>(std::move(deps));
    });
    // Pulls in the profile repository and the guard as well, so the first lookup of this row
    // builds much of the graph. The dependencies are set by name, which keeps the many pointers
    // from being mixed up.
    locator.registerLazySingleton<IAuthRepository>([](L& s) {
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = s.get<ILocalStorageService>();
        deps.api = s.get<AuthApi>();
        deps.social = s.get<ISocialSignInSource>();
        deps.profile = s.get<IProfileRepository>();
        deps.appearance = s.get<IAppearanceConfigService>();
        deps.localData = s.get<ILocalDataResetService>();
        deps.accountGuard = s.get<LocalAccountGuard>();
        deps.logger = s.get<IAppLogger>();
        deps.expiry = s.get<ISessionExpiryNotifier>();
        deps.push = s.get<IPushNotificationService>();
        return std::make_shared<AuthRepositoryImpl>(std::move(deps));
    });
    // The adapter receives a way to fetch the use case, not the use case itself, so building the
    // adapter does not yet build the profile repository.
    locator.registerLazySingleton<IProfileSnapshotSource>([](L& s) {
        // The locator outlives every holder of the adapter.
        return std::make_shared<ProfileSnapshotAdapter>([&s] { return s.get<GetProfileUsecase>(); });
    });
}

void registerAuthUsecases(ServiceLocator& locator) {
    // These two helpers are captured by value below, because the factories run long after this
    // function has returned and a reference to a local would dangle.
    auto auth = [](L& s) { return s.get<IAuthRepository>(); };
    auto profile = [](L& s) { return s.get<IProfileRepository>(); };
    locator.registerFactory<SigninUsecase>([auth](L& s) { return std::make_shared<SigninUsecase>(auth(s)); });
    locator.registerFactory<SignupUsecase>([auth](L& s) { return std::make_shared<SignupUsecase>(auth(s)); });
    locator.registerFactory<LogoutUsecase>([auth](L& s) { return std::make_shared<LogoutUsecase>(auth(s)); });
    locator.registerFactory<ChangePasswordUsecase>(
        [auth](L& s) { return std::make_shared<ChangePasswordUsecase>(auth(s)); });
    locator.registerFactory<PushServerLanguageUsecase>(
        [auth](L& s) { return std::make_shared<PushServerLanguageUsecase>(auth(s)); });
    locator.registerFactory<SyncServerLanguageUsecase>(
        [auth](L& s) { return std::make_shared<SyncServerLanguageUsecase>(auth(s)); });
    locator.registerFactory<IsLoggedInUsecase>(
        [auth](L& s) { return std::make_shared<IsLoggedInUsecase>(auth(s)); });
    locator.registerFactory<GetSocialProvidersUsecase>(
        [auth](L& s) { return std::make_shared<GetSocialProvidersUsecase>(auth(s)); });
    locator.registerFactory<SocialSignInUsecase>(
        [auth](L& s) { return std::make_shared<SocialSignInUsecase>(auth(s)); });
    locator.registerFactory<CompleteSocialRegistrationUsecase>(
        [auth](L& s) { return std::make_shared<CompleteSocialRegistrationUsecase>(auth(s)); });
    locator.registerFactory<GetProfileUsecase>(
        [profile](L& s) { return std::make_shared<GetProfileUsecase>(profile(s)); });
    locator.registerFactory<UpdateProfileUsecase>(
        [profile](L& s) { return std::make_shared<UpdateProfileUsecase>(profile(s)); });
    locator.registerFactory<SetUserAiUsecase>(
        [profile](L& s) { return std::make_shared<SetUserAiUsecase>(profile(s)); });
    // The only use case here that needs both repositories: the profile and the session.
    locator.registerFactory<DeleteAccountUsecase>(
        [profile, auth](L& s) { return std::make_shared<DeleteAccountUsecase>(profile(s), auth(s)); });
}
