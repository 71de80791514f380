#pragma once

class ServiceLocator;

// The editor's state holder (a new one per page, made with its MemoryEditorArgs) and its page's route.
void registerMemoryEditorBlocs(ServiceLocator& locator);
void registerMemoryEditorPages(ServiceLocator& locator);
