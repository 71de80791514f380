#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <map>
#include <memory>
#include <typeindex>

// The native services the runner registers, in its fixed order, before the first frame.
// The App reaches a service only through its facade interface, asked for here by type.
class PlatformRegistry {
public:
    template <typename Facade> void add(const QString& name, std::shared_ptr<Facade> service) {
        m_order << name;
        if (service)
            m_services[std::type_index(typeid(Facade))] = service;
    }
    // A service that only takes its registrar and offers nothing to the App.
    void addRegistrarOnly(const QString& name) { m_order << name; }

    template <typename Facade> std::shared_ptr<Facade> get() const {
        auto it = m_services.find(std::type_index(typeid(Facade)));
        if (it == m_services.end())
            return nullptr;
        return std::any_cast<std::shared_ptr<Facade>>(it->second);
    }
    const QStringList& order() const { return m_order; }

private:
    QStringList m_order;
    std::map<std::type_index, std::any> m_services;
};
