/*
 * Derives what a partner card shows from the names and counts of the partner.
 */
#include "domain/partners/partner_entities.h"

QString partnerInitialOf(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two code units.
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    // Capitals can be longer than the source: "ß" becomes "SS".
    return trimmed.left(length).toUpper();
}

QString PartnerEntity::avatarLetter() const {
    // Tests the trimmed name, so a name of blanks falls back to the e-mail here, unlike in
    // displayName().
    return partnerInitialOf(userName.trimmed().isEmpty() ? email : userName);
}

PartnerEntity::SharedLine PartnerEntity::sharedLine() const {
    // Albums win over photos: 2 albums and 5 photos give albums.
    if (albumsCount > 0)
        return SharedLine::albums;
    if (photosCount > 0)
        return SharedLine::photos;
    return SharedLine::nothing;
}
