#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The figures the family views show, worked out in one place.
namespace FamilyViewFormat {
// The first grapheme of each of the first two words, upper-cased; "?" when the name has no word.
QString initials(const QString& name);

// Used over quota, clamped to 0..1; 0 when the quota is below one byte.
double storageFraction(qint64 usedBytes, qint64 quotaBytes);
// Decided on the unrounded fraction.
bool storageWarning(double fraction);
// Rounded half away from zero.
int storagePercent(double fraction);

// Columns of the desktop grid of family cards for a section of the given width: 1 to 4.
int gridColumns(double sectionWidth);
double gridCardWidth(double sectionWidth);

// How long ago a family was made: the unit ("now", "minutes", "hours", "days") and its whole count.
struct TimeAgo {
    QString unit;
    qint64 count = 0;
    bool operator==(const TimeAgo&) const = default;
};
TimeAgo timeAgo(const QDateTime& createdAt, const QDateTime& now);

// Whole days from now to `end`, rounded down, never below 0; 0 without an end.
qint64 wholeDaysLeft(const std::optional<QDateTime>& end, const QDateTime& now);
// The days a liquidating family has left before its media are deleted.
inline constexpr qint64 kLiquidationDays = 30;
// The liquidation countdown: kLiquidationDays without an end, else wholeDaysLeft clamped to 0..30.
qint64 liquidationDaysLeft(const std::optional<QDateTime>& end, const QDateTime& now);
} // namespace FamilyViewFormat

// The same for QML: FamilyFormat.initials(name), FamilyFormat.storagePercent(used, quota), …
class FamilyFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString initials(const QString& name) const { return FamilyViewFormat::initials(name); }
    Q_INVOKABLE double storageFraction(qint64 used, qint64 quota) const {
        return FamilyViewFormat::storageFraction(used, quota);
    }
    Q_INVOKABLE bool storageWarning(qint64 used, qint64 quota) const {
        return FamilyViewFormat::storageWarning(FamilyViewFormat::storageFraction(used, quota));
    }
    Q_INVOKABLE int storagePercent(qint64 used, qint64 quota) const {
        return FamilyViewFormat::storagePercent(FamilyViewFormat::storageFraction(used, quota));
    }
    Q_INVOKABLE int gridColumns(double width) const { return FamilyViewFormat::gridColumns(width); }
    Q_INVOKABLE double gridCardWidth(double width) const { return FamilyViewFormat::gridCardWidth(width); }
    // {unit, count} of the family's age now.
    Q_INVOKABLE QVariantMap timeAgo(const QDateTime& createdAt) const;
};
