/*
 * Turns a viewer state into panel values in stages, first placeholders, then the file record, then
 * the EXIF summary, and packs them into a map with fixed keys.
 */
#include "presentation/media_viewer/media_viewer_exif_panel.h"

MediaViewerExifPanel MediaViewerExifPanel::of(const MediaViewerState& state) {
    MediaViewerExifPanel p;
    p.camera = p.lens = p.shutter = kMissing;
    // With no current file to read, the dashes go out and the other texts stay empty.
    if (state.isEmpty())
        return p;
    const MediaFilePtr& f = state.currentFile();
    p.resolution = QStringLiteral("%1 × %2").arg(f->width).arg(f->height);
    p.type = f->fileType.toUpper();
    p.loading = state.exifPendingIds->contains(f->id);
    p.editable = f->canEditLocation && !state.readOnly;
    const auto it = state.exifByFileId->constFind(f->id);
    // Until a summary is there, the dashes stay and the location is empty, while resolution, type
    // and both flags are already set.
    if (it == state.exifByFileId->constEnd())
        return p;
    // The server's texts as they come.
    const auto text = [](const std::optional<QString>& v) { return v && !v->isEmpty() ? *v : kMissing; };
    p.camera = text(it->camera);
    p.lens = text(it->lens);
    p.shutter = text(it->shutter);
    p.location = it->locationLabel();
    return p;
}

QVariantMap MediaViewerExifPanel::toMap() const {
    return {{QStringLiteral("camera"), camera},   {QStringLiteral("lens"), lens},
            {QStringLiteral("shutter"), shutter}, {QStringLiteral("resolution"), resolution},
            {QStringLiteral("type"), type},       {QStringLiteral("location"), location},
            {QStringLiteral("loading"), loading}, {QStringLiteral("editable"), editable}};
}
