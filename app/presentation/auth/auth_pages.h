#pragma once

class ServiceLocator;

// Puts the sign-in and sign-up screens on their routes.
void registerAuthPages(ServiceLocator& locator);
// Their state holders (the forms and the social buttons), built as their screens build them.
void registerAuthBlocs(ServiceLocator& locator);
