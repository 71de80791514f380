#pragma once

#include "core/services/app_logger.h"

#include <QCoroTask>
#include <QList>
#include <memory>

// Something that holds the signed-in user's local data and can empty itself. Throws on failure.
class IUserDataStore {
public:
    virtual ~IUserDataStore() = default;
    virtual QCoro::Task<void> wipeUserData() = 0;
};

class ILocalDataResetService {
public:
    virtual ~ILocalDataResetService() = default;
    // Never fails towards the caller; each failing step is logged and the rest still runs.
    virtual QCoro::Task<void> wipeUserData() = 0;
};

class LocalDataResetServiceImpl : public ILocalDataResetService {
public:
    // database: the sync database; cache: the file cache. Either may be absent while not built.
    // memory: in-memory holders of what the database held (the gallery's category scope).
    LocalDataResetServiceImpl(std::shared_ptr<IUserDataStore> database, std::shared_ptr<IUserDataStore> cache,
                              std::shared_ptr<IAppLogger> logger,
                              QList<std::shared_ptr<IUserDataStore>> memory = {});
    QCoro::Task<void> wipeUserData() override;

private:
    std::shared_ptr<IUserDataStore> m_database;
    std::shared_ptr<IUserDataStore> m_cache;
    std::shared_ptr<IAppLogger> m_logger;
    QList<std::shared_ptr<IUserDataStore>> m_memory;
};
