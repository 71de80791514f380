/*
 * Fetches roles, albums and families side by side for a destination sheet and hands each answer to
 * its own callback. Each loader watches the owner through a QPointer and checks it after its
 * await, so a callback that captures the owner does not run once the owner is gone. A separate
 * filter picks the personal albums out of a fetched list.
 */
#include "presentation/albums/destination_sources.h"

#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/families/families_usecases.h"
#include "domain/families/family_roles_cache.h"

#include <QPointer>

namespace {

QCoro::Task<void> loadRoles(QPointer<QObject> owner, std::shared_ptr<FamilyRolesCache> cache,
                            std::function<void()> loaded) {
    // Without a cache, or with a catalog already held, the callback is not called.
    if (!cache || cache->catalog())
        co_return;
    co_await cache->ensureLoaded();
    if (owner && loaded)
        loaded();
}

QCoro::Task<void> loadAlbums(QPointer<QObject> owner,
                             std::function<void(const Result<QList<AlbumEntity>>&)> loaded) {
    // The result is passed on whether it succeeded or failed, so the callback must check it.
    auto fetch = sl().get<FetchAlbumsUsecase>();
    const Result<QList<AlbumEntity>> result = co_await (*fetch)();
    if (owner && loaded)
        loaded(result);
}

QCoro::Task<void> loadFamilies(QPointer<QObject> owner,
                               std::function<void(const Result<QList<FamilyEntity>>&)> loaded) {
    auto fetch = sl().get<FetchFamiliesUsecase>();
    const Result<QList<FamilyEntity>> result = co_await (*fetch)();
    if (owner && loaded)
        loaded(result);
}

} // namespace

QCoro::Task<void> loadDestinationSources(QObject* owner, std::shared_ptr<FamilyRolesCache> roles,
                                         DestinationSourcesAnswers answers) {
    const QPointer<QObject> guard(owner);
    // Each load is started before any is awaited.
    auto rolesLoad = loadRoles(guard, std::move(roles), std::move(answers.rolesLoaded));
    auto albumsLoad = loadAlbums(guard, std::move(answers.albumsLoaded));
    auto familiesLoad = loadFamilies(guard, std::move(answers.familiesLoaded));
    // This order only decides when the whole task ends; callbacks still run in the order the
    // answers arrive.
    co_await rolesLoad;
    co_await albumsLoad;
    co_await familiesLoad;
}

// Drops albums that carry a family id, and default albums too unless withDefault is set. The order
// is kept.
QList<AlbumEntity> personalAlbumsOf(const QList<AlbumEntity>& albums, bool withDefault) {
    QList<AlbumEntity> personal;
    for (const auto& album : albums)
        if (!album.familyId && (withDefault || !album.isDefault))
            personal.append(album);
    return personal;
}
