#pragma once

class ServiceLocator;

// The one push-notification service of the process.
void registerPushServices(ServiceLocator& locator);
