#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class AppLocalizations;

// The choices of the restore of media deleted from the trash, in the order the dialog lists them.
enum class TrashRestorePeriod { today, yesterday, threeDays, week, all };

namespace TrashRestorePeriodX {
// The "since" of a period: local midnight at the start of `now`'s day (in `now`'s time zone) minus
// exact seconds, as whole seconds since the epoch; absent for `all`.
std::optional<qint64> window(TrashRestorePeriod period, const QDateTime& now);
// The catalogue text of the period.
QString label(TrashRestorePeriod period, const AppLocalizations& l10n);
// All periods, in order.
QList<TrashRestorePeriod> all();
} // namespace TrashRestorePeriodX
