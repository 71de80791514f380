#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>

class ServiceLocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The one process-wide registry of services, repositories, server interfaces, use cases and state
// holders. Registrations are recipes; lazy singletons are built on first request and kept, factories
// build anew on every request. A recipe that throws is not kept and runs again on the next request.
class ServiceLocator {
public:
    template <typename T> using Ptr = std::shared_ptr<T>;

    template <typename T> void registerLazySingleton(std::function<Ptr<T>(ServiceLocator&)> recipe, const QString& name = {}) {
        auto entry = std::make_shared<Entry>();
        entry->singleton = true;
        entry->recipe = [recipe](ServiceLocator& sl, const std::any&) -> std::any { return recipe(sl); };
        m_entries[key<T>(name)] = entry;
    }

    template <typename T> void registerSingleton(Ptr<T> instance, const QString& name = {}) {
        auto entry = std::make_shared<Entry>();
        entry->singleton = true;
        entry->instance = instance;
        m_entries[key<T>(name)] = entry;
    }

    template <typename T> void registerFactory(std::function<Ptr<T>(ServiceLocator&)> recipe, const QString& name = {}) {
        auto entry = std::make_shared<Entry>();
        entry->recipe = [recipe](ServiceLocator& sl, const std::any&) -> std::any { return recipe(sl); };
        m_entries[key<T>(name)] = entry;
    }

    // A factory whose requests carry arguments (packed in a tuple or a struct of the caller's choice).
    template <typename T, typename Args> void registerFactoryParam(std::function<Ptr<T>(ServiceLocator&, const Args&)> recipe) {
        auto entry = std::make_shared<Entry>();
        entry->takesArguments = true;
        entry->recipe = [recipe](ServiceLocator& sl, const std::any& args) -> std::any {
            return recipe(sl, std::any_cast<const Args&>(args));
        };
        m_entries[key<T>(QString())] = entry;
    }

    template <typename T> Ptr<T> get(const QString& name = {}) { return std::any_cast<Ptr<T>>(resolve(key<T>(name), {})); }

    template <typename T, typename Args> Ptr<T> getWith(const Args& args) {
        return std::any_cast<Ptr<T>>(resolve(key<T>(QString()), std::any(args)));
    }

    template <typename T> bool isRegistered(const QString& name = {}) const { return m_entries.count(key<T>(name)) > 0; }

    template <typename T> void unregister(const QString& name = {}) { m_entries.erase(key<T>(name)); }

    // Builds every registration that needs no arguments once; returns one line per recipe that failed
    // (a missing registration it depends on, say), naming the type and the reason. For the test that
    // walks the filled locator.
    QStringList buildEach();

    // Drops every registration (tests only; the application fills the locator once).
    void reset() { m_entries.clear(); }

private:
    struct Entry {
        bool singleton = false;
        bool takesArguments = false;
        std::any instance;
        std::function<std::any(ServiceLocator&, const std::any&)> recipe;
    };
    using Key = std::pair<std::type_index, QString>;

    template <typename T> static Key key(const QString& name) { return {std::type_index(typeid(T)), name}; }

    std::any resolve(const Key& k, const std::any& args);

    std::map<Key, std::shared_ptr<Entry>> m_entries;
};

// The process-wide locator.
ServiceLocator& sl();
