#pragma once

#include "domain/albums/album_entities.h"
#include "domain/families/family_entities.h"
#include "presentation/albums/album_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FamilyRolesCache;

// Where the files sent from the computer land. No album id: the personal store without an album, or
// the family's shared general album. No storage: the personal store; "family": the family of familyId.
struct UploadToAlbumResult {
    Q_GADGET
    QML_VALUE_TYPE(uploadToAlbumResult)
    Q_PROPERTY(bool hasAlbumId READ hasAlbumId CONSTANT)
    Q_PROPERTY(qint64 albumId READ albumIdOrZero CONSTANT)
    Q_PROPERTY(QString storage READ storageOrEmpty CONSTANT)
    Q_PROPERTY(bool hasFamilyId READ hasFamilyId CONSTANT)
    Q_PROPERTY(qint64 familyId READ familyIdOrZero CONSTANT)
public:
    std::optional<qint64> albumId;
    std::optional<QString> storage;
    std::optional<qint64> familyId;

    bool hasAlbumId() const { return albumId.has_value(); }
    qint64 albumIdOrZero() const { return albumId.value_or(0); }
    QString storageOrEmpty() const { return storage.value_or(QString()); }
    bool hasFamilyId() const { return familyId.has_value(); }
    qint64 familyIdOrZero() const { return familyId.value_or(0); }
    bool operator==(const UploadToAlbumResult&) const = default;
};

