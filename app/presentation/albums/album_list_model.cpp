/*
 * Serves a list of albums to a view, with an optional extra row in front of them. Rows and list
 * positions therefore differ by lead(), which both reads and inserts apply. Changes to the list or
 * the flag happen between matching begin and end calls, and the notify signals follow once the
 * rows are consistent.
 */
#include "presentation/albums/album_list_model.h"

QVariant AlbumListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The create row has no album behind it, so its other roles answer an invalid QVariant.
    if (index.row() < lead())
        return role == IsCreateItemRole ? QVariant(true) : QVariant();
    const AlbumEntity& album = m_albums.at(index.row() - lead());
    switch (role) {
    case IsCreateItemRole:
        return false;
    case AlbumRole:
        return QVariant::fromValue(album);
    case AlbumIdRole:
        return album.id;
    case Qt::DisplayRole:
    case NameRole:
        return album.name;
    case CoverUrlsRole:
        return album.coverThumbUrls;
    case IsDefaultRole:
        return album.isDefault;
    case ItemCountRole:
        return album.itemCount;
    }
    return {};
}

QHash<int, QByteArray> AlbumListModel::roleNames() const {
    return {{AlbumRole, "album"},         {AlbumIdRole, "albumId"},     {NameRole, "name"},
            {CoverUrlsRole, "coverUrls"}, {IsDefaultRole, "isDefault"}, {ItemCountRole, "itemCount"},
            {IsCreateItemRole, "isCreateItem"}};
}

void AlbumListModel::setAlbums(QList<AlbumEntity> albums) {
    if (albums == m_albums)
        return;
    // Compared before the move below, which gives the new list away.
    const bool countChanges = albums.size() != m_albums.size();
    beginResetModel();
    m_albums = std::move(albums);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void AlbumListModel::prepend(const AlbumEntity& album) {
    // With the create row shown, the new album enters at row 1 while taking index 0 in m_albums.
    beginInsertRows({}, lead(), lead());
    m_albums.prepend(album);
    endInsertRows();
    emit countChanged();
}

void AlbumListModel::setLeadingCreateItem(bool on) {
    if (on == m_leadingCreateItem)
        return;
    if (on) {
        beginInsertRows({}, 0, 0);
        m_leadingCreateItem = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, 0, 0);
        m_leadingCreateItem = false;
        endRemoveRows();
    }
    emit leadingCreateItemChanged();
}
