/*
 * Turns a restore period into the earliest deletion time it covers and into its label.
 */
#include "presentation/trash/trash_restore_period.h"

#include "l10n/app_localizations.h"

#include <QTimeZone>

namespace TrashRestorePeriodX {

// Works back from local midnight, not from `now`: for 11 January 1970 15:30 UTC midnight is
// 864000, so threeDays gives 864000 - 259200 = 604800, the start of 8 January. As the step is in
// exact seconds, a clock change in between moves the result off local midnight.
std::optional<qint64> window(TrashRestorePeriod period, const QDateTime& now) {
    qint64 back = 0;
    switch (period) {
    case TrashRestorePeriod::today:
        back = 0;
        break;
    case TrashRestorePeriod::yesterday:
        back = 86400;
        break;
    case TrashRestorePeriod::threeDays:
        back = 259200;
        break;
    case TrashRestorePeriod::week:
        back = 604800;
        break;
    case TrashRestorePeriod::all:
        return std::nullopt;
    }
    const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
    return midnight.toMSecsSinceEpoch() / 1000 - back;
}

QString label(TrashRestorePeriod period, const AppLocalizations& l10n) {
    switch (period) {
    case TrashRestorePeriod::today:
        return l10n.trashRestorePeriodToday();
    case TrashRestorePeriod::yesterday:
        return l10n.trashRestorePeriodYesterday();
    case TrashRestorePeriod::threeDays:
        return l10n.trashRestorePeriodThreeDays();
    case TrashRestorePeriod::week:
        return l10n.trashRestorePeriodWeek();
    case TrashRestorePeriod::all:
        return l10n.trashRestorePeriodAll();
    }
    // Reached only by a value outside the enum.
    return {};
}

// QML sends a position in this list, so its order must match the labels shown.
QList<TrashRestorePeriod> all() {
    return {TrashRestorePeriod::today, TrashRestorePeriod::yesterday, TrashRestorePeriod::threeDays,
            TrashRestorePeriod::week, TrashRestorePeriod::all};
}

} // namespace TrashRestorePeriodX
