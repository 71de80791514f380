#pragma once

#include "domain/settings/settings_entity.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AiAccessCache;
class ClearCacheUsecase;
class GetCacheSizeUsecase;
class GetProfileUsecase;
class IAppInfoService;
class ISnackbarService;
class LogoutUsecase;
class SetUserAiUsecase;

enum class SettingsStatus { initial, loading, loaded, failure, signedOut };

// The settings section: who is signed in, the preview cache, the personal AI switch, the version, and
// sign-out. Outside the loaded state only load and sign-out count. A holder that goes away while a
// request runs emits nothing afterwards.
class SettingsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(SettingsEntity settings READ settings NOTIFY stateChanged)
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
public:
    struct Deps {
        std::shared_ptr<GetSettingsUsecase> getSettings;
        std::shared_ptr<GetProfileUsecase> getProfile;
        std::shared_ptr<SetUserAiUsecase> setUserAi;
        std::shared_ptr<AiAccessCache> aiCache;
        std::shared_ptr<LogoutUsecase> logout;
        std::shared_ptr<IAppInfoService> appInfo;
        std::shared_ptr<GetCacheSizeUsecase> cacheSize;
        std::shared_ptr<ClearCacheUsecase> clearCache;
        std::shared_ptr<ISnackbarService> notices;
        static Deps fromLocator();
    };
    explicit SettingsBloc(QObject* parent = nullptr);
    SettingsBloc(Deps deps, QObject* parent = nullptr);
    ~SettingsBloc() override;

    SettingsStatus status() const { return m_status; }
    QString statusName() const;
    const SettingsEntity& settings() const { return m_settings; }
    QString version() const { return m_version; }
    QString failureMessage() const { return m_failure; }

    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void changeAi(bool enabled) { QCoro::connect(handleAiChanged(enabled), this, [] {}); }
    Q_INVOKABLE void clearCache() { QCoro::connect(handleClearCache(), this, [] {}); }
    Q_INVOKABLE void signOut() { QCoro::connect(handleSignOut(), this, [] {}); }
    Q_INVOKABLE void showNotice(const QString& message) const;
    // The native name of a language code (Russian for an unknown one, as the pickers do).
    Q_INVOKABLE static QString languageName(const QString& code);
    // Replaces the whole page stack with the sign-in screen (after sign-out).
    Q_INVOKABLE void goToSignin();

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleAiChanged(bool enabled);
    QCoro::Task<void> handleClearCache();
    QCoro::Task<void> handleSignOut();

signals:
    void stateChanged();

private:
    QCoro::Task<QString> cacheSizeLabel();
    void setState(SettingsStatus status, SettingsEntity settings, QString version, QString failure = {});

    Deps m_deps;
    SettingsStatus m_status = SettingsStatus::initial;
    SettingsEntity m_settings;
    QString m_version;
    QString m_failure;
};
