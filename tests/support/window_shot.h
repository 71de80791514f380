#pragma once

#include "core/design/theme_settings.h"

#include <QDir>
#include <QQmlEngine>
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

// The same picture in the light theme and in the dark one (`name` + "_light.png", "_dark.png"), the
// window's engine left in the light theme afterwards.
inline void shootBothThemes(QQmlEngine* engine, QQuickWindow* window, const QString& name, int settleMs = 400) {
    auto* theme = engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    shoot(window, name + QStringLiteral("_light.png"), settleMs);
    theme->choose(QStringLiteral("dark"));
    QTRY_VERIFY(theme->dark());
    QTest::qWait(1200); // the palette's colours move over
    shoot(window, name + QStringLiteral("_dark.png"), settleMs);
    theme->choose(QStringLiteral("light"));
    QTRY_VERIFY(!theme->dark());
}
