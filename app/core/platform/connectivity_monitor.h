#pragma once

#include <QList>
#include <QObject>

enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Vpn, Bluetooth, Other };

// Reports the current connection kinds of the computer and each change of them.
class IConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<ConnectionKind> currentKinds() const = 0;
signals:
    void kindsChanged(const QList<ConnectionKind>& kinds);
};
