#include "core/di/service_locator.h"

#include <cxxabi.h>
#include <vector>

namespace {
QString readableName(const std::type_index& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}
} // namespace

std::any ServiceLocator::resolve(const Key& k, const std::any& args) {
    auto it = m_entries.find(k);
    if (it == m_entries.end()) {
        throw ServiceLocatorError("Nothing registered for " + readableName(k.first).toStdString() +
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

QStringList ServiceLocator::buildEach() {
    std::vector<Key> keys;
    for (const auto& [key, entry] : m_entries)
        if (!entry->takesArguments)
            keys.push_back(key);
    QStringList failures;
    for (const Key& k : keys) {
        try {
            (void)resolve(k, {});
        } catch (const std::exception& e) {
            failures << readableName(k.first) + (k.second.isEmpty() ? QString() : QLatin1Char('/') + k.second) +
                            QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return failures;
}

ServiceLocator& sl() {
    static ServiceLocator instance;
    return instance;
}
