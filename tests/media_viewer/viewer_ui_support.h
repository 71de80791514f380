#pragma once

#include "window_shot.h"
#include "gallery_tiles.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <functional>

// Finding and shooting what the viewer's screen suites look at.
namespace {
constexpr int kWait = 20000;

// The first visible item of that name below `item`; loaders and views make items that are not
// always QObject children, so the visual tree is walked.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}
QQuickItem* find(QQuickWindow* window, const QString& name) {
    return findIn(window->contentItem(), name);
}

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The gallery's laid-out tiles in reading order.
QList<QQuickItem*> tilesOf(QQuickItem* root) {
    QList<QQuickItem*> tiles;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        if (isLoadedGalleryTile(i) && i->isVisible() && i->width() > 0)
            tiles.append(i);
        for (QQuickItem* c : i->childItems())
            walk(c);
    };
    walk(root);
    std::sort(tiles.begin(), tiles.end(), [root](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToItem(root, QPointF()), pb = b->mapToItem(root, QPointF());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return tiles;
}
} // namespace
