#pragma once

#include "domain/local_gallery/local_gallery_entities.h"

#include <QMetaType>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the local viewer is opened with: the files as the caller shows them and the tapped one.
class LocalViewerArgs {
    Q_GADGET
    QML_VALUE_TYPE(localViewerArgs)
    Q_PROPERTY(int index MEMBER index)
public:
    QList<LocalMediaFileEntity> files;
    int index = 0;
    bool operator==(const LocalViewerArgs&) const = default;
};
Q_DECLARE_METATYPE(LocalViewerArgs)
