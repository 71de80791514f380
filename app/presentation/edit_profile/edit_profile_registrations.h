#pragma once

class ServiceLocator;

// The edit-profile form's state holder and its narrow page.
void registerEditProfileBlocs(ServiceLocator& locator);
