#pragma once

#include "core/platform/connectivity_monitor.h"

// Connection kinds from QNetworkInformation (NetworkManager on Linux). A desktop without a back end
// that reports anything counts as wired, so backups do not wait for a report that never comes.
class NetworkInformationMonitor : public IConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationMonitor(QObject* parent = nullptr);
    QList<ConnectionKind> currentKinds() const override;

private:
    bool m_hasBackend = false;
};
