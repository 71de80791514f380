/*
 * Declares the adapter between the gallery's category cache interface and the dao, so that gallery
 * code does not depend on database types.
 */
#pragma once

#include "data/sync/database/gallery_category_dao.h"
#include "domain/global_gallery/gallery_category_cache_store.h"

#include <memory>

// The server gallery keeps its categories in the sync database.
class DatabaseGalleryCategoryCache : public IGalleryCategoryCacheStore {
public:
    explicit DatabaseGalleryCategoryCache(std::shared_ptr<GalleryCategoryDao> dao) : m_dao(std::move(dao)) {}
    QCoro::Task<QList<GalleryCategoryCacheRow>> getAll() override;
    QCoro::Task<void> replaceAll(QList<GalleryCategoryCacheRow> rows) override;

private:
    // Shared with the locator's other users of the dao and used without a null check.
    std::shared_ptr<GalleryCategoryDao> m_dao;
};
