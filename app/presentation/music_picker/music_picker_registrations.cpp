/*
 * Registers how a picker's cubit is made and which QML page its route shows.
 */
#include "presentation/music_picker/music_picker_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/music_picker/music_picker_cubit.h"
#include "presentation/music_picker/music_picker_page.h"
#include "presentation/navigation/navigation_registrations.h"

void registerMusicPickerBlocs(ServiceLocator& locator) {
    // The dependencies are looked up when a picker is made, not here, so their own registrations
    // may come later than this one.
    locator.registerFactoryParam<MusicPickerCubit, MusicPickerArgs>([](ServiceLocator&, const MusicPickerArgs& args) {
        return std::make_shared<MusicPickerCubit>(args, MusicPickerCubitDeps::fromLocator());
    });
}

void registerMusicPickerPages(ServiceLocator& locator) {
    registerRoute(locator, {MusicPickerPage::kRoute, appPage("music_picker/MusicPickerPage.qml"),
                            AppRoute::Argument::Required, "QVariantMap"});
}
