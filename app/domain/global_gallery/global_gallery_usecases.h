/*
 * Wraps the gallery repository in small callable objects, one per operation, that share a base
 * holding the repository. Apart from the category loading they only unpack their parameters and
 * hand back the repository's task, so failures arrive in its Result. LoadGalleryCategoriesUsecase
 * adds a decision: it compares its scope with the one in GalleryCategoryScopeMemory, which
 * outlives a single load and is cleared when user data is wiped.
 */
#pragma once

#include "core/services/local_data_reset_service.h"
#include "domain/global_gallery/global_gallery_repository.h"

#include <functional>
#include <memory>

struct GalleryStatisticsParams {
    bool myCollectionOnly = false;
    bool includeHidden = false;
    std::optional<qint64> familyId;
};

// The scope of a category load; an unset familyId becomes "me" in the scope key.
struct RefreshUsedCategoriesParams {
    std::optional<qint64> familyId;
    int mediaType = 0;
};

// isFavorite is the wanted state, not a toggle, so sending the same request twice asks for the
// same result.
struct SetFavoriteParams {
    qint64 fileId = 0;
    bool isFavorite = false;
};

// As with SetFavoriteParams, isHidden is the state to reach.
struct SetHiddenParams {
    qint64 fileId = 0;
    bool isHidden = false;
};

// Carries no height, because the use case asks for a fixed one.
struct RequestVideoQualityParams {
    qint64 fileId = 0;
};

// Shares ownership of the repository. The pointer is not checked here or in the calls, so it must
// not be null.
class GalleryUsecaseBase {
public:
    explicit GalleryUsecaseBase(std::shared_ptr<IGlobalGalleryRepository> repository)
        : m_repository(std::move(repository)) {}

protected:
    std::shared_ptr<IGlobalGalleryRepository> m_repository;
};

// Returns the repository's task directly instead of being a coroutine itself, so the task holds no
// reference to this object. The other forwarding use cases do the same.
class FetchGlobalGalleryUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<GlobalGalleryResponseEntity>> operator()(GlobalGalleryListRequestEntity params) {
        return m_repository->getGalleryList(std::move(params));
    }
};

// Takes the same request type as the list, so one filter can drive both the pages and the
// skeleton.
class FetchGalleryTimelineUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<GalleryTimelineSkeletonEntity>> operator()(GlobalGalleryListRequestEntity params) {
        return m_repository->getGalleryTimeline(std::move(params));
    }
};

class GalleryGetStatisticsUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<GalleryStatisticsEntity>> operator()(GalleryStatisticsParams params) {
        // The repository takes includeHidden first, the reverse of the field order in the params;
        // both are bool, so a swap would compile unnoticed.
        return m_repository->getGalleryStatistics(params.familyId, params.includeHidden,
                                                  params.myCollectionOnly);
    }
};

// Refreshes unconditionally and leaves GalleryCategoryScopeMemory alone, so
// LoadGalleryCategoriesUsecase still decides by its own last refresh.
class RefreshUsedCategoriesUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<QList<GalleryCategoryEntity>>> operator()(RefreshUsedCategoriesParams params) {
        return m_repository->refreshUsedCategories(params.familyId, params.mediaType);
    }
};

// Takes no scope: the cache holds whatever the last refresh put there.
class GetCachedCategoriesUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<QList<GalleryCategoryEntity>>> operator()() {
        return m_repository->getCachedCategories();
    }
};

// The answer carries both flags of the file, the form that GalleryTimelineOps::applyFlags writes
// onto a loaded tree.
class SetFavoriteUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<MediaFlagEntity>> operator()(SetFavoriteParams params) {
        return m_repository->setFavorite(params.fileId, params.isFavorite);
    }
};

class SetHiddenUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<MediaFlagEntity>> operator()(SetHiddenParams params) {
        return m_repository->setHidden(params.fileId, params.isHidden);
    }
};

class GetVideoInfoUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    QCoro::Task<Result<VideoInfoEntity>> operator()(qint64 fileId) {
        return m_repository->getVideoInfo(fileId);
    }
};

class RequestVideoQualityUsecase : public GalleryUsecaseBase {
public:
    using GalleryUsecaseBase::GalleryUsecaseBase;
    // The only height this use case requests.
    static constexpr int kFullHdHeight = 1080;
    QCoro::Task<Result<VideoQualityRequestResult>> operator()(RequestVideoQualityParams params) {
        return m_repository->requestVideoQuality(params.fileId, kFullHdHeight);
    }
};

// The scope key of the last successful category refresh; one per process, unset at start. Signing out
// forgets it with the rest of the user's local data: the emptied category table must be refilled at
// the next sign-in.
struct GalleryCategoryScopeMemory : public IUserDataStore {
    // Unset differs from every key, so the first load after a start or a wipe goes to the server.
    std::optional<QString> lastRefreshedScope;
    QCoro::Task<void> wipeUserData() override {
        lastRefreshedScope.reset();
        co_return;
    }
};

// Loads the categories of a gallery view: the cached ones at once, refreshed from the server only when
// the language, the space or the media type changed since the last successful refresh.
class LoadGalleryCategoriesUsecase : public GalleryUsecaseBase {
public:
    // The memory must not be null, as each load reads it. An empty languageCode function is
    // allowed and gives an empty language part in the key.
    LoadGalleryCategoriesUsecase(std::shared_ptr<IGlobalGalleryRepository> repository,
                                 std::shared_ptr<GalleryCategoryScopeMemory> memory,
                                 std::function<QString()> languageCode)
        : GalleryUsecaseBase(std::move(repository))
        , m_memory(std::move(memory))
        , m_languageCode(std::move(languageCode)) {}

    static QString scopeKey(const QString& languageCode, std::optional<qint64> familyId, int mediaType);

    // The category tree to show; never fails (no categories when nothing could be read).
    QCoro::Task<QList<GalleryCategoryEntity>> operator()(RefreshUsedCategoriesParams params);

private:
    // Shared, so that separate instances see the same last refresh and do not repeat it.
    std::shared_ptr<GalleryCategoryScopeMemory> m_memory;
    // Asked on each load, so a language switch is noticed without building a new use case.
    std::function<QString()> m_languageCode;
};
