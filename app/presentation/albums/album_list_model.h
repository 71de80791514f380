/*
 * Holds the albums and one flag, and derives the row layout from them: the flag adds one row at
 * the top, so album i sits at row i + lead(). Views read through rowCount(), data() and
 * roleNames(). The setters and prepend() change the content and announce it to attached views.
 */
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
    // A first row that stands for "create an album" (isCreateItem true), before the albums.
    Q_PROPERTY(bool leadingCreateItem READ leadingCreateItem WRITE setLeadingCreateItem NOTIFY leadingCreateItemChanged)
public:
    enum Role {
        // Starting past Qt::UserRole keeps these values clear of Qt's built-in roles.
        AlbumRole = Qt::UserRole + 1,
        AlbumIdRole,
        NameRole,
        CoverUrlsRole,
        IsDefaultRole,
        ItemCountRole,
        IsCreateItemRole
    };

    explicit AlbumListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_albums.size()) + lead();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Albums only: with three albums and the create row this is 3 while rowCount() is 4, so
    // toggling that row does not emit countChanged.
    int count() const { return int(m_albums.size()); }
    const QList<AlbumEntity>& albums() const { return m_albums; }
    void setAlbums(QList<AlbumEntity> albums);
    void prepend(const AlbumEntity& album);
    bool leadingCreateItem() const { return m_leadingCreateItem; }
    void setLeadingCreateItem(bool on);

signals:
    void countChanged();
    void leadingCreateItemChanged();

private:
    int lead() const { return m_leadingCreateItem ? 1 : 0; }
    QList<AlbumEntity> m_albums;
    bool m_leadingCreateItem = false;
};
