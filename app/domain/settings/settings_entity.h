/*
 * Carries the settings screen's values as a QML value type and fetches them through an abstract
 * repository. The use case passes the repository's task on unchanged, so success or failure
 * reaches the caller in the Result.
 */
#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// What the settings screen shows of the account and the device.
struct SettingsEntity {
    // The macro leaves the access private, hence the public label after the properties. They are
    // CONSTANT and have no change signal, so QML sees new data only when a whole new value is
    // assigned.
    Q_GADGET
    QML_VALUE_TYPE(settingsEntity)
    Q_PROPERTY(QString accountName MEMBER accountName CONSTANT)
    Q_PROPERTY(QString accountEmail MEMBER accountEmail CONSTANT)
    Q_PROPERTY(bool isAdmin MEMBER isAdmin CONSTANT)
    Q_PROPERTY(QString cacheSize MEMBER cacheSize CONSTANT)
    Q_PROPERTY(bool aiEnabled MEMBER aiEnabled CONSTANT)
    Q_PROPERTY(QString accountInitial READ accountInitial CONSTANT)
public:
    QString accountName;
    QString accountEmail;
    bool isAdmin = false;
    QString cacheSize;
    bool aiEnabled = true;

    // Worked out from the name on each read: "anna" gives "A".
    QString accountInitial() const { return accountName.isEmpty() ? QString() : accountName.left(1).toUpper(); }
    bool operator==(const SettingsEntity&) const = default;
};

// The fixed starting values of the screen; the profile and the cache fill them in.
class ISettingsRepository {
public:
    virtual ~ISettingsRepository() = default;
    virtual QCoro::Task<Result<SettingsEntity>> getSettings() = 0;
};

class GetSettingsUsecase {
public:
    explicit GetSettingsUsecase(std::shared_ptr<ISettingsRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~GetSettingsUsecase() = default;
    virtual QCoro::Task<Result<SettingsEntity>> operator()() { return m_repository->getSettings(); }

private:
    std::shared_ptr<ISettingsRepository> m_repository;
};
