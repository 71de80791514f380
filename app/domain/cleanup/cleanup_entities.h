/*
 * Holds the values of the clean-up review and exposes files and statistics to QML as value types.
 * Numbers are stored as qint64 and reach QML through getters that return double. The properties
 * are CONSTANT and have no change signal, so an update means replacing the whole value, not
 * editing a field.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The answer the user gives to a suggestion.
enum class CleanupDecision { keep, trash };
// Defined in cleanup_usecases.cpp, so code that calls it has to link that source.
QString cleanupDecisionWire(CleanupDecision decision); // "keep", "trash"

// A suggested file as the review shows it; the preview address is absolute (or empty).
struct CleanupFileEntity {
    Q_GADGET
    QML_VALUE_TYPE(cleanupFile)
    Q_PROPERTY(double id READ idValue CONSTANT)
    Q_PROPERTY(double width READ widthValue CONSTANT)
    Q_PROPERTY(double height READ heightValue CONSTANT)
    Q_PROPERTY(double fileSize READ fileSizeValue CONSTANT)
    Q_PROPERTY(QString previewUrl MEMBER previewUrl CONSTANT)
public:
    qint64 id = 0;
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
    QString previewUrl;

    // A double holds integers exactly up to 2^53, which is 9007199254740992; an id one higher
    // would come back as that same number. C++ code should compare the qint64 field and not this
    // getter.
    double idValue() const { return double(id); }
    double widthValue() const { return double(width); }
    double heightValue() const { return double(height); }
    double fileSizeValue() const { return double(fileSize); }
    bool operator==(const CleanupFileEntity&) const = default;
};

struct CleanupStackEntity {
    QList<CleanupFileEntity> files; // in the server's order
    // Order counts: the same files in another sequence make an unequal stack.
    bool operator==(const CleanupStackEntity&) const = default;
};

// The review statistics of a space; all zero where the server gave none.
struct CleanupStatsEntity {
    Q_GADGET
    QML_VALUE_TYPE(cleanupStats)
    Q_PROPERTY(double candidatesCount READ candidatesCountValue CONSTANT)
    Q_PROPERTY(double candidatesBytes READ candidatesBytesValue CONSTANT)
    Q_PROPERTY(double potentialFreeBytes READ potentialFreeBytesValue CONSTANT)
    Q_PROPERTY(double quotaUsed READ quotaUsedValue CONSTANT)
    Q_PROPERTY(double quotaTotal READ quotaTotalValue CONSTANT)
public:
    qint64 candidatesCount = 0;
    qint64 candidatesBytes = 0;
    // This count and reviewedTrashed have no Q_PROPERTY, so QML cannot read them, yet they take
    // part in the comparison below. Two values that look alike in QML can therefore be unequal.
    qint64 reviewedKept = 0;
    qint64 reviewedTrashed = 0;
    qint64 potentialFreeBytes = 0;
    qint64 quotaUsed = 0;
    qint64 quotaTotal = 0;

    double candidatesCountValue() const { return double(candidatesCount); }
    double candidatesBytesValue() const { return double(candidatesBytes); }
    double potentialFreeBytesValue() const { return double(potentialFreeBytes); }
    double quotaUsedValue() const { return double(quotaUsed); }
    double quotaTotalValue() const { return double(quotaTotal); }
    bool operator==(const CleanupStatsEntity&) const = default;
};

Q_DECLARE_METATYPE(CleanupFileEntity)
Q_DECLARE_METATYPE(CleanupStatsEntity)
