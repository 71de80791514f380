#pragma once

class ServiceLocator;

// The process-wide workspace holder (the current space) and what listens to it.
void registerWorkspaceBlocs(ServiceLocator& locator);
