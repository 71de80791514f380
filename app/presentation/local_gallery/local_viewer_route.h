#pragma once

#include "presentation/local_gallery/local_viewer_args.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ServiceLocator;

// Pushes the local viewer over the current page through the navigator.
class LocalViewerRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static inline const QString kName = QStringLiteral("/local-viewer");
    using QObject::QObject;

    // args: a LocalViewerArgs.
    Q_INVOKABLE void open(const QVariant& args);
    static void open(QList<LocalMediaFileEntity> files, int index);
    static QVariant argumentsFor(QList<LocalMediaFileEntity> files, int index);
};

// Puts the local viewer on its route.
void registerLocalGalleryPages(ServiceLocator& locator);
