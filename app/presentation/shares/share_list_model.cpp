/*
 * Feeds a list of links to Qt views and turns a whole new list into the smallest row change it
 * recognises. setItems first compares the new list with the held one, then tries one insertion at
 * the front, then plain removals, and otherwise resets the model. Delegates outside the changed
 * rows survive the first two cases.
 */
#include "presentation/shares/share_list_model.h"

QVariant ShareListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ShareListItem& item = m_items.at(index.row());
    switch (role) {
    case ShareRole:
        return QVariant::fromValue(item.share);
    case ShareIdRole:
        // Handed over as a double, the number type of QML's JavaScript; whole numbers are exact up
        // to 2^53.
        return double(item.share.id);
    case Qt::DisplayRole:
    case TitleRole:
        return item.title.value_or(QString());
    case CoverUrlRole:
        return item.coverThumbUrl.value_or(QString());
    }
    return {};
}

QHash<int, QByteArray> ShareListModel::roleNames() const {
    return {{ShareRole, "share"}, {ShareIdRole, "shareId"}, {TitleRole, "title"}, {CoverUrlRole, "coverUrl"}};
}

bool ShareListModel::isPrepended(const QList<ShareListItem>& next) const {
    // The size test must come first: it guarantees that next has a first element to step over.
    return next.size() == m_items.size() + 1 && std::equal(m_items.cbegin(), m_items.cend(), next.cbegin() + 1);
}

std::optional<QList<int>> ShareListModel::removedRows(const QList<ShareListItem>& next) const {
    if (next.size() >= m_items.size())
        return std::nullopt;
    // One pass matches next against the current rows in order. From A, B, C, D to A, C it returns
    // 1 and 3; from A, B, C to C, A it matches only C, so kept stays at 1 and the result is
    // nullopt.
    QList<int> removed;
    qsizetype kept = 0;
    for (int row = 0; row < m_items.size(); ++row) {
        if (kept < next.size() && m_items.at(row) == next.at(kept))
            ++kept;
        else
            removed.append(row);
    }
    if (kept != next.size())
        return std::nullopt;
    return removed;
}

void ShareListModel::setItems(QList<ShareListItem> items) {
    if (items == m_items)
        return;
    const int before = count();
    if (isPrepended(items)) {
        beginInsertRows({}, 0, 0);
        m_items = std::move(items);
        endInsertRows();
    } else if (const auto removed = removedRows(items)) {
        // From the last row up, so the earlier rows keep their numbers.
        for (auto it = removed->crbegin(); it != removed->crend(); ++it) {
            beginRemoveRows({}, *it, *it);
            // Each removal sits inside its own begin/end pair, since views need m_items and the
            // announced rows to agree at every step.
            m_items.removeAt(*it);
            endRemoveRows();
        }
    } else {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }
    if (count() != before)
        emit countChanged();
}