// The state of the upload destination sheet while it is open: the storage step (personal store or one
// family that accepts the selected kinds, with its quota projection) and the album step. The use cases
// are taken from the service locator at the moment of each call; answers that arrive after the sheet
// has gone are dropped with it.
class UploadToAlbumSheetCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPhotos READ hasPhotos WRITE setHasPhotos NOTIFY inputsChanged)
    Q_PROPERTY(bool hasVideos READ hasVideos WRITE setHasVideos NOTIFY inputsChanged)
    Q_PROPERTY(qint64 count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(qint64 bytes READ bytes WRITE setBytes NOTIFY inputsChanged)

    Q_PROPERTY(QString step READ stepName NOTIFY changed)
    Q_PROPERTY(bool isFamilyStorage READ isFamilyStorage NOTIFY changed)
    Q_PROPERTY(bool familiesLoading READ familiesLoading NOTIFY changed)
    Q_PROPERTY(bool personalAlbumsLoading READ personalAlbumsLoading NOTIFY changed)
    Q_PROPERTY(bool familyAlbumsLoading READ familyAlbumsLoading NOTIFY changed)
    Q_PROPERTY(AlbumListModel* personalAlbums READ personalAlbums CONSTANT)
    Q_PROPERTY(AlbumListModel* familyAlbums READ familyAlbums CONSTANT)
    Q_PROPERTY(QVariantList uploadableFamilies READ uploadableFamiliesList NOTIFY changed)
    Q_PROPERTY(int uploadableFamilyCount READ uploadableFamilyCount NOTIFY changed)
    Q_PROPERTY(bool hasStorageStep READ hasStorageStep NOTIFY changed)
    Q_PROPERTY(bool hasSelectedFamily READ hasSelectedFamily NOTIFY changed)
    Q_PROPERTY(FamilyEntity selectedFamily READ selectedFamilyOrEmpty NOTIFY changed)
    Q_PROPERTY(qint64 selectedFamilyId READ selectedFamilyIdOrZero NOTIFY changed)
    Q_PROPERTY(bool hasSelectedAlbum READ hasSelectedAlbum NOTIFY changed)
    Q_PROPERTY(qint64 selectedAlbumId READ selectedAlbumIdOrZero NOTIFY changed)
    Q_PROPERTY(bool projectionFits READ projectionFits NOTIFY changed)
    Q_PROPERTY(bool canAdvanceFromStorage READ canAdvanceFromStorage NOTIFY changed)
    Q_PROPERTY(QString storageButtonLabel READ storageButtonLabel NOTIFY changed)
    Q_PROPERTY(QString albumButtonLabel READ albumButtonLabel NOTIFY changed)
    Q_PROPERTY(QString projectionText READ projectionText NOTIFY changed)
public:
    enum class Step { storage, album };

    // The roles cache may be null (the built-in default catalog answers then); QML takes it from the
    // service locator.
    explicit UploadToAlbumSheetCubit(QObject* parent = nullptr);
    UploadToAlbumSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent = nullptr);
    ~UploadToAlbumSheetCubit() override;

    bool hasPhotos() const { return m_hasPhotos; }
    bool hasVideos() const { return m_hasVideos; }
    qint64 count() const { return m_count; }
    qint64 bytes() const { return m_bytes; }
    void setHasPhotos(bool value);
    void setHasVideos(bool value);
    void setCount(qint64 value);
    void setBytes(qint64 value);

    Step step() const { return m_step; }
    QString stepName() const {
        return m_step == Step::storage ? QStringLiteral("storage") : QStringLiteral("album");
    }
    const std::optional<QString>& storage() const { return m_storage; }
    bool isFamilyStorage() const { return m_storage.has_value(); }
    bool familiesLoading() const { return m_familiesLoading; }
    bool personalAlbumsLoading() const { return m_personalAlbumsLoading; }
    bool familyAlbumsLoading() const { return m_familyAlbumsLoading; }
    AlbumListModel* personalAlbums() { return &m_personalAlbums; }
    AlbumListModel* familyAlbums() { return &m_familyAlbums; }
    const QList<FamilyEntity>& families() const { return m_families; }

    // Whether a family accepts uploads of the selected kinds: active, and the roles catalog (the held
    // one, else the built-in default) grants "upload_photo" and/or "upload_video" to its role.
    bool canUploadTo(const FamilyEntity& family) const;
    QList<FamilyEntity> uploadableFamilies() const;
    QVariantList uploadableFamiliesList() const;
    int uploadableFamilyCount() const { return int(uploadableFamilies().size()); }
    bool hasStorageStep() const { return !uploadableFamilies().isEmpty(); }
    std::optional<FamilyEntity> selectedFamily() const;
    bool hasSelectedFamily() const { return selectedFamily().has_value(); }
    FamilyEntity selectedFamilyOrEmpty() const { return selectedFamily().value_or(FamilyEntity{}); }
    const std::optional<qint64>& selectedFamilyId() const { return m_selectedFamilyId; }
    qint64 selectedFamilyIdOrZero() const { return m_selectedFamilyId.value_or(0); }
    const std::optional<qint64>& selectedAlbumId() const { return m_selectedAlbumId; }
    bool hasSelectedAlbum() const { return m_selectedAlbumId.has_value(); }
    qint64 selectedAlbumIdOrZero() const { return m_selectedAlbumId.value_or(0); }
    bool projectionFits() const;
    bool canAdvanceFromStorage() const;
    QString storageButtonLabel() const;
    QString albumButtonLabel() const;
    QString projectionText() const;

    // The three opening loads, side by side. Returns at once; start() waits for all three.
    Q_INVOKABLE void open();
    QCoro::Task<void> start();

    Q_INVOKABLE void choosePersonal();
    Q_INVOKABLE void chooseFamily();
    Q_INVOKABLE void chooseFamilyRow(qint64 familyId);
    // Continue: returns at once; the family's albums load in the background (familyAlbumsLoaded()).
    Q_INVOKABLE void continueFromStorage();
    Q_INVOKABLE void back();
    Q_INVOKABLE void selectAlbum(qint64 albumId);
    Q_INVOKABLE void selectNoAlbum();
    // An album the create-album sheet returned: first in the personal list, and selected.
    Q_INVOKABLE void addCreatedAlbum(const AlbumEntity& album);
    // The result of Confirm; QML closes the sheet with it.
    Q_INVOKABLE UploadToAlbumResult confirm() const;

    // The family album load started by the newest Continue (for tests and callers that wait).
    QCoro::Task<void> loadFamilyAlbums(qint64 familyId);

signals:
    void inputsChanged();
    void changed();
    // A family album answer was applied or dropped.
    void familyAlbumsSettled();

private:
    std::shared_ptr<FamilyRolesCache> m_roles;
    bool m_hasPhotos = false;
    bool m_hasVideos = false;
    qint64 m_count = 0;
    qint64 m_bytes = 0;

    AlbumListModel m_personalAlbums;
    AlbumListModel m_familyAlbums;
    std::optional<qint64> m_familyAlbumsOf; // the family whose albums m_familyAlbums holds
    QList<FamilyEntity> m_families;
    bool m_personalAlbumsLoading = true;
    bool m_familiesLoading = true;
    bool m_familyAlbumsLoading = false;
    Step m_step = Step::storage;
    std::optional<QString> m_storage;
    std::optional<qint64> m_selectedFamilyId;
    std::optional<qint64> m_selectedAlbumId;
    quint64 m_familyAlbumsGeneration = 0;
    bool m_started = false;
};
