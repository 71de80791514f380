#pragma once

#include "domain/sync/upload_status.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One photo or video file on this computer; the path is its id.
struct LocalMediaFileEntity {
    QString path;
    QString name;      // base name without its extension
    QString extension; // upper case, without the dot
    qint64 size = 0;
    int width = 0;
    int height = 0;
    qint64 durationSeconds = 0;
    std::optional<QDateTime> captureTime;
    bool isVideo = false;

    // "4032 × 3024"; "0 × 0" when the header gave no size.
    QString resolution() const;
    // One of eight placeholder tints, the same for a path throughout a run.
    int toneIndex() const;

    bool operator==(const LocalMediaFileEntity&) const = default;
};

// One album of the device source; on the desktop a folder, whose path is the id.
struct LocalAlbumEntity {
    QString id;
    QString name;
    int count = 0;
    QString cover;
    bool operator==(const LocalAlbumEntity&) const = default;
};

// The files of one calendar day (or, without a day, the files without capture time).
struct LocalMediaDayGroupEntity {
    std::optional<QDate> day;
    bool isToday = false;
    QList<LocalMediaFileEntity> files;

    int itemCount() const { return static_cast<int>(files.size()); }
    bool operator==(const LocalMediaDayGroupEntity&) const = default;
};

// The result of one folder scan. A scan lists at most a fixed number of files; mediaCount and
// mediaBytes still count every media file of the folder, so callers can tell that files were left
// out and what the whole folder holds.
struct LocalMediaListing {
    QList<LocalMediaFileEntity> files;
    qint64 mediaCount = 0;
    qint64 mediaBytes = 0;
};

// The content of one opened album. Its upload states are the state holder's: it reads and watches
// them itself.
struct LocalAlbumMediaEntity {
    LocalAlbumEntity album;
    QList<LocalMediaFileEntity> files;
    QList<LocalMediaDayGroupEntity> dayGroups;
    // Media files of the folder beyond the listing cap, and their bytes: not shown, state unknown.
    qint64 unlistedCount = 0;
    qint64 unlistedBytes = 0;

    // Every media file of the folder, the unlisted ones too.
    qint64 totalBytes() const;
    bool isFullyListed() const { return unlistedCount == 0; }

    bool operator==(const LocalAlbumMediaEntity&) const = default;
};

// Splits files (already newest first) into day groups: latest day first, undated files last.
QList<LocalMediaDayGroupEntity> groupByDay(const QList<LocalMediaFileEntity>& files, const QDate& today);

struct SaveEditedLocalPhotoParams {
    QByteArray bytes;
    QString fileName;
    QString sourcePath;
};

// The date texts of the device gallery views: "15 JUL" and "15 JUL 2023".
namespace LocalGalleryFormatter {
QString shortDate(const QDate& date);
QString shortDateWithYear(const QDate& date);
} // namespace LocalGalleryFormatter
