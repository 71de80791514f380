#include "core/services/local_wall_time.h"

std::optional<QDateTime> localWallTime(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // Inside a gap: take the wall-clock time with the offset in force before the change, which lands
    // the gap's length past it.
    const QDateTime asUtc(date, time, Qt::UTC);
    const int offsetBefore = QDateTime::fromSecsSinceEpoch(asUtc.toSecsSinceEpoch() - 86400, Qt::LocalTime).offsetFromUtc();
    local = QDateTime::fromMSecsSinceEpoch(asUtc.toMSecsSinceEpoch() - qint64(offsetBefore) * 1000, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
}
