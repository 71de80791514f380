#pragma once

class ServiceLocator;

// Puts the sign-in and sign-up screens on their routes.
void registerAuthPages(ServiceLocator& locator);
