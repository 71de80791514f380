/*
 * Fetches the profile with one GET and reduces the JSON answer to the storage used and the AI
 * switch. The request and its parsing form one callable, which makeRequest turns into a Result.
 */
#pragma once

#include "core/error/make_request.h"
#include "core/network/api_base.h"
#include "core/network/json_read.h"
#include "domain/profile/profile_snapshot_source.h"

// Stands in for the profile feature's adapters in tests against the stand-in: reads GET "/auth/me".
class MeProfileSources : public ApiBase, public IProfileSnapshotSource {
public:
    using ApiBase::ApiBase;

    QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() override {
        // As a coroutine lambda, it keeps the captured this in the closure, so both the closure
        // and this object must outlive the request.
        std::function<QCoro::Task<ProfileSnapshot>()> call = [this]() -> QCoro::Task<ProfileSnapshot> {
            HttpRequest r;
            r.path = QStringLiteral("/auth/me");
            const QJsonObject me = co_await sendForObject(std::move(r));
            ProfileSnapshot snapshot;
            // A missing "storage" reads as an empty object.
            snapshot.usedBytes =
                Json::toInt(me.value(QStringLiteral("storage")).toObject(), QStringLiteral("used_bytes"));
            snapshot.aiEnabled =
                Json::toBool(me.value(QStringLiteral("user")).toObject(), QStringLiteral("ai_enabled"), true);
            co_return snapshot;
        };
        co_return co_await makeRequest<ProfileSnapshot>(std::move(call));
    }
};
