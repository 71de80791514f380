/*
 * Serves the viewer's files as list rows and turns each new state into a narrow model change where
 * it recognises one. onStateChanged compares the incoming list with the copy in m_files, announces
 * inserted, removed, replaced or reset rows, then moves the selection and asks for centring. A
 * change in the number of rows must stay between the matching begin and end calls, or attached
 * views lose track of the rows.
 */
#include "presentation/media_viewer/media_viewer_filmstrip_model.h"

#include "presentation/media_viewer/media_viewer_bloc.h"

MediaViewerFilmstripModel::MediaViewerFilmstripModel(MediaViewerBloc* bloc, QObject* parent)
    : QAbstractListModel(parent)
    , m_bloc(bloc)
    , m_files(bloc->state().files)
    , m_current(bloc->state().currentIndex) {
    connect(bloc, &MediaViewerBloc::stateChanged, this, &MediaViewerFilmstripModel::onStateChanged);
}

int MediaViewerFilmstripModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant MediaViewerFilmstripModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const MediaFilePtr& f = m_files.at(index.row());
    switch (role) {
    // QML numbers are doubles, which hold integers exactly up to 2^53.
    case FileIdRole: return double(f->id);
    case ThumbUrlRole: return f->thumbUrl;
    case IsVideoRole: return f->isVideo();
    case SelectedRole: return index.row() == m_current;
    default: return {};
    }
}

QHash<int, QByteArray> MediaViewerFilmstripModel::roleNames() const {
    return {{FileIdRole, "fileId"}, {ThumbUrlRole, "thumbUrl"}, {IsVideoRole, "isVideo"}, {SelectedRole, "selected"}};
}

double MediaViewerFilmstripModel::centringTarget(int index, double viewportWidth, double maxExtent) {
    // Index 10 in a viewport of 400 gives 680 + 16 - (200 - 32) = 528; index 0 gives -152, which
    // is clamped to 0.
    const double target = index * kPitch + kPadding - (viewportWidth / 2 - kThumb / 2);
    return qBound(0.0, target, qMax(0.0, maxExtent));
}

double MediaViewerFilmstripModel::wheelTarget(double offset, double deltaX, double deltaY, double maxExtent) {
    // Offset 100 with deltaY 50 and deltaX 30 gives 150: the horizontal amount is ignored.
    const double amount = deltaY != 0 ? deltaY : deltaX;
    if (amount == 0)
        return offset;
    return qBound(0.0, offset + amount, qMax(0.0, maxExtent));
}

void MediaViewerFilmstripModel::onStateChanged(const MediaViewerState&) {
    const MediaViewerState& s = m_bloc->state();
    const MediaFileList& next = s.files;
    const int oldCount = int(m_files.size());
    const int newCount = int(next.size());
    const int oldCurrent = m_current;

    // An unchanged list still shares its buffer with m_files, so equal addresses skip the
    // comparison of rows.
    if (next.constData() != m_files.constData()) {
        if (newCount > oldCount && oldCount > 0 && next.at(newCount - oldCount) == m_files.first() &&
            next.last() == m_files.last()) {
            // Growing from 3 to 5 files, the old first file now sits at 2, so rows 0 to 1 are new.
            beginInsertRows({}, 0, newCount - oldCount - 1);
            m_files = next;
            m_current = s.currentIndex;
            endInsertRows();
        } else if (newCount > oldCount && oldCount > 0 && next.first() == m_files.first() &&
                   next.at(oldCount - 1) == m_files.last()) {
            // Growing from 3 to 5 with the old files in front, rows 3 to 4 are new.
            beginInsertRows({}, oldCount, newCount - 1);
            m_files = next;
            m_current = s.currentIndex;
            endInsertRows();
        } else if (newCount == oldCount - 1) {
            // Without a mismatch the last row is the one that went; A B C D becoming A C D differs
            // first at 1.
            int removed = newCount;
            for (int i = 0; i < newCount; ++i)
                if (next.at(i) != m_files.at(i)) {
                    removed = i;
                    break;
                }
            beginRemoveRows({}, removed, removed);
            m_files = next;
            m_current = s.currentIndex;
            endRemoveRows();
        } else if (newCount == oldCount) {
            // m_files takes the new list before the signals, since views answer dataChanged by
            // reading data().
            const MediaFileList old = std::exchange(m_files, next);
            for (int i = 0; i < newCount; ++i)
                if (next.at(i) != old.at(i))
                    emit dataChanged(index(i), index(i));
        } else {
            beginResetModel();
            m_files = next;
            m_current = s.currentIndex;
            endResetModel();
        }
    }
    // The second test covers branches that already moved m_current, so currentIndexChanged still
    // goes out.
    if (m_current != s.currentIndex || oldCurrent != s.currentIndex) {
        // Rows shifted by an insert keep their roles; the selection moves from one file to another.
        const int previousRow = m_current;
        m_current = s.currentIndex;
        if (previousRow >= 0 && previousRow < m_files.size())
            emit dataChanged(index(previousRow), index(previousRow), {SelectedRole});
        if (m_current >= 0 && m_current < m_files.size())
            emit dataChanged(index(m_current), index(m_current), {SelectedRole});
        emit currentIndexChanged();
    }
    // A removal can keep the index and yet put another file under it, so the count matters too.
    if (oldCurrent != s.currentIndex || oldCount != newCount)
        emit centreRequested(s.currentIndex);
}
