#pragma once

#include "domain/albums/album_entities.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;

// The name an album is shown under: its own, except the default album of a space, which reads
// "Shared family album" in a family and "My Archive" in the personal space.
QString albumDisplayName(const AppLocalizations& l10n, const AlbumEntity& album, bool inFamily);

// The short date of album rows and dividers, for QML as the singleton "AlbumFormat".
class AlbumFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "7 Mar 2024": unpadded day, English month abbreviation whatever the language, year.
    static QString shortDate(const QDate& date);
    Q_INVOKABLE QString shortDateOf(const QDateTime& dateTime) const { return shortDate(dateTime.date()); }
    // albumDisplayName with the current catalogue.
    Q_INVOKABLE QString displayName(const AlbumEntity& album, bool inFamily) const;
};
