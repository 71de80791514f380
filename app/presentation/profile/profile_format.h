#pragma once

#include "domain/families/family_entities.h"
#include "domain/profile/profile_entities.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How the profile screens write their figures: grouped counts, the storage line, the activity chart.
namespace ProfileFormat {
// "#,##0" in the language's own grouping ("1,234" in English, "1.234" in German).
QString grouped(qint64 count, const QString& languageCode);

struct StorageFigure {
    QString value;      // "12 / 100", "1.5"
    bool terabytes = false;
    bool unlimited = false; // quota 0 or less
};
StorageFigure storage(qint64 usedBytes, qint64 quotaBytes);
// Whole from 10 up, else one decimal with a trailing ".0" dropped.
QString amount(double value);

// The month (0..11) to highlight: only in the current year.
std::optional<int> currentMonthIndex(const StowenActivityEntity& activity, const QDate& today);
// The rise from last month in per cent, rounded half away from zero; none for a fall or no base.
std::optional<int> delta(const StowenActivityEntity& activity, const QDate& today);
// Each month's bar as a share of the tallest, kept within 0.08..1.
QList<double> barFractions(const StowenActivityEntity& activity);

// The catalogue key of the hero's role line; empty for an unknown role.
QString roleKey(ProfileRole role);

// The deletion's typed word: both trimmed and upper-cased, then compared exactly.
bool deleteWordMatches(const QString& typed, const QString& word);

// The families of a list the user owns (the deletion summary's "clans you created").
int ownedFamilies(const QList<FamilyEntity>& families);
} // namespace ProfileFormat

// The same for QML, as the singleton "ProfileFormat".
class ProfileFormatQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileFormat)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString grouped(qint64 count, const QString& languageCode) const {
        return ProfileFormat::grouped(count, languageCode);
    }
    Q_INVOKABLE QString storageValue(qint64 used, qint64 quota) const {
        return ProfileFormat::storage(used, quota).value;
    }
    Q_INVOKABLE bool storageInTerabytes(qint64 used, qint64 quota) const {
        return ProfileFormat::storage(used, quota).terabytes;
    }
    Q_INVOKABLE bool deleteWordMatches(const QString& typed, const QString& word) const {
        return ProfileFormat::deleteWordMatches(typed, word);
    }
    // The families list state's `families`.
    Q_INVOKABLE int ownedFamilies(const QVariantList& families) const;
};
