#pragma once

#include "domain/albums/album_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// Albums as a QML view lists them.
class AlbumListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the state holder of a list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        AlbumRole = Qt::UserRole + 1,
        AlbumIdRole,
        NameRole,
        CoverUrlsRole,
        IsDefaultRole,
        ItemCountRole
    };

    explicit AlbumListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_albums.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_albums.size()); }
    const QList<AlbumEntity>& albums() const { return m_albums; }
    void setAlbums(QList<AlbumEntity> albums);
    void prepend(const AlbumEntity& album);

signals:
    void countChanged();

private:
    QList<AlbumEntity> m_albums;
};
