#pragma once

#include "domain/global_gallery/media_file_entity.h"
#include "domain/media/media_location_entity.h"
#include "domain/media/media_result_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class MediaViewerBloc;

// What the location editor opens with: the file and, when known, where it was taken.
struct LocationEditorRequest {
    qint64 mediaId = 0;
    QString fileName;
    std::optional<QString> countryCode;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The flows of other features that the viewer's actions start, one entry each. `context` is the
// viewer page: a flow whose page is gone stops. A flow that answers nothing (cancelled or failed)
// changes nothing in the viewer.
struct MediaViewerFlows {
    std::function<QCoro::Task<std::optional<MediaMoveBetweenResultEntity>>(
        QObject* context, MediaFileList files, std::optional<qint64> sourceAlbumId,
        std::optional<QString> sourceAlbumName)>
        moveMedia;
    std::function<QCoro::Task<std::optional<MediaCopyBetweenResultEntity>>(
        QObject* context, MediaFileList files, std::optional<qint64> sourceAlbumId,
        std::optional<QString> sourceAlbumName)>
        copyMedia;
    // True when the active version changed.
    std::function<QCoro::Task<bool>(QObject* context, bool editable, qint64 mediaId, QString fileName)>
        editVersions;
    std::function<QCoro::Task<void>(QObject* context, MediaFilePtr file)> shareFile;
    // The saved location, or nothing when the editor was left.
    std::function<QCoro::Task<std::optional<MediaLocationEntity>>(QObject* context,
                                                                  LocationEditorRequest request)>
        editLocation;
    // Edits the photo; a saved edit goes to the viewer's state holder for its upload.
    std::function<QCoro::Task<void>(QObject* context, MediaViewerBloc* bloc, MediaFilePtr file)> editPhoto;

    // The application's entries: each feature's own flow.
    static MediaViewerFlows application();
};
