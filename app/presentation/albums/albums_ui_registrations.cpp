#include "presentation/albums/albums_ui_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/albums/album_detail_bloc.h"
#include "presentation/albums/albums_list_bloc.h"
#include "presentation/albums/create_album_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

using L = ServiceLocator;

void registerAlbumsBlocs(ServiceLocator& locator) {
    // Built by the constructor QML uses, so the row and the album sheet take the same collaborators.
    locator.registerFactory<CreateAlbumBloc>([](L&) { return std::make_shared<CreateAlbumBloc>(); });
    locator.registerFactory<AlbumsListBloc>([](L&) { return std::make_shared<AlbumsListBloc>(AlbumsListBlocDeps::fromLocator()); });
}

void registerAlbumsPages(ServiceLocator& locator) {
    // The argument: {albumId, album} from QML (a script object, so its type is not checked).
    registerRoute(locator, {QStringLiteral("/album-detail"), appPage("albums/AlbumDetailPage.qml"),
                            AppRoute::Argument::Required});
}
