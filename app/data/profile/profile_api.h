/*
 * Declares coroutine calls that each send one request and return its decoded record, leaving
 * failures to surface as exceptions at the co_await.
 */
#pragma once

#include "core/network/api_base.h"
#include "data/profile/profile_models.h"

#include <QCoroTask>

// The typed client of "/auth/me", "/auth/ai" and "/profile/activity".
class ProfileApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~ProfileApi() = default;

    QCoro::Task<ProfileMeResponse> getMe();
    // Takes ready-made JSON, so the caller decides which keys are sent.
    QCoro::Task<ProfileMeResponse> updateMe(QJsonObject body);
    QCoro::Task<void> deleteMe();
    QCoro::Task<SetUserAiResponse> setUserAi(bool enabled);
    QCoro::Task<ProfileActivityModel> getActivity(std::optional<int> year = std::nullopt);
};
