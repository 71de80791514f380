#pragma once

// Finding what a screen suite clicks and reads: items by object name across the whole scene (the
// overlay's popups and sheets included), and open popups, which are objects rather than items.
#include <QQuickItem>
#include <QQuickWindow>

inline void collectSceneItems(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (QQuickItem* child : item->childItems())
        collectSceneItems(child, out);
}

// Every item of the window, from its root down.
inline QList<QQuickItem*> sceneItems(QQuickWindow* window) {
    QQuickItem* root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    QList<QQuickItem*> out;
    collectSceneItems(root, out);
    return out;
}

// The items of that name that are shown (they and all above them visible), in scene order.
inline QList<QQuickItem*> shownItemsNamed(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> out;
    for (QQuickItem* item : sceneItems(window))
        if (item->objectName() == name && item->isVisible())
            out.append(item);
    return out;
}

// An open popup (dialog, sheet, menu) of that name, or null. A popup opened from a page the
// navigator made has no QObject parent in the window; its item in the overlay leads to it.
inline QObject* openPopupNamed(QQuickWindow* window, const QString& name) {
    for (QObject* o : window->findChildren<QObject*>(name))
        if (o->property("opened").toBool())
            return o;
    for (QQuickItem* item : sceneItems(window)) {
        QObject* owner = item->parent();
        if (owner && owner->inherits("QQuickPopup") && owner->objectName() == name &&
            owner->property("opened").toBool())
            return owner;
    }
    return nullptr;
}
