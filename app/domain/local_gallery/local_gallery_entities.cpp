/*
 * Derives display texts, a tint index, byte totals and day groups from the local gallery's
 * entities. Nothing is kept between calls, but the grouping depends on the computer's time zone.
 */
#include "domain/local_gallery/local_gallery_entities.h"

#include <QHashFunctions>
#include <QLocale>

#include <algorithm>
#include <map>

QString LocalMediaFileEntity::resolution() const {
    return QString::number(width) + QStringLiteral(" \u00D7 ") + QString::number(height);
}

int LocalMediaFileEntity::toneIndex() const {
    // The mask keeps the lowest three bits, giving 0 to 7: a hash of 29 gives 5.
    return static_cast<int>(qHash(path) & 7u);
}

qint64 LocalAlbumMediaEntity::totalBytes() const {
    // With 100 unlisted bytes and listed files of 20 and 30, the total is 150.
    qint64 total = unlistedBytes;
    for (const auto& file : files)
        total += file.size;
    return total;
}

QList<LocalMediaDayGroupEntity> groupByDay(const QList<LocalMediaFileEntity>& files, const QDate& today) {
    // std::greater puts the latest day first; within a day the files keep their incoming order.
    // Days are local ones: 23:30 UTC belongs to the next day at UTC+2.
    std::map<QDate, QList<LocalMediaFileEntity>, std::greater<>> byDay;
    QList<LocalMediaFileEntity> undated;
    for (const auto& file : files) {
        if (!file.captureTime)
            undated.append(file);
        else
            byDay[file.captureTime->toLocalTime().date()].append(file);
    }
    QList<LocalMediaDayGroupEntity> groups;
    for (auto& [day, dayFiles] : byDay)
        groups.append(LocalMediaDayGroupEntity{day, day == today, dayFiles});
    if (!undated.isEmpty())
        groups.append(LocalMediaDayGroupEntity{std::nullopt, false, undated});
    return groups;
}

namespace LocalGalleryFormatter {
QString shortDate(const QDate& date) {
    // The fixed locale keeps month names English whatever the system language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("d MMM")).toUpper();
}
QString shortDateWithYear(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, QStringLiteral("d MMM yyyy"))
        .toUpper();
}
} // namespace LocalGalleryFormatter
