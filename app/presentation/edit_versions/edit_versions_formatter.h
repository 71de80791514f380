#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;

// The size and date texts of the edit history, for QML as the singleton "EditVersionsFormatter".
class EditVersionsFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The language's "yMMMMd" pattern from ICU's pattern generator: year, full month name and day,
    // no time, no weekday ("March 7, 2024" in English).
    static QString date(const QString& languageCode, const QDateTime& dateTime);
    // From 1,048,576 bytes on megabytes with one decimal, below that kilobytes rounded half away
    // from zero.
    static QString size(const AppLocalizations& l10n, qint64 bytes);

    // With the current language and catalogue.
    Q_INVOKABLE QString dateText(const QDateTime& dateTime) const;
    Q_INVOKABLE QString sizeText(double bytes) const;
};
