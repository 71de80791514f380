/*
 * Translates what Qt reports about the network into connection kinds. Both change signals lead to
 * one fresh reading through currentKinds(), which hands the two reported values to the static
 * kindsFor(). Without a back end nothing is connected and the answer stays wired.
 */
#include "core/platform/linux/network_information_monitor.h"

#include <QNetworkInformation>

NetworkInformationMonitor::NetworkInformationMonitor(QObject* parent) : IConnectivityMonitor(parent) {
    m_hasBackend = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (!m_hasBackend)
        return;
    auto* info = QNetworkInformation::instance();
    // Reads both values anew whichever signal fired, so listeners get the whole current answer and
    // may get the same one twice.
    auto notify = [this] { emit kindsChanged(currentKinds()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
    connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
}

QList<ConnectionKind> NetworkInformationMonitor::currentKinds() const {
    if (!m_hasBackend)
        return {ConnectionKind::Ethernet};
    auto* info = QNetworkInformation::instance();
    return kindsFor(info->reachability(), info->transportMedium());
}

QList<ConnectionKind> NetworkInformationMonitor::kindsFor(QNetworkInformation::Reachability reachability,
                                                          QNetworkInformation::TransportMedium medium) {
    // Only an outright disconnect gives None. Any other reachability, even Unknown, is decided by
    // the medium: Unknown over WiFi gives Wifi.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectionKind::None};
    switch (medium) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectionKind::Wifi};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectionKind::Ethernet};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectionKind::Mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectionKind::Bluetooth};
    case QNetworkInformation::TransportMedium::Unknown:
        return {ConnectionKind::Ethernet};
    }
    return {ConnectionKind::Ethernet};
}
