/*
 * Converts public link items into the shared media record and counts photos and videos.
 */
#include "domain/public_share/public_share_entities.h"

#include <algorithm>

MediaFilePtr PublicShareItemEntity::toMediaFileEntity() const {
    auto file = std::make_shared<MediaFileEntity>();
    file->id = id;
    file->fileType = fileType;
    file->width = width;
    file->height = height;
    file->durationSec = durationSec;
    file->shotAt = shotAt;
    file->thumbUrl = MediaUrl(thumbUrl);
    // The thumbnail steps in only when the original is absent; a present but empty original is
    // kept.
    file->fileUrl = MediaUrl(originalUrl.value_or(thumbUrl));
    return file;
}

int PublicShareEntity::photoCount() const {
    // Any type other than "video" counts as a photo.
    return int(std::count_if(items.cbegin(), items.cend(), [](const auto& item) { return !item.isVideo(); }));
}

int PublicShareEntity::videoCount() const {
    // By subtraction, the two counts add up to the list: 5 items with 3 photos leave 2 videos.
    return int(items.size()) - photoCount();
}
