// The monitor's mapping from Qt's own reachability and medium values to connection kinds.
#include "core/platform/linux/network_information_monitor.h"

#include <QtTest>

using R = QNetworkInformation::Reachability;
using M = QNetworkInformation::TransportMedium;


// The mapping is called as a static function with made-up values, so no network backend, running
// monitor or GUI application is needed.
class TestNetworkInformationMonitor : public QObject {
    Q_OBJECT
private slots:
    // The kind travels as int, so a mismatch prints two numbers.
    void kinds_data() {
        QTest::addColumn<R>("reachability");
        QTest::addColumn<M>("medium");
        QTest::addColumn<int>("kind");
        QTest::newRow("wifi online") << R::Online << M::WiFi << int(ConnectionKind::Wifi);
        QTest::newRow("ethernet online") << R::Online << M::Ethernet << int(ConnectionKind::Ethernet);
        QTest::newRow("cellular online") << R::Online << M::Cellular << int(ConnectionKind::Mobile);
        QTest::newRow("bluetooth online") << R::Online << M::Bluetooth << int(ConnectionKind::Bluetooth);
        // An unidentified medium counts as Ethernet unless the reachability is Disconnected; the
        // next two rows pin the same result for Local and Unknown.
        QTest::newRow("vpn or bridge online (unknown medium)") << R::Online << M::Unknown << int(ConnectionKind::Ethernet);
        QTest::newRow("unknown medium on the local network") << R::Local << M::Unknown << int(ConnectionKind::Ethernet);
        QTest::newRow("unknown reachability, unknown medium") << R::Unknown << M::Unknown << int(ConnectionKind::Ethernet);
        // Disconnected outranks the medium: even WiFi gives None in the row below.
        QTest::newRow("disconnected") << R::Disconnected << M::Unknown << int(ConnectionKind::None);
        QTest::newRow("disconnected wifi") << R::Disconnected << M::WiFi << int(ConnectionKind::None);
    }
    void kinds() {
        QFETCH(R, reachability);
        QFETCH(M, medium);
        QFETCH(int, kind);
        const auto kinds = NetworkInformationMonitor::kindsFor(reachability, medium);
        // The size is checked first because constFirst() must not be called on an empty list; a
        // failed QCOMPARE leaves the method.
        QCOMPARE(kinds.size(), 1);
        QCOMPARE(int(kinds.constFirst()), kind);
    }
};

QTEST_GUILESS_MAIN(TestNetworkInformationMonitor)
#include "tst_network_information_monitor.moc"
