/*
 * Hands the strip's memories to QML: setMemories() takes a new list, and data() answers a role
 * from the entity at the asked row. When the new list has the same ids in the same order, the rows
 * stay and are announced as changed; otherwise the model resets. An invalid index or unknown role
 * gives an empty value.
 */
#include "presentation/memories/memory_list_model.h"

QVariant MemoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MemoryEntity& memory = m_memories.at(index.row());
    switch (role) {
    case MemoryRole:
        return QVariant::fromValue(memory);
    case MemoryIdRole:
        // QML numbers are doubles, so the id goes out as one; whole numbers stay exact up to 2^53.
        return double(memory.id);
    case Qt::DisplayRole:
    case TitleRole:
        return memory.titleText();
    case CoverUrlRole:
        return memory.coverThumbUrl();
    case CaptionRole:
        return int(memory.caption());
    case YearsAgoRole:
        return int(memory.yearsAgo);
    case HasFilesRole:
        return !memory.files.isEmpty();
    }
    return {};
}

QHash<int, QByteArray> MemoryListModel::roleNames() const {
    return {{MemoryRole, "memory"},         {MemoryIdRole, "memoryId"}, {TitleRole, "title"},
            {CoverUrlRole, "coverUrl"},     {CaptionRole, "caption"},   {YearsAgoRole, "yearsAgo"},
            {HasFilesRole, "hasFiles"}};
}

void MemoryListModel::setMemories(QList<MemoryEntity> memories) {
    const bool sameRows = memories.size() == m_memories.size() &&
                          std::equal(memories.cbegin(), memories.cend(), m_memories.cbegin(),
                                     [](const MemoryEntity& a, const MemoryEntity& b) { return a.id == b.id; });
    if (sameRows) {
        m_memories = std::move(memories);
        // With no rows the last index would be row -1, so an empty list stays silent.
        if (!m_memories.isEmpty())
            emit dataChanged(index(0), index(int(m_memories.size()) - 1));
        return;
    }
    // Compared before the move, which replaces the old size. Ids 1, 2 turning into 2, 1 reset the
    // rows without countChanged().
    const bool countChanges = memories.size() != m_memories.size();
    beginResetModel();
    m_memories = std::move(memories);
    endResetModel();
    if (countChanges)
        emit countChanged();
}
