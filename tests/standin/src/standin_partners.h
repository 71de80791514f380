#pragma once

#include "standin_server.h"

#include <QList>

#include <functional>
#include <list>

#include <optional>

// One partner relation: the sharer opens albums and single media of its personal space to the
// receiver, read-only.
struct StandinPartnerRelation {
    qint64 sharerId = 0;
    qint64 receiverId = 0;
    QList<qint64> albumIds; // in the order they were opened
    QList<qint64> mediaIds;
};

// The relations between accounts of the auth store.
class StandinPartnersStore {
public:
    StandinPartnerRelation* find(qint64 sharerId, qint64 receiverId);
    StandinPartnerRelation& add(qint64 sharerId, qint64 receiverId);
    bool remove(qint64 sharerId, qint64 receiverId);
    QList<StandinPartnerRelation*> sharedBy(qint64 sharerId);
    QList<StandinPartnerRelation*> receivedBy(qint64 receiverId);

private:
    QList<StandinPartnerRelation*> where(const std::function<bool(const StandinPartnerRelation&)>& pick);
    std::list<StandinPartnerRelation> m_relations; // stable addresses: callers keep references
};

// "/partners": GET lists "sharing" (the caller shares) and "receiving" (the caller receives), each
// entry with "receiver_id", "sharer_id", the other account's "username" and "email" and the counts;
// POST adds the account of "email" (400 the caller's own, 404 unknown, 409 a relation that exists);
// DELETE "/partners/{id}" ends it. "/partners/{id}/shares", "…/albums" (POST "album_id", 409 for an
// album already open; DELETE "…/albums/{album}") and "…/files" (POST and DELETE with "media_ids")
// change what the caller opens to account {id}; an album or medium that is not the caller's answers
// 404. POST "/partners/{id}/gallery" pages what account {id} opens to the caller as a gallery page;
// "/partners/{id}/thumb/{media}" and "…/original/{media}" serve its bytes (403 for anything not open
// to the caller). The stand-in's partner pages carry no sized photo or stream addresses.
void registerPartnersRoutes(StandinServer& server);

// --seed: the demo account opens an album to the newcomer account, and a third account (with a
// library of its own) opens an album of a few hundred photos and ten single photos to the demo
// account.
void registerPartnersSeed(StandinServer& server);
