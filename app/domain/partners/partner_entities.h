#pragma once

#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/ordered_id_set.h"

#include <QList>
#include <QString>

// One partner as the client holds it: the other account of a relation. Its id names that account in
// every partner operation.
struct PartnerEntity {
    qint64 id = 0;
    QString userName;
    QString email;
    qint64 albumsCount = 0; // albums opened in the relation
    qint64 photosCount = 0; // single photos opened in the relation

    // The user name, or the e-mail when the user name is empty (blanks count as a name).
    QString displayName() const { return userName.isEmpty() ? email : userName; }
    // The card's letter: the first character of the trimmed user name, else of the trimmed e-mail,
    // else "?", in capitals.
    QString avatarLetter() const;
    // What the card's count line says: the albums when there are any, else the photos, else nothing.
    enum class SharedLine { albums, photos, nothing };
    SharedLine sharedLine() const;
    bool operator==(const PartnerEntity&) const = default;
};

// The first character of the trimmed text in capitals; "?" for a blank text.
QString partnerInitialOf(const QString& text);

// Both directions: whom the user shares with, and who shares with the user, in server order.
struct PartnersOverviewEntity {
    QList<PartnerEntity> sharing;
    QList<PartnerEntity> receiving;
    bool operator==(const PartnersOverviewEntity&) const = default;
};

// What the user opens to one partner.
struct PartnerSharesEntity {
    OrderedIdSet albumIds;
    OrderedIdSet mediaIds;
    bool operator==(const PartnerSharesEntity&) const = default;
};

struct FetchPartnerGalleryParams {
    qint64 partnerId = 0;
    GlobalGalleryListRequestEntity request; // only page, page size and media type are sent
};

// The changes of one save of the share editor; each set in the order the user made them.
struct UpdatePartnerSharesParams {
    qint64 partnerId = 0;
    OrderedIdSet albumsToAdd;
    OrderedIdSet albumsToRemove;
    OrderedIdSet mediaToAdd;
    OrderedIdSet mediaToRemove;

    bool isEmpty() const {
        return albumsToAdd.isEmpty() && albumsToRemove.isEmpty() && mediaToAdd.isEmpty() && mediaToRemove.isEmpty();
    }
};

// How far one save got: the steps the server answered with success, so that a save after a failure
// sends only what is left.
struct PartnerSharesApplied {
    OrderedIdSet albumsAdded;
    OrderedIdSet albumsRemoved;
    bool mediaAdded = false;
    bool mediaRemoved = false;
};
