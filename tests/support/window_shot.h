#pragma once

#include <QDir>
#include <QQuickWindow>
#include <QtTest>

// With QUILLANE_SHOTS_DIR set, saves the window there as `name` (a PNG file name), after `settleMs`
// for thumbnails to arrive and sheets to rise. Without it, nothing happens: shots are for looking.
inline void shoot(QQuickWindow* window, const QString& name, int settleMs = 400) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    if (settleMs > 0)
        QTest::qWait(settleMs);
    window->grabWindow().save(dir + QLatin1Char('/') + name);
}
