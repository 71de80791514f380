/*
 * Turns an album's file list into rows for a view and keeps them current with the smallest change
 * signals it can. sync() compares the new list with m_files and picks an insert, range removals,
 * single-row updates or, when none of these fits, a full reset. setSelected() holds the selected
 * ids apart from the files, so sync() leaves them alone and data() joins the two when a row is
 * read.
 */
#include "presentation/albums/album_media_model.h"

#include <vector>

namespace {
// Maps the last character of the hash to 0-7: "b" is 11, so 11 % 8 gives 3. An empty hash or a
// last character that is not a hex digit gives 0.
int gradientOf(const QString& hash) {
    if (hash.isEmpty())
        return 0;
    bool ok = false;
    const int digit = QString(hash.back()).toInt(&ok, 16);
    return ok ? digit % 8 : 0;
}
} // namespace

QVariantMap AlbumMediaModel::entryOf(const MediaFileEntity& f) {
    QVariantMap m;
    // Ids and counts go out as double, the number type of JavaScript, which is exact for whole
    // numbers up to 2^53.
    m.insert(QStringLiteral("id"), double(f.id));
    m.insert(QStringLiteral("thumbUrl"), f.thumbUrl.text());
    m.insert(QStringLiteral("isVideo"), f.isVideo());
    m.insert(QStringLiteral("duration"), f.isVideo() ? f.formattedDuration() : QString());
    m.insert(QStringLiteral("isFavorite"), f.isFavorite);
    m.insert(QStringLiteral("isHidden"), f.isHidden);
    m.insert(QStringLiteral("stackCount"), double(f.stackCount));
    // A file without a stack reports its own id here, so the key always holds an id.
    m.insert(QStringLiteral("stackId"), double(f.stackId.value_or(f.id)));
    m.insert(QStringLiteral("isPrimary"), false);
    m.insert(QStringLiteral("gradient"), gradientOf(f.fileHash));
    return m;
}

QVariant AlbumMediaModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes before m_files.at(), which requires a row
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaFilePtr& file = m_files.at(index.row());
    switch (role) {
    case FileRole:
        return entryOf(*file);
    case MediaIdRole:
        return double(file->id);
    case SelectedRole:
        return m_selected.contains(file->id);
    }
    return {};
}

QHash<int, QByteArray> AlbumMediaModel::roleNames() const {
    return {{FileRole, "file"}, {MediaIdRole, "mediaId"}, {SelectedRole, "selected"}};
}

void AlbumMediaModel::sync(const MediaFileList& files) {
    // Rows are matched with the == of MediaFilePtr here and below, so that operator decides what
    // counts as unchanged.
    if (files == m_files)
        return;
    const qsizetype oldCount = m_files.size();
    // A next page: the shown files are the start of the new list.
    if (files.size() > oldCount && std::equal(m_files.begin(), m_files.end(), files.begin())) {
        // With 40 rows shown and 60 files given, rows 40 to 59 are announced. An empty model takes
        // this branch too, starting at row 0.
        beginInsertRows({}, int(oldCount), int(files.size() - 1));
        m_files = files;
        endInsertRows();
        emit countChanged();
        return;
    }
    // Removed files: the new list is the old one with some rows taken out. One walk marks the rows
    // that stay; the others go as ranges, from the end so the rows before keep their numbers.
    if (files.size() < oldCount) {
        std::vector<bool> kept(size_t(oldCount), false);
        qsizetype j = 0;
        // Matches in order: old A B C D E against new A C E marks A, C and E. Only if j reaches
        // the end of the new list was it purely a removal; otherwise nothing has been touched yet
        // and the reset below takes over.
        for (qsizetype i = 0; i < oldCount && j < files.size(); ++i)
            if (m_files.at(i) == files.at(j)) {
                kept[size_t(i)] = true;
                ++j;
            }
        if (j == files.size()) {
            for (qsizetype last = oldCount - 1; last >= 0;) {
                if (kept[size_t(last)]) {
                    --last;
                    continue;
                }
                // Widens the gap down to the nearest kept row, so neighbouring removals share one
                // signal. An empty new list becomes a single range over all rows.
                qsizetype first = last;
                while (first > 0 && !kept[size_t(first - 1)])
                    --first;
                beginRemoveRows({}, int(first), int(last));
                m_files.remove(first, last - first + 1);
                endRemoveRows();
                last = first - 1;
            }
            emit countChanged();
            return;
        }
    }
    // Same length: files replaced in place (a favourite flag, new addresses).
    if (files.size() == oldCount) {
        for (qsizetype i = 0; i < oldCount; ++i) {
            if (m_files.at(i) == files.at(i))
                continue;
            m_files[i] = files.at(i);
            // No roles are named, so views reread the whole row. The count is unchanged and needs
            // no signal.
            emit dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    // Reached by a longer list that does not start with the shown files, or a shorter one that
    // also changed or reordered some.
    beginResetModel();
    m_files = files;
    endResetModel();
    emit countChanged();
}

void AlbumMediaModel::setSelected(const QSet<qint64>& selected) {
    if (selected == m_selected)
        return;
    // The ids in just one of the two sets: {1, 2} to {2, 3} gives {1, 3}, so row 2 is not
    // repainted.
    const QSet<qint64> changed = (selected - m_selected) + (m_selected - selected);
    // Must be stored before the signals, because views answer them by calling data(), which reads
    // m_selected.
    m_selected = selected;
    for (qsizetype i = 0; i < m_files.size(); ++i)
        if (changed.contains(m_files.at(i)->id))
            emit dataChanged(index(int(i)), index(int(i)), {SelectedRole});
}
