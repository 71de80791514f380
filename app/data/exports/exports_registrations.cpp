/*
 * Fills the locator with recipes that look up their own dependencies when they run: the use cases
 * take the repository, the repository takes the typed client, and the client takes the HTTP
 * client. The part download service stands beside that chain and takes the HTTP client directly.
 */
#include "data/exports/exports_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/platform/dialogs_service.h"
#include "core/services/app_logger.h"
#include "data/exports/exports_api.h"
#include "data/exports/exports_repository_impl.h"
#include "data/exports/services/archive_export_download_service_impl.h"
#include "domain/exports/exports_usecases.h"

using L = ServiceLocator;

void registerExportsApis(ServiceLocator& locator) {
    locator.registerLazySingleton<ExportsApi>(
        [](L& s) { return std::make_shared<ExportsApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerExportsRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IExportsRepository>(
        [](L& s) { return std::make_shared<ExportsRepositoryImpl>(s.get<ExportsApi>()); });
}

// Each request builds a new use case, but all of them are given the same singleton repository.
void registerExportsUsecases(ServiceLocator& locator) {
    locator.registerFactory<GetExportUsecase>(
        [](L& s) { return std::make_shared<GetExportUsecase>(s.get<IExportsRepository>()); });
    locator.registerFactory<RequestExportUsecase>(
        [](L& s) { return std::make_shared<RequestExportUsecase>(s.get<IExportsRepository>()); });
}

void registerExportsServices(ServiceLocator& locator) {
    // No start folder is passed, so the service falls back to `defaultStartFolder`.
    locator.registerLazySingleton<IArchiveExportDownloadService>([](L& s) {
        return std::make_shared<ArchiveExportDownloadServiceImpl>(s.get<IHttpClient>(), s.get<IDialogsService>(),
                                                                  s.get<IAppLogger>());
    });
}
