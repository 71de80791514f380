#pragma once

// Clicks that a loaded machine would lose: a page stack swallows clicks while a page moves in or
// out (as it should), and a click aimed at an item that is still moving lands beside it. These wait
// for the movement to end.
#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <optional>

// True once no page stack in the window is moving a page.
inline bool pagesAtRest(QQuickWindow* window, int timeoutMs = 20000) {
    return QTest::qWaitFor(
        [window] {
            // Items declared in a window are its QObject children; those a loader or a page makes
            // are children of their item.
            for (QObject* root : {static_cast<QObject*>(window), static_cast<QObject*>(window->contentItem())})
                for (QQuickItem* item : root->findChildren<QQuickItem*>())
                    if (item->inherits("QQuickStackView") && item->property("busy").toBool())
                        return false;
            return true;
        },
        timeoutMs);
}

// True once the item stands at the same place in the window over two looks 100 ms apart and no
// list or grid it stands in is still moving; false when it is gone meanwhile (a list may destroy
// the delegate it laid out before).
inline bool itemAtRest(QQuickItem* item, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    const QPointer<QQuickItem> watched(item);
    std::optional<QPointF> last;
    while (!deadline.hasExpired()) {
        if (!watched)
            return false;
        bool moving = false;
        for (QQuickItem* up = watched; up; up = up->parentItem())
            moving = moving || up->property("moving").toBool();
        const QPointF at = watched->mapToScene(QPointF(0, 0));
        if (!moving && last == at)
            return true;
        last = moving ? std::nullopt : std::optional(at);
        QTest::qWait(100);
    }
    return false;
}

// What `find` gives once it has stopped moving and `find` still gives it afterwards (a list that
// lays out again can move a delegate out of the window or hand it another row), or null when that
// does not happen in time.
template <typename Find>
QQuickItem* foundAtRest(Find find, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QQuickItem* item = find();
        if (item && itemAtRest(item, 1000) && item == find())
            return item;
        QTest::qWait(100);
    }
    return nullptr;
}
