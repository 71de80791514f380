#pragma once

class ServiceLocator;

// The password change's state holder and its narrow page.
void registerChangePasswordBlocs(ServiceLocator& locator);
