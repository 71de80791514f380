#pragma once

#include "domain/local_gallery/local_gallery_entities.h"
#include "presentation/local_gallery/local_gallery_bloc.h"

#include <QList>
#include <QVariantMap>

#include <optional>

// The day grid shared by the narrow page and the desktop view: the column rule, what a tile shows for
// its file, what a tap or a long press does, and the rows a view lays out (a day header, then rows of
// cells of the column count).
namespace LocalGalleryGrid {

// floor((width − 32) ÷ 160) within 3..8, for the grid's whole width.
int columnsForWidth(double gridWidth);

enum class Badge { none, stored, pending };
// Completed or duplicate: stored; queued, uploading or paused: pending; failed or unknown: none.
Badge badgeFor(std::optional<UploadStatus> status);
QString badgeName(Badge badge);

enum class TileAction { none, open, toggle, enterSelection };
TileAction tapAction(bool selectionMode, bool locked);
TileAction longPressAction(bool selectionMode, bool locked);

// Whole minutes, ":", seconds in two digits; hours are not split off (3725 → "62:05").
QString durationText(qint64 seconds);

// "No date", "Today", else "d MMM", in upper case.
QString dayLabel(const LocalMediaDayGroupEntity& group);

// One cell: path, toneIndex, isVideo, duration, selected, locked, badge.
QVariantMap tile(const LocalMediaFileEntity& file, const LocalGalleryState& state);

// Header rows (isHeader, dayLabel, dayCount) and cell rows (cells) for the groups in the given order.
QList<QVariantMap> rows(const QList<LocalMediaDayGroupEntity>& groups, const LocalGalleryState& state,
                        int columns);

// The file's position in the list (0 when it is not there).
int indexOf(const QList<LocalMediaFileEntity>& files, const QString& path);

} // namespace LocalGalleryGrid
