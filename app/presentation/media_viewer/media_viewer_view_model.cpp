/*
 * Keeps a list of at most one row in step with the file given to show. m_key also tells whether
 * the row exists, so show changes it only between the begin and end calls that announce a removal
 * or an insertion.
 */
#include "presentation/media_viewer/media_viewer_view_model.h"

MediaViewerViewModel::MediaViewerViewModel(QString keyName, QObject* parent)
    : QAbstractListModel(parent)
    , m_keyName(std::move(keyName)) {}

void MediaViewerViewModel::show(const QVariantMap& current) {
    const QString key = current.value(m_keyName).toString();
    if (key == m_key) {
        // Equal details emit nothing, so the view does not update needlessly.
        if (!key.isEmpty() && current != m_file) {
            m_file = current;
            emit dataChanged(index(0), index(0), {FileRole});
        }
        return;
    }
    // From a to b is a removal, then an insertion; from a to empty only the removal.
    if (!m_key.isEmpty()) {
        beginRemoveRows({}, 0, 0);
        m_key.clear();
        m_file.clear();
        endRemoveRows();
    }
    if (!key.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_key = key;
        m_file = current;
        endInsertRows();
    }
}

int MediaViewerViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_key.isEmpty() ? 0 : 1;
}

QVariant MediaViewerViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() != 0 || m_key.isEmpty())
        return {};
    switch (role) {
    case KeyRole:
        return m_key;
    case FileRole:
        return m_file;
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaViewerViewModel::roleNames() const {
    return {{KeyRole, "viewKey"}, {FileRole, "file"}};
}
