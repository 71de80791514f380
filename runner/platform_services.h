#pragma once

#include "core/platform/platform_registry.h"

// Registers this desktop's native services, in the runner's fixed order.
void registerPlatformServices(PlatformRegistry& registry);
