#pragma once

#include "domain/profile/profile_identity_source.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The signed-in user as the sidebar card shows it: empty until the profile has loaded, and empty for
// good when no profile source is registered.
class HomeUserState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
public:
    explicit HomeUserState(QObject* parent = nullptr);
    explicit HomeUserState(std::shared_ptr<IProfileIdentitySource> source, QObject* parent = nullptr);

    QString userName() const { return m_identity.username; }
    QString email() const { return m_identity.email; }
    QString initial() const { return m_identity.username.left(1).toUpper(); }
    bool loaded() const { return m_loaded; }

    // ProfileLoadEvent: starts a load and returns at once.
    Q_INVOKABLE void load();
    QCoro::Task<void> handleLoad();

signals:
    void changed();

private:
    std::shared_ptr<IProfileIdentitySource> m_source;
    ProfileIdentity m_identity;
    bool m_loaded = false;
};
