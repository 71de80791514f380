/*
 * Lets the gallery keep its category cache in the sync database by copying rows between the
 * gallery's own type and the dao's. Both directions are plain field copies, and the adapter holds
 * nothing but the dao.
 */
#include "data/sync/sync_store_adapters.h"
#include "data/sync/sync_adapter_registrations.h"

#include "core/di/service_locator.h"

QCoro::Task<QList<GalleryCategoryCacheRow>> DatabaseGalleryCategoryCache::getAll() {
    // The task is named and then moved, so the call's temporaries are gone before the co_await
    // expression begins.
    auto task = m_dao->getAll();
    const QList<GalleryCategoryRow> rows = co_await std::move(task);
    QList<GalleryCategoryCacheRow> out;
    out.reserve(rows.size());
    for (const GalleryCategoryRow& r : rows)
        out << GalleryCategoryCacheRow{r.id, r.slug, r.name, r.parentId, r.fileCount, r.sortOrder};
    co_return out;
}

QCoro::Task<void> DatabaseGalleryCategoryCache::replaceAll(QList<GalleryCategoryCacheRow> rows) {
    QList<GalleryCategoriesCompanion> companions;
    companions.reserve(rows.size());
    for (const GalleryCategoryCacheRow& r : rows) {
        // The argument order differs from the cache row: slug and name come first and the id
        // third. The parent id is wrapped because a category may have none.
        companions << GalleryCategoriesCompanion::insert(r.slug, r.name, r.id, NullableSlot<qint64>(r.parentId),
                                                         r.fileCount, r.sortOrder);
    }
    auto task = m_dao->replaceAll(std::move(companions));
    co_await std::move(task);
}

void registerSyncAdapters(ServiceLocator& locator) {
    locator.registerLazySingleton<IGalleryCategoryCacheStore>(
        [](ServiceLocator& s) { return std::make_shared<DatabaseGalleryCategoryCache>(s.get<GalleryCategoryDao>()); });
}
