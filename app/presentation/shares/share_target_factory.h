/*
 * Gives QML two invokable calls that build a ShareTarget from an album, or from a memory and a
 * title, by forwarding to that type's static functions; it holds no state.
 */
#pragma once

#include "domain/shares/share_entities.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The link targets QML builds: ShareTarget.album(albumEntity), ShareTarget.memory(memoryEntity, title).
class ShareTargetFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShareTarget)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE ShareTarget album(const AlbumEntity& album) const { return ShareTarget::album(album); }
    Q_INVOKABLE ShareTarget memory(const MemoryEntity& memory, const QString& title) const {
        return ShareTarget::memory(memory, title);
    }
};
