#pragma once

#include "core/network/http_interceptor.h"
#include "core/services/appearance_config_service.h"

#include <memory>

// Sends the application's language code (read anew for every request) as "Accept-Language".
class AcceptLanguageInterceptor : public IHttpInterceptor {
public:
    explicit AcceptLanguageInterceptor(std::shared_ptr<IAppearanceConfigService> appearance);
    QCoro::Task<void> onRequest(HttpRequestContext& context) override;

private:
    std::shared_ptr<IAppearanceConfigService> m_appearance;
};
