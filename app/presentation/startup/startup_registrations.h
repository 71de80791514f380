#pragma once

class ServiceLocator;

// Puts the start page on "/".
void registerStartupPages(ServiceLocator& locator);
