#pragma once

#include "core/di/service_locator.h"

// The HTTP layer's rows of the server-interface module: the three interceptors and the two clients
// (IHttpClient without a name is the authenticated one, "publicClient" the public one).
void registerNetworkServices(ServiceLocator& locator);

inline const QString kPublicClientName = QStringLiteral("publicClient");
