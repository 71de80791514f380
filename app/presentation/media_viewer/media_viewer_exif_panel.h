#pragma once

#include "presentation/media_viewer/media_viewer_state.h"

#include <QString>
#include <QVariantMap>

// What the EXIF panel shows for the file on screen: camera, lens and shutter from its summary ("—"
// while missing), resolution and type from the file record, and the location entry.
struct MediaViewerExifPanel {
    QString camera, lens, shutter;
    QString resolution; // "4032 × 3024"
    QString type;       // IMAGE or VIDEO
    QString location;   // the summary's place or coordinates; empty when there is none
    bool loading = false;
    // The location entry offers its editor.
    bool editable = false;

    static inline const QString kMissing = QStringLiteral("—");

    static MediaViewerExifPanel of(const MediaViewerState& state);
    QVariantMap toMap() const;
};
