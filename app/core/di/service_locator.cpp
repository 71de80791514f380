/*
 * Looks up registrations by type and name and runs their recipes. Typed and by-name requests both
 * go through resolve, which applies the lifetime rule and counts builds; by-name requests first
 * find the key by readable type name and then unwrap the result. Recipes may call back into the
 * locator while they run, so keys and entries are copied before one is started.
 */
#include "core/di/service_locator.h"

#include <cxxabi.h>
#include <vector>

QString ServiceLocator::readableName(const std::type_index& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. By-name requests compare against this
    // same text.
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    // __cxa_demangle allocates with malloc, so the caller frees the result; freeing null is
    // harmless.
    std::free(demangled);
    return name;
}

std::any ServiceLocator::resolve(const Key& k, const std::any& args) {
    auto it = m_entries.find(k);
    if (it == m_entries.end()) {
        throw ServiceLocatorError("Nothing registered for " + readableName(k.first).toStdString() +
                                  (k.second.isEmpty() ? "" : " named " + k.second.toStdString()));
    }
    auto entry = it->second; // keeps the entry alive if a recipe re-registers it
    switch (entry->lifetime) {
    case Lifetime::instance:
        return entry->instance;
    case Lifetime::lazySingleton:
        // The test is whether a result was stored, not whether it is non-null: a recipe that
        // returns a null pointer is not run again.
        if (!entry->instance.has_value()) {
            entry->instance = entry->recipe(*this, args);
            ++entry->builds;
        }
        return entry->instance;
    case Lifetime::factory:
    case Lifetime::factoryWithArguments:
        break;
    }
    // Nothing is stored here, so two requests run the recipe twice and raise the count by 2.
    std::any made = entry->recipe(*this, args);
    ++entry->builds;
    return made;
}

QStringList ServiceLocator::buildEach() {
    // Keys are collected first because a recipe may change m_entries, which could invalidate a
    // running iteration.
    std::vector<Key> keys;
    for (const auto& [key, entry] : m_entries)
        if (entry->lifetime != Lifetime::factoryWithArguments)
            keys.push_back(key);
    QStringList failures;
    for (const Key& k : keys) {
        try {
            (void)resolve(k, {});
        } catch (const std::exception& e) {
            // A named row reads "Type/name: reason", an unnamed one "Type: reason".
            failures << readableName(k.first) + (k.second.isEmpty() ? QString() : QLatin1Char('/') + k.second) +
                            QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return failures;
}

QList<ServiceLocator::Registration> ServiceLocator::registrations() const {
    QList<Registration> out;
    for (const auto& [key, entry] : m_entries)
        out.append(Registration{readableName(key.first), key.second, entry->lifetime, entry->builds, entry->module});
    return out;
}

ServiceLocator::Requested ServiceLocator::request(const QString& type, const QString& name, const std::any& args) {
    for (const auto& [key, entry] : m_entries) {
        if (key.second != name || readableName(key.first) != type)
            continue;
        // The key is copied because the reference points into the map, and its row may be removed
        // while the recipe runs.
        const Key found = key;
        const auto keep = entry; // the recipe may re-register it
        // The entry's unwrap still knows the registered type, so it can restore the pointer and
        // its QObject side from the std::any.
        return keep->unwrap(resolve(found, args));
    }
    throw ServiceLocatorError("Nothing registered for " + type.toStdString() +
                              (name.isEmpty() ? "" : " named " + name.toStdString()));
}

ServiceLocator::Requested ServiceLocator::requestFromValue(const QString& type, const QVariant& value) {
    for (const auto& [key, entry] : m_entries) {
        // Only unnamed rows can be reached this way.
        if (!key.second.isEmpty() || readableName(key.first) != type)
            continue;
        const Key found = key;
        const auto keep = entry; // the recipe may re-register it
        // Stays empty for rows without arguments, whose recipes ignore it.
        std::any args;
        if (keep->lifetime == Lifetime::factoryWithArguments) {
            if (!keep->argumentsFromValue)
                throw ServiceLocatorError(type.toStdString() + " takes arguments no screen can give");
            args = keep->argumentsFromValue(value);
        }
        return keep->unwrap(resolve(found, args));
    }
    throw ServiceLocatorError("Nothing registered for " + type.toStdString());
}

bool ServiceLocator::takesArguments(const QString& type) const {
    for (const auto& [key, entry] : m_entries)
        if (key.second.isEmpty() && readableName(key.first) == type)
            return entry->lifetime == Lifetime::factoryWithArguments;
    return false;
}

ServiceLocator& sl() {
    // Constructed on the first call, so it is ready even when used during static initialisation.
    static ServiceLocator instance;
    return instance;
}
