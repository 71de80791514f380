#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QJsonObject>

// The wire record of one media file (25 snake_case keys). fromJson throws DecodeError for an object that
// cannot be read, which makes the whole containing answer unreadable.
struct MediaFile : MediaFileEntity {
    static MediaFile fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MediaFilePtr toEntity() const { return std::make_shared<const MediaFileEntity>(*this); }
};
