#pragma once

#include "domain/albums/album_entities.h"
#include "domain/families/family_entities.h"
#include "presentation/albums/album_list_model.h"
#include "presentation/move_media/move_media_target.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FamilyRolesCache;

// The state of the move media sheet while it is open: the space (personal, or a family where the
// user's role may move media), the family, and the target album. The use cases are taken from the
// service locator at each call; answers that arrive after the sheet has gone are dropped with it, and
// a family's albums count only while that family is still the selected one.
class MoveMediaSheetCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs, fixed while the sheet is open; 0 stands for "none" in the two ids.
    Q_PROPERTY(qint64 sourceAlbumId READ sourceAlbumIdOrZero WRITE setSourceAlbumId NOTIFY inputsChanged)
    Q_PROPERTY(qint64 itemCount READ itemCount WRITE setItemCount NOTIFY inputsChanged)
    Q_PROPERTY(QString sourceAlbumName READ sourceAlbumName WRITE setSourceAlbumName NOTIFY inputsChanged)
    Q_PROPERTY(bool copy READ copy WRITE setCopy NOTIFY inputsChanged)
    Q_PROPERTY(qint64 sourceFamilyId READ sourceFamilyIdOrZero WRITE setSourceFamilyId NOTIFY inputsChanged)

    Q_PROPERTY(bool familiesLoading READ familiesLoading NOTIFY changed)
    Q_PROPERTY(bool albumsLoading READ albumsLoading NOTIFY changed)
    Q_PROPERTY(bool familyMode READ familyMode NOTIFY changed)
    Q_PROPERTY(bool personalAllowed READ personalAllowed NOTIFY changed)
    Q_PROPERTY(QVariantList movableFamilies READ movableFamiliesList NOTIFY changed)
    Q_PROPERTY(int movableFamilyCount READ movableFamilyCount NOTIFY changed)
    Q_PROPERTY(bool hasContextCards READ hasContextCards NOTIFY changed)
    Q_PROPERTY(bool showsFamilyRows READ showsFamilyRows NOTIFY changed)
    Q_PROPERTY(bool needsFamily READ needsFamily NOTIFY changed)
    Q_PROPERTY(qint64 selectedFamilyId READ selectedFamilyIdOrZero NOTIFY changed)
    Q_PROPERTY(bool hasSelectedFamily READ hasSelectedFamily NOTIFY changed)
    Q_PROPERTY(qint64 selectedAlbumId READ selectedAlbumIdOrZero NOTIFY changed)
    Q_PROPERTY(bool hasSelectedAlbum READ hasSelectedAlbum NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(AlbumListModel* shownAlbums READ shownAlbumsModel CONSTANT)
public:
    // The roles cache may be null (the built-in default catalog answers then); QML takes it from the
    // service locator.
    explicit MoveMediaSheetCubit(QObject* parent = nullptr);
    explicit MoveMediaSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent = nullptr);
    ~MoveMediaSheetCubit() override;

    const std::optional<qint64>& sourceAlbumId() const { return m_sourceAlbumId; }
    qint64 sourceAlbumIdOrZero() const { return m_sourceAlbumId.value_or(0); }
    qint64 itemCount() const { return m_itemCount; }
    QString sourceAlbumName() const { return m_sourceAlbumName; }
    bool copy() const { return m_copy; }
    qint64 sourceFamilyIdOrZero() const { return m_sourceFamilyId.value_or(0); }
    void setSourceAlbumId(qint64 id);
    void setItemCount(qint64 count);
    void setSourceAlbumName(const QString& name);
    void setCopy(bool copy);
    void setSourceFamilyId(qint64 id);

    bool familiesLoading() const { return m_familiesLoading; }
    bool personalAlbumsLoading() const { return m_personalAlbumsLoading; }
    bool familyAlbumsLoading() const { return m_familyAlbumsLoading; }
    // The loader of the album list: that of the personal albums, or of the family's in family mode.
    bool albumsLoading() const { return m_familyMode ? m_familyAlbumsLoading : m_personalAlbumsLoading; }
    bool familyMode() const { return m_familyMode; }
    // A copy out of the personal space must go to a family.
    bool personalAllowed() const { return !(m_copy && !m_sourceFamilyId); }
    // Active families whose role holds "move_media_between_albums" (the held catalog, else the
    // built-in one), in the server's order; a copy out of a family leaves that family out.
    bool canMoveInto(const FamilyEntity& family) const;
    QList<FamilyEntity> movableFamilies() const;
    QVariantList movableFamiliesList() const;
    int movableFamilyCount() const { return int(movableFamilies().size()); }
    bool hasContextCards() const { return personalAllowed() || movableFamilyCount() > 0; }
    bool showsFamilyRows() const { return m_familyMode && movableFamilyCount() >= 2; }
    bool needsFamily() const { return m_familyMode && !m_selectedFamilyId; }
    const std::optional<qint64>& selectedFamilyId() const { return m_selectedFamilyId; }
    qint64 selectedFamilyIdOrZero() const { return m_selectedFamilyId.value_or(0); }
    bool hasSelectedFamily() const { return m_selectedFamilyId.has_value(); }
    const std::optional<qint64>& selectedAlbumId() const { return m_selectedAlbumId; }
    qint64 selectedAlbumIdOrZero() const { return m_selectedAlbumId.value_or(0); }
    bool hasSelectedAlbum() const { return m_selectedAlbumId.has_value(); }
    bool canConfirm() const { return m_selectedAlbumId.has_value(); }
    // The albums offered: the selected family's in family mode (only when loaded for that very
    // family), else the personal ones; never the source album.
    QList<AlbumEntity> shownAlbums() const;
    AlbumListModel* shownAlbumsModel() { return &m_shown; }

    // The three opening loads, side by side. open() returns at once; start() waits for all three.
    Q_INVOKABLE void open();
    QCoro::Task<void> start();

    Q_INVOKABLE void choosePersonal();
    Q_INVOKABLE void chooseFamilyCard();
    Q_INVOKABLE void chooseFamily(qint64 familyId);
    Q_INVOKABLE void selectAlbum(qint64 albumId);
    // The chosen album of the shown list; nothing without one.
    std::optional<MoveMediaTarget> confirm() const;
    // For QML: the target as a variant, undefined without one.
    Q_INVOKABLE QVariant confirmValue() const;

    // The newest family album load (tests and callers that wait on it).
    QCoro::Task<void> loadFamilyAlbums(qint64 familyId);

signals:
    void inputsChanged();
    void changed();
    // A family album answer was applied or dropped.
    void familyAlbumsSettled();

private:
    void selectFamily(qint64 familyId);
    void update();

    std::shared_ptr<FamilyRolesCache> m_roles;
    std::optional<qint64> m_sourceAlbumId;
    qint64 m_itemCount = 0;
    QString m_sourceAlbumName;
    bool m_copy = false;
    std::optional<qint64> m_sourceFamilyId;

    QList<FamilyEntity> m_families;
    QList<AlbumEntity> m_personalAlbums;
    QList<AlbumEntity> m_familyAlbums;
    std::optional<qint64> m_familyAlbumsOf; // the family whose albums m_familyAlbums holds
    AlbumListModel m_shown;
    bool m_personalAlbumsLoading = true;
    bool m_familiesLoading = true;
    bool m_familyAlbumsLoading = false;
    bool m_familyMode = false;
    std::optional<qint64> m_selectedFamilyId;
    std::optional<qint64> m_selectedAlbumId;
    quint64 m_familyAlbumsGeneration = 0;
    bool m_started = false;
};
