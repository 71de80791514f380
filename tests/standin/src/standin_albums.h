#pragma once

#include "standin_media_store.h"
#include "standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <list>
#include <optional>

struct StandinAlbum {
    qint64 id = 0;
    qint64 ownerId = 0;             // the account of a personal album
    std::optional<qint64> familyId; // set for a family album
    QString name;
    bool isDefault = false;
    QStringList coverThumbUrls; // empty: the thumbnails of its newest media
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<QJsonObject> location;

    // The space of the media store that holds its media.
    qint64 space(StandinMediaStore& media) const {
        return familyId ? StandinMediaStore::familySpace(*familyId) : media.personalSpace(ownerId);
    }
    // Its media (from the media store), newest first, without those in the trash.
    QList<const StandinMediaRecord*> visibleMedia(StandinMediaStore& media) const;
    QJsonObject toJson(StandinMediaStore& media, const QString& base) const;
};

// The albums of the stand-in: personal ones per account, family ones per family; every space gets
// its default album on first use.
class StandinAlbumsStore {
public:
    StandinAlbum& addPersonal(qint64 ownerId, const QString& name, bool isDefault = false);
    StandinAlbum& addFamily(qint64 familyId, const QString& name, bool isDefault = false);
    StandinAlbum* byId(qint64 id);
    void remove(qint64 id);
    QList<StandinAlbum*> personalOf(qint64 ownerId);
    QList<StandinAlbum*> familyOf(qint64 familyId);

    // Families known to the albums module's own family list (see registerStandinAlbumFamilyRoutes).
    QList<QJsonObject> families;
    // The "/families/roles" answer of that list; empty: only the owner may upload.
    QJsonObject rolesCatalog;

private:
    qint64 m_nextAlbumId = 100;
    std::list<StandinAlbum> m_albums; // stable addresses: callers keep references
};

// The size the albums report for a medium: its own, or an estimate of its pool file's.
qint64 standinMediaSizeBytes(const StandinMediaRecord& record);

// "/albums/…" and the family album routes "/families/{id}/albums…" (for the family's members).
void registerAlbumsRoutes(StandinServer& server);

// A "/families" list and "/families/roles" that album tests script (StandinAlbumsStore::families and
// rolesCatalog) in place of the families module's. Not part of registerAllStandinRoutes.
void registerStandinAlbumFamilyRoutes(StandinServer& server);
// One family object as "/families" lists it.
QJsonObject standinAlbumFamily(qint64 id, const QString& name, const QString& role,
                               const QString& status = QStringLiteral("active"), qint64 usedBytes = 0,
                               qint64 quotaBytes = 0);
