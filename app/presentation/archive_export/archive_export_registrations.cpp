/*
 * Registers a factory for the screen's state holder and puts the page's QML file on its route. The
 * dependencies are looked up inside the lambda, when the factory runs, not at registration.
 */
#include "presentation/archive_export/archive_export_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/archive_export/archive_export_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerArchiveExportBlocs(ServiceLocator& locator) {
    locator.registerFactory<ArchiveExportBloc>(
        [](ServiceLocator&) { return std::make_shared<ArchiveExportBloc>(ArchiveExportBlocDeps::fromLocator()); });
    registerRoute(locator, {AppNavigationImpl::kArchiveExport, appPage("archive_export/ArchiveExportPage.qml")});
}
