#pragma once

#include "presentation/navigation/navigation_service.h"

#include <functional>
#include <memory>

// Selects the personal space of the locator's workspace holder, when one is registered.
std::function<void()> personalSpaceSelector();

// Where sign-in and sign-up both go once a session exists: the personal space, then home.
void enterHome(const std::function<void()>& selectPersonalSpace, const std::shared_ptr<INavigationService>& navigation);
