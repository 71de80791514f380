/*
 * Turns albums and dates into display text, using catalogue wording only for default albums and
 * building dates from a fixed English month table.
 */
#include "presentation/albums/album_format.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

QString albumDisplayName(const AppLocalizations& l10n, const AlbumEntity& album, bool inFamily) {
    if (!album.isDefault)
        return album.name;
    return inFamily ? l10n.uploadFamilyGeneralAlbum() : l10n.localDestinationDefault();
}

QString AlbumFormat::shortDate(const QDate& date) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid QDate reports month 0, which would index the table at -1; March is month 3 and
    // reads months[2].
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year());
}

QString AlbumFormat::displayName(const AlbumEntity& album, bool inFamily) const {
    return albumDisplayName(*currentLocalizationsOrEnglish(), album, inFamily);
}
