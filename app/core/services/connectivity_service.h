/*
 * Describes the network as two flags, with current() for the state now and changed() for later
 * updates. The implementation derives both from a shared IConnectivityMonitor through
 * NetworkStatus::fromKinds().
 */
#pragma once

#include "core/platform/connectivity_monitor.h"

#include <QCoroTask>
#include <QObject>
#include <memory>

struct NetworkStatus {
    bool isOnline = false;
    bool isWifiOrEthernet = false;
    bool operator==(const NetworkStatus&) const = default;

    static NetworkStatus fromKinds(const QList<ConnectionKind>& kinds);
};
Q_DECLARE_METATYPE(NetworkStatus)

class IConnectivityService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<NetworkStatus> current() = 0;
signals:
    /* Sent for each report of the monitor, even when the flags come out as before. */
    void changed(NetworkStatus status);
};

class ConnectivityServiceImpl : public IConnectivityService {
    Q_OBJECT
public:
    explicit ConnectivityServiceImpl(std::shared_ptr<IConnectivityMonitor> monitor, QObject* parent = nullptr);
    QCoro::Task<NetworkStatus> current() override;

private:
    std::shared_ptr<IConnectivityMonitor> m_monitor;
};
