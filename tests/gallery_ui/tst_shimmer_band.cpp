// The placeholder's shimmer band as the window draws it: the diagonal ramp where its index and the
// shimmer put it, neighbours a sixteenth of a cycle apart, and nothing outside the tile's rounded
// corners.
#include "presentation/global_gallery/shimmer_band.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {
constexpr int kSide = 120;
constexpr double kRadius = 16;
constexpr double kPeak = 0.5;

// The band alone, white over black, so a pixel's level is the band's opacity.
QImage drawn(int index, double shimmer) {
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(kSide, kSide);
    ShimmerBand band(window.contentItem());
    band.setSize(QSizeF(kSide, kSide));
    band.setIndex(index);
    band.setShimmer(shimmer);
    band.setPeak(kPeak);
    band.setRadius(kRadius);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grabWindow();
}

double levelAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) / 255.0; }
} // namespace

class TestShimmerBand : public QObject {
    Q_OBJECT
private slots:
    void centreFollowsIndexAndShimmer_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("shimmer");
        QTest::addColumn<double>("centre");
        QTest::newRow("start") << 0 << 0.0 << -1.6;
        QTest::newRow("half a cycle") << 0 << 0.5 << 0.0;
        QTest::newRow("a neighbour is a sixteenth on") << 1 << 0.5 << 0.2;
        QTest::newRow("eight apart is the same") << 9 << 0.5 << 0.2;
        QTest::newRow("negative index") << -7 << 0.5 << 0.2;
        QTest::newRow("wraps past the end") << 4 << 0.9 << -1.12;
    }
    void centreFollowsIndexAndShimmer() {
        QFETCH(int, index);
        QFETCH(double, shimmer);
        QFETCH(double, centre);
        QVERIFY(qAbs(ShimmerBand::bandCentre(index, shimmer) - centre) < 1e-9);
    }

    void drawsTheRampWhereItStands_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("shimmer");
        QTest::newRow("centred") << 0 << 0.5;
        QTest::newRow("left of centre") << 3 << 0.2;
        QTest::newRow("entering on the left") << 0 << 0.1;
        QTest::newRow("leaving on the right") << 6 << 0.6;
    }
    void drawsTheRampWhereItStands() {
        QFETCH(int, index);
        QFETCH(double, shimmer);
        const QImage image = drawn(index, shimmer);
        QVERIFY(!image.isNull());
        const double x = ShimmerBand::bandCentre(index, shimmer);
        double worst = 0;
        // Inside the rounded square, away from its edges.
        for (int py = 24; py < kSide - 24; py += 6)
            for (int px = 24; px < kSide - 24; px += 6) {
                const double u = 2 * (px + 0.5) / kSide - 1;
                const double v = 2 * (py + 0.5) / kSide - 1;
                worst = std::max(worst, qAbs(levelAt(image, px, py) - ShimmerBand::alphaAt(u, v, x, kPeak)));
            }
        QVERIFY2(worst < 0.03, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
    }

    // The band's peak line runs from bottom left to top right; a corner the rounding cuts away
    // stays the background's even where the band crosses it.
    void nothingOutsideTheRoundedCorners() {
        for (const double shimmer : {0.2, 0.35, 0.5, 0.65, 0.8}) {
            const QImage image = drawn(0, shimmer);
            QVERIFY(!image.isNull());
            for (const QPoint corner : {QPoint(1, 1), QPoint(kSide - 2, 1), QPoint(1, kSide - 2),
                                        QPoint(kSide - 2, kSide - 2)})
                QCOMPARE(qGray(image.pixel(corner)), 0);
        }
        // And it is drawn at all near those corners' arcs on some frame.
        double brightest = 0;
        for (const double shimmer : {0.2, 0.35, 0.5, 0.65, 0.8})
            brightest = std::max(brightest, levelAt(drawn(0, shimmer), 8, 8));
        QVERIFY(brightest > 0.05);
    }
};

QTEST_MAIN(TestShimmerBand)
#include "tst_shimmer_band.moc"
