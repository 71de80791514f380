/*
 * Reduces the monitor's list of connection kinds to two flags, on request in current() and
 * whenever the monitor reports a change.
 */
#include "core/services/connectivity_service.h"

// Flags are raised but not lowered, so order and duplicates do not matter: an empty list is
// offline, and None together with Wifi sets both.
NetworkStatus NetworkStatus::fromKinds(const QList<ConnectionKind>& kinds) {
    NetworkStatus status;
    for (ConnectionKind kind : kinds) {
        if (kind != ConnectionKind::None)
            status.isOnline = true;
        if (kind == ConnectionKind::Wifi || kind == ConnectionKind::Ethernet)
            status.isWifiOrEthernet = true;
    }
    return status;
}

ConnectivityServiceImpl::ConnectivityServiceImpl(std::shared_ptr<IConnectivityMonitor> monitor, QObject* parent)
    : IConnectivityService(parent), m_monitor(std::move(monitor)) {
    connect(m_monitor.get(), &IConnectivityMonitor::kindsChanged, this,
            [this](const QList<ConnectionKind>& kinds) { emit changed(NetworkStatus::fromKinds(kinds)); });
}

QCoro::Task<NetworkStatus> ConnectivityServiceImpl::current() { co_return NetworkStatus::fromKinds(m_monitor->currentKinds()); }
