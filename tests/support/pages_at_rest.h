#pragma once

// A page stack swallows clicks while a page moves in or out, as it should; a test that clicks while
// a push is still running under a loaded machine loses its click. This waits for the move to end.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

inline bool pagesAtRest(QQuickWindow* window, int timeoutMs = 20000) {
    QQuickItem* navigator = window->findChild<QQuickItem*>(QStringLiteral("appNavigator"));
    return !navigator || QTest::qWaitFor([navigator] { return !navigator->property("busy").toBool(); }, timeoutMs);
}
