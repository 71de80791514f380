#pragma once

#include "standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

struct StandinAlbum {
    qint64 id = 0;
    qint64 ownerId = 0;             // the account of a personal album
    std::optional<qint64> familyId; // set for a family album
    QString name;
    bool isDefault = false;
    QStringList coverThumbUrls;
    qint64 sizeBytes = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QList<QJsonObject> media; // media file objects, newest first
    std::optional<QJsonObject> location;

    QJsonObject toJson() const;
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
    // A media file object of the gallery's form, lying in the album.
    QJsonObject addMedia(StandinAlbum& album, const QString& fileName, qint64 sizeBytes, bool video = false);

    // Families known to the albums module's own family list (see registerStandinAlbumFamilyRoutes).
    QList<QJsonObject> families;
    // The "/families/roles" answer of that list; empty: only the owner may upload.
    QJsonObject rolesCatalog;

private:
    qint64 m_nextAlbumId = 100;
    qint64 m_nextMediaId = 5000;
    QList<StandinAlbum> m_albums;
};

// "/albums/…" and the family album routes "/families/{id}/albums…".
void registerAlbumsRoutes(StandinServer& server);

// A minimal "/families" list and "/families/roles" for tests of album features while the stand-in has
// no families module; answers from StandinAlbumsStore::families. Not part of registerAllStandinRoutes.
void registerStandinAlbumFamilyRoutes(StandinServer& server);
// One family object as "/families" lists it.
QJsonObject standinAlbumFamily(qint64 id, const QString& name, const QString& role,
                               const QString& status = QStringLiteral("active"), qint64 usedBytes = 0,
                               qint64 quotaBytes = 0);
