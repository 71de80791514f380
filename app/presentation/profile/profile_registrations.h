#pragma once

class ServiceLocator;

// The profile's state holder and its pushed pages (the edit form, the password change, partners).
void registerProfileBlocs(ServiceLocator& locator);
