/*
 * Builds the category tree from the local cache, replaced by the server's answer when the scope
 * key differs from the remembered one. A failed refresh leaves the cached list in use and the key
 * unchanged, so the next call tries again.
 */
#include "domain/global_gallery/global_gallery_usecases.h"

// Gives "en:42:1" for family 42 and "en:me:1" without a family.
QString LoadGalleryCategoriesUsecase::scopeKey(const QString& languageCode, std::optional<qint64> familyId,
                                               int mediaType) {
    return languageCode + QLatin1Char(':') + (familyId ? QString::number(*familyId) : QStringLiteral("me")) +
           QLatin1Char(':') + QString::number(mediaType);
}

QCoro::Task<QList<GalleryCategoryEntity>>
LoadGalleryCategoriesUsecase::operator()(RefreshUsedCategoriesParams params) {
    // These copies keep both objects alive across the suspensions, even if this use case is
    // destroyed.
    auto repository = m_repository;
    auto memory = m_memory;
    // Everything of this object is read before the first suspension: the caller may drop it meanwhile.
    const QString key =
        scopeKey(m_languageCode ? m_languageCode() : QString(), params.familyId, params.mediaType);
    QList<GalleryCategoryEntity> working;
    const Result<QList<GalleryCategoryEntity>> cached = co_await repository->getCachedCategories();
    if (cached.ok())
        working = cached.value();
    if (!memory->lastRefreshedScope || *memory->lastRefreshedScope != key) {
        const Result<QList<GalleryCategoryEntity>> fresh =
            co_await repository->refreshUsedCategories(params.familyId, params.mediaType);
        if (fresh.ok()) {
            working = fresh.value();
            memory->lastRefreshedScope = key;
        }
    }
    co_return GalleryCategoryEntity::buildTree(working);
}
