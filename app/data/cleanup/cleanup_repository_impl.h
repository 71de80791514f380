#pragma once

#include "data/cleanup/cleanup_api.h"
#include "domain/cleanup/cleanup_repository.h"

#include <QUrl>

#include <memory>

// The clean-up review over CleanupApi: every call through the request wrapper, preview addresses
// made absolute against the server's base address. A decision or undo the server answers with
// {"success": false} is a failure: the server did not take it.
class CleanupRepositoryImpl : public ICleanupRepository {
public:
    CleanupRepositoryImpl(std::shared_ptr<CleanupApi> api, QUrl baseUri)
        : m_api(std::move(api))
        , m_baseUri(std::move(baseUri)) {}

    QCoro::Task<Result<CleanupStatsEntity>> getStats(std::optional<qint64> familyId) override;
    QCoro::Task<Result<CleanupStackEntity>> getStack(std::optional<qint64> familyId, qint64 limit) override;
    QCoro::Task<Result<std::optional<CleanupStatsEntity>>>
    decide(qint64 mediaId, CleanupDecision decision, std::optional<qint64> familyId) override;
    QCoro::Task<Result<std::optional<CleanupStatsEntity>>> undo(qint64 mediaId,
                                                                std::optional<qint64> familyId) override;

private:
    std::shared_ptr<CleanupApi> m_api;
    QUrl m_baseUri;
};

inline const QString kCleanupRefused = QStringLiteral("The server did not accept the change");
