#pragma once

#include "core/network/api_base.h"
#include "data/realtime/realtime_models.h"

// GET "/realtime/token": the token, hub and topic of the server's event stream.
class RealtimeApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual QCoro::Task<RealtimeTokenResponse> getToken();
};

// GET "/jobs/status?ids=…": the processing state of media files.
class JobsApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual QCoro::Task<JobsStatusResponse> getStatus(QString ids);
};
