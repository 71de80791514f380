#pragma once

#include "standin_server.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

// One face the server found: where it lies in its medium (fractions of the picture) and whose it is.
struct StandinFace {
    qint64 id = 0;
    qint64 personId = 0;
    qint64 mediaId = 0;
    QRectF box;
    double confidence = 0.9;
};

struct StandinPerson {
    qint64 id = 0;
    qint64 space = 0; // the media store's space key
    QString name;     // what the lists show as "name"
    std::optional<QString> nameRu;
    std::optional<QString> nameEn;
    bool hidden = false;
    QColor colour; // every face of the person is drawn in it
    qint64 coverFaceId = 0;
    bool noThumb = false; // listed without a cover picture
};

// The people of every space, in creation order, and their faces by id.
struct StandinPeopleStore {
    QList<StandinPerson> people;
    QMap<qint64, StandinFace> faces;
    qint64 nextPersonId = 1;
    qint64 nextFaceId = 1;
    // Answers the hidden people's list with 503 (the visible list still answers).
    bool failHiddenList = false;
    // Merges of these sources answer 500 and change nothing (other merges still succeed).
    QSet<qint64> failMergeOf;

    StandinPerson* byId(qint64 id);
    // The person's faces, oldest first.
    QList<const StandinFace*> facesOf(qint64 personId) const;
    qint64 facesCount(qint64 personId) const;
};

// One person to add: unnamed with an empty name.
struct StandinPersonSeed {
    QString name;
    int faces = 1;
    bool hidden = false;
    bool noThumb = false;
};

// Adds the people to a space with their photos: painted 640 × 480 pictures, each an ordinary medium
// of the space (its bytes through originalPath, its people listed on it) showing up to three faces,
// each an oval with two eyes in its person's colour at the face's box. Answers the people's ids.
QList<qint64> standinAddPeople(StandinServer& server, qint64 space, const QList<StandinPersonSeed>& seeds);

// The seeded people of an account: 14 in its personal space (named and unnamed, two with equal
// counts, one with 130 faces, two hidden), and a few in each family seedFor made ("Harbour House",
// "Alder Street", "Grandma's Albums").
void standinSeedPeopleFor(StandinServer& server, qint64 accountId);

// "/people" and "/people/{id}/faces" (also under "/families/{family}"), "/people/{id}/update",
// "/people/{id}/set-cover", "/people/merge" and "/people/{id}/delete". "hidden=1" lists the hidden
// people, its absence the visible ones. A change finds the person in any space of the caller (404
// otherwise) and needs "edit_people" in a family (403); a rename sets "name_ru", which the lists show
// as "name"; a cover must be one of the person's own faces (404); a merge moves the source's faces
// to the target, removes the source and answers the target. Seeds the demo account's people (--seed).
void registerPeopleRoutes(StandinServer& server);
