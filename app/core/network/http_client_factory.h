#pragma once

#include "core/network/accept_language_interceptor.h"
#include "core/network/interceptor_logger.h"
#include "core/network/interceptor_wrapper.h"
#include "core/network/network_http_client.h"

#include <memory>

// Makes the two HTTP clients of the process.
class HttpClientFactory {
public:
    // The authenticated client: session interceptor, language, request log.
    static std::shared_ptr<ApiHttpClient> createClient(std::shared_ptr<AcceptLanguageInterceptor> language,
                                                       std::shared_ptr<InterceptorWrapper> session,
                                                       const InterceptorLogger& logger,
                                                       HttpClientOptions options = {});
    // The public client: language and request log; never a token, never an end of session.
    static std::shared_ptr<PublicHttpClient>
    createPublicClient(std::shared_ptr<AcceptLanguageInterceptor> language, const InterceptorLogger& logger,
                       HttpClientOptions options = {});
};
