#pragma once

#include "core/error/result.h"
#include "core/widgets/variant_rows_model.h"
#include "domain/families/family_entities.h"

#include <QCoroTask>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// One named destination of the menu: a family's shared album or one of its albums, or a personal album.
struct LocalDestinationAlbum {
    qint64 id = 0;
    QString name;
};

// What the selection bar loads: the user's albums, families and family albums (each may be absent).
struct LocalSelectionBarDeps {
    std::function<QCoro::Task<Result<QList<LocalDestinationAlbum>>>()> personalAlbums;
    std::function<QCoro::Task<Result<QList<FamilyEntity>>>()> families;
    std::function<QCoro::Task<Result<QList<LocalDestinationAlbum>>>(qint64)> familyAlbums;
    // Whether a role may upload photos / videos in a family.
    std::function<bool(const FamilyEntity&, const QString& functionCode)> roleHas;
    // Loads the roles catalog when none is held yet (absent: nothing to load).
    std::function<QCoro::Task<void>()> ensureRoles;
};

// The selection bar's own state: the destination lists and the chosen destination, which starts at the
// personal archive every time the bar appears.
class LocalSelectionBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VariantRowsModel* entries READ entries CONSTANT)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString targetContext READ targetContext NOTIFY changed)
    Q_PROPERTY(qint64 familyId READ familyId NOTIFY changed)
    Q_PROPERTY(qint64 albumId READ albumId NOTIFY changed)
    Q_PROPERTY(bool hasPhoto MEMBER m_hasPhoto WRITE setHasPhoto NOTIFY changed)
    Q_PROPERTY(bool hasVideo MEMBER m_hasVideo WRITE setHasVideo NOTIFY changed)
public:
    explicit LocalSelectionBarState(QObject* parent = nullptr);
    LocalSelectionBarState(LocalSelectionBarDeps deps, QObject* parent = nullptr);
    ~LocalSelectionBarState() override;

    VariantRowsModel* entries() const { return m_entries; }
    QString label() const;
    QString targetContext() const { return m_targetContext; }
    qint64 familyId() const { return m_familyId; }
    qint64 albumId() const { return m_albumId; }
    void setHasPhoto(bool v);
    void setHasVideo(bool v);

    Q_INVOKABLE void load();
    // Rebuilds the menu entries from the lists held now.
    Q_INVOKABLE void refreshEntries();
    Q_INVOKABLE void choose(int entryIndex);
    Q_INVOKABLE bool isCreateEntry(int entryIndex) const;
    // A personal album made from the menu: first among the personal albums, and chosen.
    Q_INVOKABLE void albumCreated(qint64 id, const QString& name);

signals:
    void changed();

private:
    bool uploadable(const FamilyEntity& family) const;
    void loadFamilyAlbums(qint64 familyId);

    LocalSelectionBarDeps m_deps;
    VariantRowsModel* m_entries;
    QList<LocalDestinationAlbum> m_personalAlbums;
    QList<FamilyEntity> m_families;
    QHash<qint64, QList<LocalDestinationAlbum>> m_familyAlbums;
    QString m_targetContext;
    qint64 m_familyId = 0;
    qint64 m_albumId = 0;
    bool m_hasPhoto = false;
    bool m_hasVideo = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
