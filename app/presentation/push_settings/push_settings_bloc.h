#pragma once

#include "domain/notifications/push_settings_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GetPushSettingsUsecase;
class SetNotificationsMuteUsecase;
class UpdatePushSettingsUsecase;

enum class PushSettingsStatus { loading, ready, failure };

struct PushSettingsState {
    PushSettingsStatus status = PushSettingsStatus::loading;
    bool allMuted = false;
    QList<PushSettingEntity> items;
    int saveErrorTick = 0; // grows with each failed save
    bool operator==(const PushSettingsState&) const = default;
};

// The local list with the server's values: the local order stays, server values win, categories the
// client did not know are appended in the server's order, and ones the server no longer lists stay.
// An empty server list leaves the local one as it is.
QList<PushSettingEntity> reconcilePushSettings(const QList<PushSettingEntity>& local,
                                               const QList<PushSettingEntity>& server);
// The icon of a category by its key.
QString pushSettingIcon(const QString& key);

// The push settings screen: the master switch and one switch per category, each change shown at once,
// sent, then replaced by the server's answer or undone with a notice (saveErrorTick).
class PushSettingsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool allMuted READ allMuted NOTIFY stateChanged)
    Q_PROPERTY(QVariantList items READ itemList NOTIFY stateChanged)
    Q_PROPERTY(int saveErrorTick READ saveErrorTick NOTIFY stateChanged)
public:
    struct Deps {
        std::shared_ptr<GetPushSettingsUsecase> get;
        std::shared_ptr<UpdatePushSettingsUsecase> update;
        std::shared_ptr<SetNotificationsMuteUsecase> mute;
        static Deps fromLocator();
    };
    explicit PushSettingsBloc(QObject* parent = nullptr);
    PushSettingsBloc(Deps deps, QObject* parent = nullptr);
    ~PushSettingsBloc() override;

    const PushSettingsState& state() const { return m_state; }
    QString statusName() const;
    bool allMuted() const { return m_state.allMuted; }
    QVariantList itemList() const;
    int saveErrorTick() const { return m_state.saveErrorTick; }
    Q_INVOKABLE QString iconFor(const QString& key) const { return pushSettingIcon(key); }
    // The floating notice (the page shows the save error whenever saveErrorTick moves).
    Q_INVOKABLE void showNotice(const QString& message) const;

    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void toggle(const QString& key, bool enabled) { QCoro::connect(handleToggle(key, enabled), this, [] {}); }
    Q_INVOKABLE void toggleMaster(bool enabled) { QCoro::connect(handleMaster(enabled), this, [] {}); }

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleToggle(QString key, bool enabled);
    QCoro::Task<void> handleMaster(bool enabled);

signals:
    void stateChanged();

private:
    void emitState(PushSettingsState next);

    Deps m_deps;
    PushSettingsState m_state;
};
