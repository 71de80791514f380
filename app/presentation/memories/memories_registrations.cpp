/*
 * Tells the service locator how to make the memories cubits and, in a separate call, adds the
 * route of the player page.
 */
#include "presentation/memories/memories_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/memories/memories_cubit.h"
#include "presentation/memories_player/memories_player_cubit.h"
#include "presentation/memories_player/memory_video_cubit.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerMemoriesBlocs(ServiceLocator& locator) {
    // The dependencies are looked up inside the factory, when it runs, so they need not be
    // registered before this call.
    locator.registerFactory<MemoriesCubit>(
        [](ServiceLocator&) { return std::make_shared<MemoriesCubit>(MemoriesCubitDeps::fromLocator()); });
    // This cubit and the next need a value from the caller: the memory to play or the video's
    // arguments, passed as the first constructor argument ahead of the located dependencies.
    locator.registerFactoryParam<MemoriesPlayerCubit, MemoryEntity>([](ServiceLocator&, const MemoryEntity& memory) {
        return std::make_shared<MemoriesPlayerCubit>(memory, MemoriesPlayerCubitDeps::fromLocator());
    });
    locator.registerFactoryParam<MemoryVideoCubit, MemoryVideoArgs>([](ServiceLocator&, const MemoryVideoArgs& args) {
        return std::make_shared<MemoryVideoCubit>(args, MemoryVideoCubitDeps::fromLocator());
    });
}

void registerMemoriesPages(ServiceLocator& locator) {
    // The argument: the MemoryEntity to play; the page closes with true when the memory was changed.
    registerRoute(locator, {QStringLiteral("/memories-player"), appPage("memories_player/MemoriesPlayerPage.qml"),
                            AppRoute::Argument::Required, "MemoryEntity"});
}
