#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// How the opener of a viewer pages beyond the files it gave. Each hook gets the anchor file (the
// last loaded file for loadAfter, the first for loadBefore) and answers the further files in viewing
// order, an empty list when nothing more exists that way, or nothing when the load failed and may be
// tried again. An absent hook means that direction cannot be paged.
struct MediaViewerFeedDelegate {
    using Hook = std::function<QCoro::Task<std::optional<MediaFileList>>(MediaFilePtr anchor)>;
    Hook loadAfter;
    Hook loadBefore;
};
