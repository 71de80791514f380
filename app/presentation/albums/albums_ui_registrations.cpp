#include "presentation/albums/albums_ui_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/albums/create_album_bloc.h"

using L = ServiceLocator;

void registerAlbumsBlocs(ServiceLocator& locator) {
    locator.registerFactory<CreateAlbumBloc>([](L& s) {
        return std::make_shared<CreateAlbumBloc>(s.get<CreateAlbumUsecase>(), s.get<UpdateAlbumUsecase>(),
                                                 s.get<CreateFamilyAlbumUsecase>());
    });
}
