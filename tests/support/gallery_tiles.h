#pragma once

#include <QByteArray>
#include <QQuickItem>

// A gallery tile that stands for a loaded file: a row of placeholders is made of the same tiles
// (placeholder set), which take no taps.
inline bool isLoadedGalleryTile(const QQuickItem* item) {
    return QByteArray(item->metaObject()->className()).startsWith("GlobalGalleryMediaTileWidget") &&
           !item->property("placeholder").toBool();
}
