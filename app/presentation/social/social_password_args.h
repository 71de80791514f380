#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The argument of "/social-password": the server's registration ticket and the provider's name.
struct SocialPasswordArgs {
    Q_GADGET
    QML_VALUE_TYPE(socialPasswordArgs)
    Q_PROPERTY(QString ticket MEMBER ticket)
    Q_PROPERTY(QString providerName MEMBER providerName)
public:
    QString ticket;
    QString providerName; // empty when unknown
    bool operator==(const SocialPasswordArgs&) const = default;
};
