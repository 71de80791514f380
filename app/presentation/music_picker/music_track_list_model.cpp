/*
 * Serves the picker's tracks to QML as rows with named roles. The cubit hands the whole list to
 * setTracks with each new state, and setTracks picks the smallest change it can announce: rows
 * removed, rows updated in place, or a full reset. A reset makes views rebuild their rows, so it
 * is the last choice.
 */
#include "presentation/music_picker/music_track_list_model.h"

#include "presentation/music_picker/music_picker_state.h"

namespace {
QList<qint64> idsOf(const QList<MemoryAudioTrackEntity>& tracks) {
    QList<qint64> ids;
    ids.reserve(tracks.size());
    for (const MemoryAudioTrackEntity& t : tracks)
        ids.append(t.id);
    return ids;
}

// Whether `shorter` is `longer` with some of its rows left out, the rest in the same order.
bool isSubsequence(const QList<MemoryAudioTrackEntity>& shorter, const QList<MemoryAudioTrackEntity>& longer) {
    // Each row of the longer list is matched against the next one still wanted; an empty shorter
    // list matches at once.
    qsizetype at = 0;
    for (const MemoryAudioTrackEntity& t : longer)
        if (at < shorter.size() && shorter[at] == t)
            ++at;
    return at == shorter.size();
}
} // namespace

QVariant MusicTrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tracks.size())
        return {};
    const MemoryAudioTrackEntity& t = m_tracks[index.row()];
    switch (role) {
    case TrackIdRole:
        return double(t.id);
    case Qt::DisplayRole:
    case TitleRole:
        return t.title;
    case ClockTextRole:
        return t.durationSec ? formatTrackClock(std::chrono::seconds(*t.durationSec)) : QString();
    case UserUploadedRole:
        return t.isUserUploaded;
    default:
        return {};
    }
}

QHash<int, QByteArray> MusicTrackListModel::roleNames() const {
    return {{TrackIdRole, "trackId"},
            {TitleRole, "title"},
            {ClockTextRole, "clockText"},
            {UserUploadedRole, "isUserUploaded"}};
}

// Many states, such as a new playback position, carry the same tracks and end at this first
// comparison.
void MusicTrackListModel::setTracks(const QList<MemoryAudioTrackEntity>& tracks) {
    if (tracks == m_tracks)
        return;
    const qsizetype before = m_tracks.size();
    if (tracks.size() < m_tracks.size() && isSubsequence(tracks, m_tracks)) {
        qsizetype keep = 0;
        // From A B C D to A C: A is kept, B is removed, C moves into its place and is kept, and D
        // is removed. The row index therefore advances only past a kept row.
        for (qsizetype row = 0; row < m_tracks.size();) {
            if (keep < tracks.size() && m_tracks[row] == tracks[keep]) {
                ++keep;
                ++row;
                continue;
            }
            beginRemoveRows({}, int(row), int(row));
            m_tracks.removeAt(row);
            endRemoveRows();
        }
    } else if (idsOf(tracks) == idsOf(m_tracks)) {
        // Same ids in the same order: only rows whose contents differ are announced.
        for (qsizetype row = 0; row < tracks.size(); ++row) {
            if (tracks[row] == m_tracks[row])
                continue;
            m_tracks[row] = tracks[row];
            emit dataChanged(index(int(row)), index(int(row)));
        }
    } else {
        // Added or reordered tracks end here, such as the list after an upload.
        beginResetModel();
        m_tracks = tracks;
        endResetModel();
    }
    if (m_tracks.size() != before)
        emit countChanged();
}
