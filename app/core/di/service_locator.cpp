#include "core/di/service_locator.h"

std::any ServiceLocator::resolve(const Key& k, const std::any& args) {
    auto it = m_entries.find(k);
    if (it == m_entries.end()) {
        throw ServiceLocatorError(std::string("Nothing registered for ") + k.first.name() +
                                  (k.second.isEmpty() ? "" : " named " + k.second.toStdString()));
    }
    auto entry = it->second; // keeps the entry alive if a recipe re-registers it
    if (entry->singleton) {
        if (!entry->instance.has_value())
            entry->instance = entry->recipe(*this, args);
        return entry->instance;
    }
    return entry->recipe(*this, args);
}

ServiceLocator& sl() {
    static ServiceLocator instance;
    return instance;
}
