#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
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

    enum class Lifetime { instance, lazySingleton, factory, factoryWithArguments };

    // One registration as the walk over the filled locator reads it.
    struct Registration {
        QString type;     // the registered type's readable name
        QString name;     // the instance name, empty for most
        Lifetime lifetime;
        int builds = 0;   // instances its recipe has made
        QString module;   // the module that was filling the locator when it was registered
    };

    // One request made without naming the type: the instance, and the same object as a QObject when
    // it is one.
    struct Requested {
        std::shared_ptr<const void> object;
        QObject* qobject = nullptr;
    };

    template <typename T> void registerLazySingleton(std::function<Ptr<T>(ServiceLocator&)> recipe, const QString& name = {}) {
        auto entry = newEntry<T>(Lifetime::lazySingleton);
        entry->recipe = [recipe](ServiceLocator& sl, const std::any&) -> std::any { return recipe(sl); };
        m_entries[key<T>(name)] = entry;
    }

    template <typename T> void registerSingleton(Ptr<T> instance, const QString& name = {}) {
        auto entry = newEntry<T>(Lifetime::instance);
        entry->instance = instance;
        m_entries[key<T>(name)] = entry;
    }

    template <typename T> void registerFactory(std::function<Ptr<T>(ServiceLocator&)> recipe, const QString& name = {}) {
        auto entry = newEntry<T>(Lifetime::factory);
        entry->recipe = [recipe](ServiceLocator& sl, const std::any&) -> std::any { return recipe(sl); };
        m_entries[key<T>(name)] = entry;
    }

    // A factory whose requests carry arguments (packed in a tuple or a struct of the caller's choice).
    // fromValue reads them from the value a screen gives (a number, a map of QML values…), for the
    // screens that ask by name (requestFromValue); a row without it is asked from C++ only.
    template <typename T, typename Args>
    void registerFactoryParam(std::function<Ptr<T>(ServiceLocator&, const Args&)> recipe,
                              std::function<Args(const QVariant&)> fromValue = {}) {
        auto entry = newEntry<T>(Lifetime::factoryWithArguments);
        entry->recipe = [recipe](ServiceLocator& sl, const std::any& args) -> std::any {
            return recipe(sl, std::any_cast<const Args&>(args));
        };
        if (fromValue)
            entry->argumentsFromValue = [fromValue](const QVariant& value) { return std::any(fromValue(value)); };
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

    // Every registration with its lifetime, build count and module, for the tests that walk them.
    QList<Registration> registrations() const;
    // A request by the readable type name a Registration carries (arguments for a factory that takes
    // them, of the exact type its recipe reads). Throws as get() does.
    Requested request(const QString& type, const QString& name = {}, const std::any& args = {});
    // A request by type name as a screen makes it: a row made with arguments reads them from value
    // through the reader it was registered with (and throws without one); other rows ignore value.
    Requested requestFromValue(const QString& type, const QVariant& value);
    // Whether the row of that type name is a factory with arguments; false when none is registered.
    bool takesArguments(const QString& type) const;

    // Names the module whose registrations follow; initializeDependencies names each in turn.
    void beginModule(const QString& module) { m_module = module; }

    template <typename T> static QString typeName() { return readableName(std::type_index(typeid(T))); }

    // Drops every registration (tests only; the application fills the locator once).
    void reset() {
        m_entries.clear();
        m_module.clear();
    }

private:
    struct Entry {
        Lifetime lifetime = Lifetime::factory;
        int builds = 0;
        QString module;
        std::any instance;
        std::function<std::any(ServiceLocator&, const std::any&)> recipe;
        std::function<Requested(const std::any&)> unwrap;
        std::function<std::any(const QVariant&)> argumentsFromValue;
    };
    using Key = std::pair<std::type_index, QString>;

    template <typename T> static Key key(const QString& name) { return {std::type_index(typeid(T)), name}; }

    template <typename T> std::shared_ptr<Entry> newEntry(Lifetime lifetime) const {
        auto entry = std::make_shared<Entry>();
        entry->lifetime = lifetime;
        entry->module = m_module;
        entry->unwrap = [](const std::any& made) {
            const Ptr<T> object = std::any_cast<Ptr<T>>(made);
            Requested requested{object, nullptr};
            if constexpr (std::is_base_of_v<QObject, T>)
                requested.qobject = object.get();
            return requested;
        };
        return entry;
    }

    static QString readableName(const std::type_index& type);
    std::any resolve(const Key& k, const std::any& args);

    std::map<Key, std::shared_ptr<Entry>> m_entries;
    QString m_module;
};

// The process-wide locator.
ServiceLocator& sl();
