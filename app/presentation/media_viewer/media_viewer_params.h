#pragma once

#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/media_file_entity.h"
#include "presentation/media_viewer/media_viewer_feed_delegate.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// Everything an opener hands to a viewer page. The callbacks run while the viewer is open, each time
// with everything confirmed, edited or moved out since it opened.
struct MediaViewerParams {
    MediaFileList files;
    int initialIndex = 0;
    std::function<void(const QHash<qint64, MediaFlagEntity>&)> onFlagsConfirmed;
    std::function<void(const QHash<qint64, MediaFilePtr>&)> onEditedFiles;
    bool myCollectionOnly = false;
    bool readOnly = false;
    std::optional<qint64> sourceAlbumId;
    std::optional<QString> sourceAlbumName;
    bool canMove = false;
    std::function<void(const QList<qint64>&)> onMovedOut;
    std::optional<MediaViewerFeedDelegate> feedDelegate;
};
