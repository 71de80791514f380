/*
 * Opens the local viewer through the navigation service and registers its page under the same
 * route name, with LocalViewerArgs as the required argument type.
 */
#include "presentation/local_gallery/local_viewer_route.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/navigation/navigation_service.h"

void LocalViewerRoute::open(const QVariant& args) {
    sl().get<INavigationService>()->openOnTop(kName, args);
}

void LocalViewerRoute::open(QList<LocalMediaFileEntity> files, int index) {
    sl().get<INavigationService>()->openOnTop(kName, argumentsFor(std::move(files), index));
}

QVariant LocalViewerRoute::argumentsFor(QList<LocalMediaFileEntity> files, int index) {
    LocalViewerArgs args;
    args.files = std::move(files);
    // The size is read after the move into args. An index of 5 for 2 files becomes 1, and an empty
    // list gives 0.
    args.index = std::clamp(index, 0, std::max(0, static_cast<int>(args.files.size()) - 1));
    return QVariant::fromValue(args);
}

void registerLocalGalleryPages(ServiceLocator& locator) {
    registerRoute(locator, {LocalViewerRoute::kName, appPage("local_gallery/LocalViewerPage.qml"),
                            AppRoute::Argument::Required, QMetaType::fromType<LocalViewerArgs>().name()});
}
