#pragma once

#include "data/sync/database/gallery_category_dao.h"
#include "data/sync/database/upload_queue_dao.h"
#include "domain/global_gallery/gallery_category_cache_store.h"
#include "domain/local_gallery/local_upload_state_source.h"

#include <memory>

// The device gallery reads the upload states of its files from the queue.
class QueueUploadStateSource : public ILocalUploadStateSource {
public:
    explicit QueueUploadStateSource(std::shared_ptr<UploadQueueDao> queue) : m_queue(std::move(queue)) {}
    QCoro::Task<QHash<QString, UploadStatus>> uploadStates(QStringList paths) override;

private:
    std::shared_ptr<UploadQueueDao> m_queue;
};

// The server gallery keeps its categories in the sync database.
class DatabaseGalleryCategoryCache : public IGalleryCategoryCacheStore {
public:
    explicit DatabaseGalleryCategoryCache(std::shared_ptr<GalleryCategoryDao> dao) : m_dao(std::move(dao)) {}
    QCoro::Task<QList<GalleryCategoryCacheRow>> getAll() override;
    QCoro::Task<void> replaceAll(QList<GalleryCategoryCacheRow> rows) override;

private:
    std::shared_ptr<GalleryCategoryDao> m_dao;
};
