#pragma once

#include "core/map/map_tile_source.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's tile source for QML, as the singleton "MapTileSettings".
class MapTileSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString urlTemplate READ urlTemplate CONSTANT)
public:
    using QObject::QObject;
    QString urlTemplate() const { return MapTileSource::applicationTemplate(); }
};
