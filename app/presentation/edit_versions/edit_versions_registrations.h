#pragma once

class ServiceLocator;

// The edit history's state holder, made for one photo (EditVersionsArgs).
void registerEditVersionsBlocs(ServiceLocator& locator);
