#pragma once

#include "core/platform/connectivity_monitor.h"

#include <QNetworkInformation>

// Connection kinds from QNetworkInformation (NetworkManager on Linux). A desktop without a back end
// that reports anything counts as wired, so backups do not wait for a report that never comes.
class NetworkInformationMonitor : public IConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationMonitor(QObject* parent = nullptr);
    QList<ConnectionKind> currentKinds() const override;

    // The kinds for what Qt reports. Qt cannot name VPN, WireGuard or bridged links and reports them
    // as an unknown medium; on this desktop a reachable connection of unknown medium counts as wired.
    static QList<ConnectionKind> kindsFor(QNetworkInformation::Reachability reachability,
                                          QNetworkInformation::TransportMedium medium);

private:
    bool m_hasBackend = false;
};
