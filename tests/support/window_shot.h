#pragma once

#include "core/design/theme_settings.h"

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

// Saves `name` + "_light" and `name` + "_dark": the window in the light theme, then in the dark one
// once its colours have moved over, and back to light.
inline void shootInBothThemes(QQuickWindow* window, ThemeSettings* theme, const QString& name, int settleMs = 450) {
    shoot(window, name + QStringLiteral("_light.png"), settleMs);
    theme->choose(QStringLiteral("dark"));
    QTRY_VERIFY(theme->dark());
    QTest::qWait(1200); // the palette's colours move over
    shoot(window, name + QStringLiteral("_dark.png"), settleMs);
    theme->choose(QStringLiteral("light"));
    QTRY_VERIFY(!theme->dark());
}
