#pragma once

// Driving the gallery's screens as a user does: finding what is on screen, clicking it, pressing
// and holding a tile, reading the notice, and pictures when QUILLANE_SHOTS_DIR is set.
#include "pages_at_rest.h"
#include "gallery_tiles.h"
#include "window_shot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace GalleryUi {

inline constexpr int kWait = 20000;

// The visual tree: the rows of a list view are not QObject children of the window.
inline QList<QQuickItem*> visualItems(QQuickItem* root) {
    QList<QQuickItem*> out{root};
    for (QQuickItem* child : root->childItems())
        out += visualItems(child);
    return out;
}

// Visible on screen: the item and every item above it visible.
inline QQuickItem* findVisible(QQuickItem* root, const QString& name) {
    for (QQuickItem* item : visualItems(root))
        if (item->objectName() == name && item->isVisible())
            return item;
    return nullptr;
}
inline QQuickItem* findVisible(QQuickWindow* window, const QString& name) {
    return findVisible(window->contentItem(), name);
}

// Also inside popups (sheets, dialogs), whose contents hang below the window's root item, beside
// its content item.
inline QQuickItem* findVisibleWithPopups(QQuickWindow* window, const QString& name) {
    QQuickItem* root = window->contentItem()->parentItem();
    return findVisible(root ? root : window->contentItem(), name);
}

// A dialog button by its label.
inline QQuickItem* findLabelled(QQuickWindow* window, const QString& label) {
    for (QQuickItem* item : visualItems(window->contentItem()))
        if (item->isVisible() && item->property("label").toString() == label &&
            QByteArray(item->metaObject()->className()).contains("DialogButton"))
            return item;
    return nullptr;
}

// The visible tile of a file under root, wholly inside the window.
inline QQuickItem* findTile(QQuickWindow* window, QQuickItem* root, qint64 fileId) {
    for (QQuickItem* item : visualItems(root)) {
        if (!item->isVisible() || !isLoadedGalleryTile(item))
            continue;
        if (item->property("file").toMap().value(QStringLiteral("id")).toLongLong() != fileId)
            continue;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (box.top() >= 0 && box.bottom() <= window->height())
            return item;
    }
    return nullptr;
}

// The tile of a file once it has stopped moving (a page that arrives can still shift the rows it
// stands in), or null when it never comes to rest inside the window.
inline QQuickItem* tileAtRest(QQuickWindow* window, QQuickItem* root, qint64 fileId, int timeoutMs = kWait) {
    return foundAtRest([&] { return findTile(window, root, fileId); }, timeoutMs);
}

inline QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline void click(QQuickWindow* window, QQuickItem* item) {
    QVERIFY(item);
    QVERIFY(pagesAtRest(window));
    QTest::qWait(150); // laid out and polished where it now stands
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
}

// Presses and holds until `held` is true (the long press took), then lets go.
template <typename Held>
void pressAndHold(QQuickWindow* window, QQuickItem* item, Held held) {
    QVERIFY(item);
    const QPoint at = centreOf(item);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTRY_VERIFY_WITH_TIMEOUT(held(), kWait);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

// The notice on screen, if one shows.
inline QString noticeText(QQuickWindow* window) {
    QQuickItem* host = window->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
    return host && host->property("showing").toBool() ? host->property("currentText").toString() : QString();
}

// Lets the window draw a few frames, so what a change set off (callbacks, requests) has started.
inline void waitFrames(QQuickWindow* window, int frames = 3) {
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    QTRY_VERIFY_WITH_TIMEOUT(swapped.count() >= frames || (window->update(), false), kWait);
}

} // namespace GalleryUi
