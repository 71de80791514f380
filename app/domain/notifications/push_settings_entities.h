/*
 * Holds the push settings as plain values: a global mute flag beside a list of separately switched
 * kinds. The kinds are readable from QML but constant there, so a switch is changed by building a
 * new value.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One kind of push notification the server sends, by its key.
struct PushSettingEntity {
    Q_GADGET
    QML_VALUE_TYPE(pushSettingEntity)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
public:
    QString key;
    QString label;
    bool enabled = true;

    // Copies key and label unchanged, so the result still names the same kind; the original keeps
    // its old state.
    PushSettingEntity copyWith(bool newEnabled) const {
        PushSettingEntity copy = *this;
        copy.enabled = newEnabled;
        return copy;
    }
    bool operator==(const PushSettingEntity&) const = default;
};

struct PushSettingsEntity {
    bool allMuted = false;
    QList<PushSettingEntity> items; // in the server's order
    // Order counts: the same items in another order compare unequal.
    bool operator==(const PushSettingsEntity&) const = default;
};
