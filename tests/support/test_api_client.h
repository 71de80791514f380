#pragma once

#include "fakes.h"

#include "core/network/http_client_factory.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"

#include <QUrl>

// The services behind the authenticated HTTP client, in memory, and the client wired from them as
// the App wires it. Suites that talk to a server (usually the stand-in) derive their harness from it.
struct TestApiClient {
    std::shared_ptr<FakeSecureStore> secure = std::make_shared<FakeSecureStore>();
    std::shared_ptr<LocalStorageService> tokens = std::make_shared<LocalStorageService>(secure);
    std::shared_ptr<AppLoggerImpl> logger = std::make_shared<AppLoggerImpl>();
    std::shared_ptr<FakeClock> expiryClock = std::make_shared<FakeClock>();
    std::shared_ptr<SessionExpiryNotifierImpl> notifier =
        std::make_shared<SessionExpiryNotifierImpl>(expiryClock);
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> appearance =
        std::make_shared<AppearanceConfigServiceImpl>(prefs);

    std::shared_ptr<ApiHttpClient> makeClient(const QUrl& base,
                                              const InterceptorLogger& requestLog = InterceptorLogger()) const {
        HttpClientOptions options;
        options.baseAddress = [base] { return base; };
        return HttpClientFactory::createClient(std::make_shared<AcceptLanguageInterceptor>(appearance),
                                               std::make_shared<InterceptorWrapper>(tokens, logger, notifier),
                                               requestLog, options);
    }
};
