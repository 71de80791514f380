#pragma once

#include "standin_server.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVector>

// One medium of the stand-in's gallery: a compact record; its wire form is written on each answer.
struct StandinMediaRecord {
    qint64 id = 0;
    qint64 shotAtSecs = 0; // seconds since the epoch (UTC); 0: undated
    bool video = false;
    bool favorite = false;
    bool hidden = false;
    bool mine = true; // uploaded by the signed-in user (family spaces hold others' media too)
    int durationSec = 0;
    qint64 stackId = 0; // 0: not stacked
    int stackCount = 1;
    quint8 colour = 0; // which shared thumbnail it shows
};

// The in-memory media of the stand-in: one personal space and one space per family id, each sorted
// newest first (undated last). 100,000 records take a few megabytes; thumbnails are one shared small
// JPEG per colour.
class StandinGalleryStore {
public:
    static constexpr int kColours = 12;

    // Adds one medium (id given or the next free one) to the personal space (familyId 0) or a family's.
    qint64 addMedia(qint64 familyId, StandinMediaRecord record);
    // Generated media: `count` records spread over `years` years up to `newest`, deterministic by seed.
    void generate(qint64 familyId, int count, const QDate& newest, int years, quint32 seed = 1);
    void clear();

    const QVector<StandinMediaRecord>& space(qint64 familyId);
    StandinMediaRecord* find(qint64 id);
    bool hasSpace(qint64 familyId) const { return m_spaces.contains(familyId); }

    // Families not set up answer generated media when on (the program's --seed), else nothing.
    bool generateUnknownFamilies = false;

    QByteArray thumbnail(int colour);

private:
    QHash<qint64, QVector<StandinMediaRecord>> m_spaces;
    QHash<qint64, qint64> m_spaceOfId;
    qint64 m_nextId = 1;
    QHash<int, QByteArray> m_thumbs;
};

// "/gallery/list", "/gallery/timeline", "/gallery/statistics", "/gallery/tags/used" (each also under
// "/families/{id}"), "/gallery/file/favorite", "/gallery/file/hidden" and the thumbnails.
void registerGalleryRoutes(StandinServer& server);
