#pragma once

#include "domain/families/family_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FamilyRolesCache;

// Where whole albums go: a family (familyId), or the personal space (no familyId).
struct AlbumsTransferTarget {
    Q_GADGET
    QML_VALUE_TYPE(albumsTransferTarget)
    Q_PROPERTY(bool hasFamilyId READ hasFamilyId CONSTANT)
    Q_PROPERTY(qint64 familyId READ familyIdOrZero CONSTANT)
public:
    std::optional<qint64> familyId;
    bool hasFamilyId() const { return familyId.has_value(); }
    qint64 familyIdOrZero() const { return familyId.value_or(0); }
    bool operator==(const AlbumsTransferTarget&) const = default;
};

// The state of the album transfer sheet: the personal space (only when the albums lie in a family)
// or another family whose role may both move media and create albums. Answers that arrive after the
// sheet has gone are dropped with it.
class AlbumsTransferSheetCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs, fixed while the sheet is open; currentFamilyId 0: the albums lie in the personal space.
    Q_PROPERTY(qint64 currentFamilyId READ currentFamilyIdOrZero WRITE setCurrentFamilyId NOTIFY inputsChanged)
    Q_PROPERTY(bool copy READ copy WRITE setCopy NOTIFY inputsChanged)
    Q_PROPERTY(qint64 albumCount READ albumCount WRITE setAlbumCount NOTIFY inputsChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool familyContext READ familyContext NOTIFY changed)
    Q_PROPERTY(bool sourceIsFamily READ sourceIsFamily NOTIFY changed)
    Q_PROPERTY(QVariantList eligibleFamilies READ eligibleFamiliesList NOTIFY changed)
    Q_PROPERTY(int eligibleFamilyCount READ eligibleFamilyCount NOTIFY changed)
    Q_PROPERTY(bool hasNoTargets READ hasNoTargets NOTIFY changed)
    Q_PROPERTY(bool showsFamilyRows READ showsFamilyRows NOTIFY changed)
    Q_PROPERTY(qint64 selectedFamilyId READ selectedFamilyIdOrZero NOTIFY changed)
    Q_PROPERTY(bool hasSelectedFamily READ hasSelectedFamily NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
public:
    explicit AlbumsTransferSheetCubit(QObject* parent = nullptr);
    explicit AlbumsTransferSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent = nullptr);
    ~AlbumsTransferSheetCubit() override;

    qint64 currentFamilyIdOrZero() const { return m_currentFamilyId.value_or(0); }
    void setCurrentFamilyId(qint64 id);
    bool copy() const { return m_copy; }
    void setCopy(bool copy);
    qint64 albumCount() const { return m_albumCount; }
    void setAlbumCount(qint64 count);

    bool loading() const { return m_loading; }
    bool familyContext() const { return m_familyContext; }
    bool sourceIsFamily() const { return m_currentFamilyId.has_value(); }
    // Not the current family, active, and the role holds "move_media_between_albums" and then
    // "create_album" (the held catalog, else the built-in one).
    bool canTransferTo(const FamilyEntity& family) const;
    QList<FamilyEntity> eligibleFamilies() const;
    QVariantList eligibleFamiliesList() const;
    int eligibleFamilyCount() const { return int(eligibleFamilies().size()); }
    bool hasNoTargets() const { return eligibleFamilies().isEmpty() && !sourceIsFamily(); }
    bool showsFamilyRows() const { return m_familyContext && !eligibleFamilies().isEmpty(); }
    const std::optional<qint64>& selectedFamilyId() const { return m_selectedFamilyId; }
    qint64 selectedFamilyIdOrZero() const { return m_selectedFamilyId.value_or(0); }
    bool hasSelectedFamily() const { return m_selectedFamilyId.has_value(); }
    bool canConfirm() const;

    // The two opening loads, side by side. open() returns at once; start() waits for both.
    Q_INVOKABLE void open();
    QCoro::Task<void> start();

    Q_INVOKABLE void choosePersonal();
    Q_INVOKABLE void chooseFamilyCard();
    Q_INVOKABLE void chooseFamily(qint64 familyId);
    // The answer of Confirm; nothing while it cannot confirm.
    std::optional<AlbumsTransferTarget> confirm() const;
    Q_INVOKABLE QVariant confirmValue() const;

signals:
    void inputsChanged();
    void changed();

private:
    QCoro::Task<void> loadRoles();
    QCoro::Task<void> loadFamilies();
    void autoSelectSingleFamily();

    std::shared_ptr<FamilyRolesCache> m_roles;
    std::optional<qint64> m_currentFamilyId;
    bool m_copy = false;
    qint64 m_albumCount = 0;
    QList<FamilyEntity> m_families;
    bool m_loading = true;
    bool m_familyContext = true;
    std::optional<qint64> m_selectedFamilyId;
    bool m_started = false;
};
