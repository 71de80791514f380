/*
 * Works out the figures and short texts of the family views from the arguments alone; only
 * FamilyFormat::timeAgo reads the clock. A missing end date, a blank name or a zero quota gives a
 * fixed fallback value.
 */
#include "presentation/family_shared/family_view_format.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace FamilyViewFormat {

qint64 wholeDaysLeft(const std::optional<QDateTime>& end, const QDateTime& now) {
    if (!end || !end->isValid())
        return 0;
    const qint64 seconds = now.secsTo(*end);
    // Integer division drops the part day: 47 hours are 169200 s and give 1, 23 hours give 0.
    return seconds <= 0 ? 0 : seconds / (24 * 3600);
}

qint64 liquidationDaysLeft(const std::optional<QDateTime>& end, const QDateTime& now) {
    // Without an end the full term is shown; wholeDaysLeft alone would give 0, as if the time were
    // up.
    if (!end || !end->isValid())
        return kLiquidationDays;
    return std::clamp<qint64>(wholeDaysLeft(end, now), 0, kLiquidationDays);
}


namespace {
QString firstGrapheme(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    // A grapheme can span several QChars, as many emoji do, so taking one QChar could cut it in
    // half.
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? word.left(end) : word;
}

constexpr double kGridSideMargins = 48;
constexpr double kGridGap = 16;
constexpr double kGridMinCard = 360;
} // namespace

QString initials(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString result;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        result += firstGrapheme(words.at(i));
    return result.toUpper();
}

double storageFraction(qint64 usedBytes, qint64 quotaBytes) {
    if (quotaBytes < 1)
        return 0;
    return std::clamp(static_cast<double>(usedBytes) / static_cast<double>(quotaBytes), 0.0, 1.0);
}

bool storageWarning(double fraction) {
    return fraction >= 0.9;
}

int storagePercent(double fraction) {
    return static_cast<int>(std::round(fraction * 100)); // std::round rounds halves away from zero
}

int gridColumns(double sectionWidth) {
    // The gaps are not counted here, so cards can be narrower than kGridMinCard: a width of 1128
    // gives 1080 / 360 = 3 columns of (1080 - 32) / 3 = 349.3 each.
    const int columns = static_cast<int>(std::floor((sectionWidth - kGridSideMargins) / kGridMinCard));
    return std::clamp(columns, 1, 4);
}

double gridCardWidth(double sectionWidth) {
    const int columns = gridColumns(sectionWidth);
    return (sectionWidth - kGridSideMargins - (columns - 1) * kGridGap) / columns;
}

TimeAgo timeAgo(const QDateTime& createdAt, const QDateTime& now) {
    const qint64 seconds = createdAt.secsTo(now);
    if (seconds < 60) // also a creation time in the future
        return {QStringLiteral("now"), 0};
    // Each unit is cut down from the one before: 7300 s are 121 minutes, then 2 hours.
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return {QStringLiteral("minutes"), minutes};
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return {QStringLiteral("hours"), hours};
    return {QStringLiteral("days"), hours / 24};
}

} // namespace FamilyViewFormat

QVariantMap FamilyFormat::timeAgo(const QDateTime& createdAt) const {
    const auto ago = FamilyViewFormat::timeAgo(createdAt, QDateTime::currentDateTime());
    return {{QStringLiteral("unit"), ago.unit}, {QStringLiteral("count"), ago.count}};
}
