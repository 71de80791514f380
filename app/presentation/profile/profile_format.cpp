/*
 * Turns profile figures into the texts and numbers its screens show. The functions in the
 * namespace work on their arguments alone: storage() builds its line through amount(), and delta()
 * takes its month from currentMonthIndex(). The QML class at the end unpacks a variant list and
 * hands it to the function of the same name.
 */
#include "presentation/profile/profile_format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ProfileFormat {

QString grouped(qint64 count, const QString& languageCode) {
    QLocale locale(languageCode);
    locale.setNumberOptions(QLocale::DefaultNumberOptions); // keeps the group separator
    return locale.toString(count);
}

QString amount(double value) {
    if (value >= 10)
        return QString::number(std::llround(value));
    // Rounding before the text is made lets 9.96 become "10.0" and then "10".
    QString text = QString::number(std::round(value * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

StorageFigure storage(qint64 usedBytes, qint64 quotaBytes) {
    constexpr double kGiB = 1024.0 * 1024 * 1024;
    constexpr double kTiB = kGiB * 1024;
    StorageFigure figure;
    // One unit serves both figures, so either one reaching a tebibyte moves the pair: 512 GiB used
    // of 2 TiB reads "0.5 / 2".
    figure.terabytes = usedBytes >= qint64(kTiB) || quotaBytes >= qint64(kTiB);
    const double divisor = figure.terabytes ? kTiB : kGiB;
    figure.value = amount(double(usedBytes) / divisor);
    figure.unlimited = quotaBytes <= 0;
    if (!figure.unlimited)
        figure.value += QStringLiteral(" / ") + amount(double(quotaBytes) / divisor);
    return figure;
}

std::optional<int> currentMonthIndex(const StowenActivityEntity& activity, const QDate& today) {
    if (activity.year != today.year())
        return std::nullopt;
    return today.month() - 1;
}

std::optional<int> delta(const StowenActivityEntity& activity, const QDate& today) {
    const std::optional<int> month = currentMonthIndex(activity, today);
    // January has no base, as the activity holds the months of one year only.
    if (!month || *month == 0)
        return std::nullopt;
    const double previous = double(activity.monthlyAdded[*month - 1]);
    const double current = double(activity.monthlyAdded[*month]);
    if (previous <= 0)
        return std::nullopt;
    // From 40 to 50 gives 25. The sign is tested before rounding, so a rise of 0.4 per cent
    // returns 0, not none.
    const double percent = (current - previous) / previous * 100;
    if (percent <= 0)
        return std::nullopt;
    return int(std::lround(percent));
}

QList<double> barFractions(const StowenActivityEntity& activity) {
    // The maximum is dereferenced at once, so monthlyAdded must not be empty.
    const qint64 max = *std::max_element(activity.monthlyAdded.begin(), activity.monthlyAdded.end());
    QList<double> bars;
    // With a maximum of 100, a count of 5 gives 0.05 and is lifted to 0.08. A year without
    // additions gets the lowest bar throughout, which also avoids dividing by zero.
    for (qint64 count : activity.monthlyAdded)
        bars.append(max > 0 ? std::clamp(double(count) / double(max), 0.08, 1.0) : 0.08);
    return bars;
}

QString roleKey(ProfileRole role) {
    switch (role) {
    case ProfileRole::user:
        return QStringLiteral("profileRoleUser");
    case ProfileRole::admin:
        return QStringLiteral("settingsAdminBadge");
    case ProfileRole::owner:
        return QStringLiteral("profileRoleOwner");
    case ProfileRole::unknown:
        break;
    }
    return {};
}

bool deleteWordMatches(const QString& typed, const QString& word) {
    return typed.trimmed().toUpper() == word.trimmed().toUpper();
}

int ownedFamilies(const QList<FamilyEntity>& families) {
    return int(std::count_if(families.begin(), families.end(), [](const FamilyEntity& f) { return f.isOwner; }));
}

} // namespace ProfileFormat

int ProfileFormatQml::ownedFamilies(const QVariantList& families) const {
    QList<FamilyEntity> list;
    // Entries that are not families are skipped and not counted.
    for (const QVariant& family : families)
        if (family.canConvert<FamilyEntity>())
            list.append(family.value<FamilyEntity>());
    return ProfileFormat::ownedFamilies(list);
}
