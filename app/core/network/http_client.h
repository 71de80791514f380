#pragma once

#include "core/network/http_types.h"

#include <QCoroTask>

// An HTTP client: the authenticated one (bearer token, language, session end) or the public one.
// send() answers the response for a success status and throws TransportError for everything else.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};
