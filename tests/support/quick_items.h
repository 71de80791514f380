#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>

// Finding items of a window as a user sees them: by object name, visible ones only, the window's
// overlay (dialogs, sheets, notices) included.
namespace QuickItems {

inline void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

// Every visible item under `root`, `root` included.
inline QList<QQuickItem*> visibleUnder(QQuickItem* root) {
    QList<QQuickItem*> all;
    collect(root, all);
    QList<QQuickItem*> shown;
    for (QQuickItem* item : all)
        if (item->isVisible())
            shown.append(item);
    return shown;
}

// Every visible item of the window, from the root above its content item.
inline QList<QQuickItem*> visibleIn(QQuickWindow* window) {
    QQuickItem* root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return visibleUnder(root);
}

// The first visible item of that name under `root`.
inline QQuickItem* named(QQuickItem* root, const QString& name) {
    for (QQuickItem* item : visibleUnder(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}
inline QQuickItem* named(QQuickWindow* window, const QString& name) {
    for (QQuickItem* item : visibleIn(window))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

} // namespace QuickItems
