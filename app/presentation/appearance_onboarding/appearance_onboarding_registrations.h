#pragma once

class ServiceLocator;

// A new AppearanceOnboardingBloc for each page that asks.
void registerAppearanceOnboardingBlocs(ServiceLocator& locator);
