// The memories player's photo backdrop under a display: a picture of one sharp edge, blurred as the
// backdrop blurs it, has the profile of a Gaussian with a deviation of 32 pixels of the stage across
// that edge, whichever way the edge runs, and is darkened.
#include "app_entry.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
constexpr int kWidth = 1440;
constexpr int kHeight = 900;

// Where a falling profile first crosses `level`, between two samples.
double crossing(const QList<double>& profile, double level) {
    for (qsizetype i = 1; i < profile.size(); ++i)
        if (profile[i - 1] >= level && profile[i] < level)
            return double(i - 1) + (profile[i - 1] - level) / (profile[i - 1] - profile[i]);
    return -1;
}
} // namespace

class TestMemoriesPlayerBackdrop : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void blursWithTheStagesDeviation_data() {
        QTest::addColumn<bool>("across");
        QTest::newRow("an edge from top to bottom") << true;
        QTest::newRow("an edge from left to right") << false;
    }
    void blursWithTheStagesDeviation() {
        QFETCH(bool, across);
        // Light before the edge, dark after it, as large as the stage.
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (across ? x < kWidth / 2 : y < kHeight / 2)
                    picture.setPixel(x, y, qRgb(255, 255, 255));
        const QString file = m_dir.filePath(across ? QStringLiteral("across.png") : QStringLiteral("down.png"));
        QVERIFY(picture.save(file));

        QQmlApplicationEngine engine;
        Quillane::configureEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Quillane\n"
                          "Window { width: 1440; height: 900; visible: true; color: \"black\"\n"
                          "  MemoriesPlayerBackdrop { anchors.fill: parent; file: \"" +
                              QUrl::fromLocalFile(file).toEncoded() + "\" } }",
                          QUrl(QStringLiteral("qrc:/Quillane/backdrop_test.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = window->grabWindow(), qRed(shot.pixel(60, 60)) > 60), 20000);
        if (const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR"); !dir.isEmpty() && QDir().mkpath(dir))
            shot.save(dir + (across ? QStringLiteral("/memories_backdrop_across.png") : QStringLiteral("/memories_backdrop_down.png")));

        // The profile through the middle, from the light side to the dark one, as 1 … 0.
        QList<double> profile;
        const int length = across ? kWidth : kHeight;
        for (int i = 0; i < length; ++i)
            profile << qRed(across ? shot.pixel(i, kHeight / 2) : shot.pixel(kWidth / 2, i));
        const double light = profile.first();
        const double dark = profile.last();
        // Darkened: the white side shows at under half its light.
        QVERIFY2(light > 80 && light < 140, qPrintable(QString::number(light)));
        QVERIFY2(dark < 10, qPrintable(QString::number(dark)));
        for (double& v : profile)
            v = (v - dark) / (light - dark);
        // A Gaussian step falls from 84 % to 16 % over two deviations.
        const double high = crossing(profile, 0.8413);
        const double low = crossing(profile, 0.1587);
        QVERIFY(high > 0 && low > high);
        const double deviation = (low - high) / 2;
        qInfo("deviation across the edge: %.2f px", deviation);
        QVERIFY2(std::abs(deviation - 32) <= 2.5, qPrintable(QStringLiteral("deviation %1").arg(deviation)));
        // Centred on the edge.
        QVERIFY2(std::abs(crossing(profile, 0.5) - length / 2.0) <= 3, qPrintable(QString::number(crossing(profile, 0.5))));
    }
};

QTEST_MAIN(TestMemoriesPlayerBackdrop)
#include "tst_memories_player_backdrop.moc"
