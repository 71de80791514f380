#pragma once

class ServiceLocator;

// Puts the start page on "/".
void registerStartupPages(ServiceLocator& locator);
// The start page's state holder, built as the page builds it.
void registerStartupBlocs(ServiceLocator& locator);
