#pragma once

#include "domain/global_gallery/gallery_entities.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// A state holder whose loaded gallery tree a GalleryListModel lays out (the partner feed, the share
// editor's photos): the tree, the files shown as selected, and what a tap on a tile opens.
class GalleryTreeSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of state holders whose tree a list shows")
public:
    using QObject::QObject;

    virtual GalleryTree galleryTree() const = 0;
    virtual QSet<qint64> gallerySelectedIds() const { return {}; }
    // A tile was tapped: the files of its day and its position among them.
    virtual void openGalleryFiles(const MediaFileList& files, int index) {
        Q_UNUSED(files);
        Q_UNUSED(index);
    }

signals:
    // The tree or the selection changed.
    void galleryTreeChanged();
};
