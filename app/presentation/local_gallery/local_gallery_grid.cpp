/*
 * Turns day groups of media files into row maps for the grid: a header row per day, followed by
 * rows holding up to a given number of tiles. Each tile combines the file's own data with its
 * upload status and selection taken from the gallery state. The tap and long-press rules are here
 * as well. The functions keep no state between calls, so the caller has to ask for new rows when
 * the state or the column count changes.
 */
#include "presentation/local_gallery/local_gallery_grid.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <cmath>

namespace LocalGalleryGrid {

int columnsForWidth(double gridWidth) {
    const double available = gridWidth - 32.0;
    // For example, 672 leaves 640 and gives 4 columns, 500 leaves 468 and gives 2, raised to 3,
    // and 1600 gives 9, lowered to 8.
    const int columns = available > 0 ? static_cast<int>(std::floor(available / 160.0)) : 0;
    return std::clamp(columns, 3, 8);
}

Badge badgeFor(std::optional<UploadStatus> status) {
    // A status that does not lock the file gets no badge, just like a file with no status, so
    // pending means locked but not yet stored.
    if (!status || !locksAsset(*status))
        return Badge::none;
    return isStoredOnServer(*status) ? Badge::stored : Badge::pending;
}

QString badgeName(Badge badge) {
    switch (badge) {
    case Badge::stored:
        return QStringLiteral("stored");
    case Badge::pending:
        return QStringLiteral("pending");
    case Badge::none:
        break;
    }
    return QString();
}

TileAction tapAction(bool selectionMode, bool locked) {
    // Locking matters only for selection: a locked file can still be opened, but a tap cannot
    // select it.
    if (!selectionMode)
        return TileAction::open;
    return locked ? TileAction::none : TileAction::toggle;
}

TileAction longPressAction(bool selectionMode, bool locked) {
    return selectionMode || locked ? TileAction::none : TileAction::enterSelection;
}

QString durationText(qint64 seconds) {
    // Negative durations become "0:00"; 65 gives "1:05".
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString dayLabel(const LocalMediaDayGroupEntity& group) {
    const auto l10n = currentLocalizationsOrEnglish();
    // The missing date is handled first because the last line dereferences day.
    if (!group.day)
        return l10n->noDate().toUpper();
    if (group.isToday)
        return l10n->localToday().toUpper();
    return LocalGalleryFormatter::shortDate(*group.day).toUpper();
}

QVariantMap tile(const LocalMediaFileEntity& file, const LocalGalleryState& state) {
    const auto it = state.uploadStates.constFind(file.path);
    // A path missing from the map becomes nullopt, which leads to an unlocked tile without a
    // badge.
    const std::optional<UploadStatus> status =
        it == state.uploadStates.constEnd() ? std::nullopt : std::optional<UploadStatus>(*it);
    return QVariantMap{
        {QStringLiteral("path"), file.path},
        {QStringLiteral("toneIndex"), file.toneIndex()},
        {QStringLiteral("isVideo"), file.isVideo},
        {QStringLiteral("duration"), file.isVideo ? durationText(file.durationSeconds) : QString()},
        {QStringLiteral("selected"), state.selectedIds.contains(file.path)},
        {QStringLiteral("locked"), status && locksAsset(*status)},
        {QStringLiteral("badge"), badgeName(badgeFor(status))},
    };
}

QList<QVariantMap> rows(const QList<LocalMediaDayGroupEntity>& groups, const LocalGalleryState& state,
                        int columns) {
    const auto l10n = currentLocalizationsOrEnglish();
    QList<QVariantMap> out;
    for (const auto& group : groups) {
        const QString key = group.day ? group.day->toString(Qt::ISODate) : QStringLiteral("undated");
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("day:") + key},
                           {QStringLiteral("isHeader"), true},
                           {QStringLiteral("dayLabel"), dayLabel(group)},
                           {QStringLiteral("dayCount"), l10n->localItemsCount(group.itemCount())},
                           {QStringLiteral("cells"), QVariantList()}};
        QVariantList cells;
        int row = 0;
        // Emits the collected cells as one row, then empties them and advances the row number,
        // which restarts at 0 for each group. Seven undated files in 3 columns give rows of 3, 3
        // and 1 with the keys "undated/0" to "undated/2".
        const auto flush = [&] {
            out << QVariantMap{{QStringLiteral("key"), QStringLiteral("%1/%2").arg(key).arg(row++)},
                               {QStringLiteral("isHeader"), false},
                               {QStringLiteral("dayLabel"), QString()},
                               {QStringLiteral("dayCount"), QString()},
                               {QStringLiteral("cells"), cells}};
            cells.clear();
        };
        for (const auto& file : group.files) {
            cells << tile(file, state);
            // The test is for equality after an append, so columns must be at least 1; with 0 it
            // would never match and the whole day would land in one row.
            if (cells.size() == columns)
                flush();
        }
        // Emits the last, partly filled row. When the file count is a multiple of columns nothing
        // is left over, and no empty row is added.
        if (!cells.isEmpty())
            flush();
    }
    return out;
}

int indexOf(const QList<LocalMediaFileEntity>& files, const QString& path) {
    for (int i = 0; i < files.size(); ++i)
        if (files.at(i).path == path)
            return i;
    // An unknown path gives 0, the same result as a match on the first file, so callers cannot
    // tell the two apart.
    return 0;
}

} // namespace LocalGalleryGrid
