#pragma once

#include "core/error/result.h"
#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The two file operations of the viewer whose implementations belong to the download and edit-upload
// features. The viewer depends only on these call shapes.

// Saves a file's original into the user's photo library. A Failure's status carries 4031 (no access to
// the library), 4032 (saving unsupported), 4033 (the user cancelled), or nothing for any other failure.
class IDownloadOriginalUsecase {
public:
    static constexpr int kPermissionDenied = 4031;
    static constexpr int kUnsupported = 4032;
    static constexpr int kCancelled = 4033;
    virtual ~IDownloadOriginalUsecase() = default;
    virtual QCoro::Task<Result<void>> operator()(MediaFilePtr file) = 0;
};

struct UploadPhotoEditParams {
    qint64 mediaId = 0;
    QString localFilePath;
};

struct PhotoEditResultEntity {
    std::optional<qint64> editId;
};

// Uploads an edited photo as a new version of a server file.
class IUploadPhotoEditUsecase {
public:
    virtual ~IUploadPhotoEditUsecase() = default;
    virtual QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams params) = 0;
};
