#pragma once

class AppNavigationImpl;

// Puts the sign-in and sign-up screens on their routes.
void registerAuthPages(AppNavigationImpl& navigation);
