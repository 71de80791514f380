#pragma once

#include "core/cache/kt_cache_manager.h"
#include "core/network/url_privacy.h"
#include "core/services/local_data_reset_service.h"
#include "core/services/local_storage_service.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// The authenticated file cache as the rest of the client sees it. Every operation throws on failure;
// the cache repository turns that into a Failure.
class ICacheManagerService {
public:
    virtual ~ICacheManagerService() = default;
    // The local path of the file at the address.
    virtual QCoro::Task<QString> getSingleFile(QString url) = 0;
    // The same for a view: dropped before its download starts when the view has gone.
    virtual QCoro::Task<QString> getSingleFileFor(QString url, CacheInterest interest) {
        Q_UNUSED(interest);
        return getSingleFile(std::move(url));
    }
    virtual QCoro::Task<void> removeFile(QString url) = 0;
    // Total bytes of the files below the cache folder.
    virtual QCoro::Task<qint64> calculateCacheSize() = 0;
    // Empties the cache and deletes its folder.
    virtual QCoro::Task<void> clearCache() = 0;
};

// Also the file-cache part of the local data reset on sign-out.
class CacheManagerServiceImpl : public ICacheManagerService, public IUserDataStore {
public:
    // trustedOrigin: the only origin that gets the session token (the configured server when empty);
    // a visitor's address (VisitorAddresses) never gets it.
    explicit CacheManagerServiceImpl(std::shared_ptr<ILocalStorageService> tokenStore,
                                     std::shared_ptr<KtCacheManager> cache = KtCacheManager::instance(),
                                     UrlPrivacy::OriginProvider trustedOrigin = {});

    QCoro::Task<QString> getSingleFile(QString url) override;
    QCoro::Task<QString> getSingleFileFor(QString url, CacheInterest interest) override;
    QCoro::Task<void> removeFile(QString url) override;
    QCoro::Task<qint64> calculateCacheSize() override;
    QCoro::Task<void> clearCache() override;
    QCoro::Task<void> wipeUserData() override;

    // Sum of the lengths of the regular files below the folder (links are not followed); 0 when the
    // folder does not exist. Throws when the listing itself fails.
    static qint64 folderSize(const QString& path);

private:
    std::shared_ptr<ILocalStorageService> m_tokenStore;
    std::shared_ptr<KtCacheManager> m_cache;
    UrlPrivacy::OriginProvider m_trustedOrigin;
};
