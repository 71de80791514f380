#include "presentation/local_gallery/local_viewer_route.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_service.h"

void LocalViewerRoute::open(const QVariant& args) {
    sl().get<NavigationServiceImpl>()->push(kName, args);
}

void LocalViewerRoute::open(QList<LocalMediaFileEntity> files, int index) {
    sl().get<NavigationServiceImpl>()->push(kName, argumentsFor(std::move(files), index));
}

QVariant LocalViewerRoute::argumentsFor(QList<LocalMediaFileEntity> files, int index) {
    LocalViewerArgs args;
    args.files = std::move(files);
    args.index = std::clamp(index, 0, std::max(0, static_cast<int>(args.files.size()) - 1));
    return QVariant::fromValue(args);
}

void registerLocalGalleryPages(AppNavigationImpl& routes) {
    routes.setArgumentPage(
        LocalViewerRoute::kName,
        QUrl(QStringLiteral("qrc:/Quillane/presentation/local_gallery/LocalViewerPage.qml")),
        QMetaType::fromType<LocalViewerArgs>().name());
}
