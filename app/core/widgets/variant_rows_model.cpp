/*
 * Serves rows of named values to views, with setRows turning the current list into the new one
 * step by step. It first removes vanished keys, then walks the new rows from the top, updating,
 * moving or inserting, so that the rows before the current index already match. That works only
 * with unique keys on both sides, hence the reset otherwise. Role numbers start at Qt::UserRole +
 * 1 in the order of m_roles, on which data and roleNames must agree.
 */
#include "core/widgets/variant_rows_model.h"

#include <QSet>

#include <optional>

VariantRowsModel::VariantRowsModel(QStringList roles, QObject* parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles)) {
    // Prepending shifts the given roles: with only "title" given, "key" gets Qt::UserRole + 1 and
    // "title" Qt::UserRole + 2.
    if (!m_roles.contains(QStringLiteral("key")))
        m_roles.prepend(QStringLiteral("key"));
}

int VariantRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant VariantRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = role - Qt::UserRole - 1;
    if (column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(m_roles.at(column));
}

QHash<int, QByteArray> VariantRowsModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i).toUtf8());
    return names;
}

namespace {
const QString kKey = QStringLiteral("key");

// The keys of the rows, or nothing when two rows share one.
std::optional<QList<QVariant>> uniqueKeys(const QList<QVariantMap>& rows) {
    QList<QVariant> keys;
    QSet<QString> seen;
    keys.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const QVariant key = row.value(kKey);
        const QString text = key.toString();
        // Keys are compared as text, so the number 1 and the string "1" count as the same key, and
        // so do two rows without a key.
        if (seen.contains(text))
            return std::nullopt;
        seen.insert(text);
        keys.append(key);
    }
    return keys;
}
} // namespace

void VariantRowsModel::setRows(QList<QVariantMap> rows) {
    const std::optional<QList<QVariant>> newKeys = uniqueKeys(rows);
    const std::optional<QList<QVariant>> oldKeys = uniqueKeys(m_rows);
    const qsizetype oldCount = m_rows.size();
    if (!newKeys || !oldKeys) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (oldCount != m_rows.size())
            emit countChanged();
        return;
    }
    // Rows keep their identity by key: those gone are removed, new ones inserted and the others moved
    // into place, so that views keep their delegates and their scroll position.
    QSet<QString> wanted;
    for (const QVariant& key : *newKeys)
        wanted.insert(key.toString());
    // Going from the end keeps the indexes still to be visited valid, and neighbours leave in one
    // signal: for a, x, y, b with x and y gone, rows 1 to 2 are removed together.
    for (qsizetype end = m_rows.size(); end > 0;) {
        if (wanted.contains(m_rows.at(end - 1).value(kKey).toString())) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).value(kKey).toString()))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        m_rows.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
    QSet<QString> present;
    for (const QVariantMap& row : m_rows)
        present.insert(row.value(kKey).toString());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString key = rows.at(i).value(kKey).toString();
        if (i < m_rows.size() && m_rows.at(i).value(kKey).toString() == key) {
            if (rows.at(i) != m_rows.at(i)) {
                m_rows[i] = rows.at(i);
                emit dataChanged(index(int(i)), index(int(i)));
            }
            continue;
        }
        if (present.contains(key)) {
            // Rows before i are settled and row i has another key, so the search starts below it.
            // It needs no end check, because present holds only keys that are in the list.
            qsizetype from = i + 1;
            while (m_rows.at(from).value(kKey).toString() != key)
                ++from;
            // The row always moves up, so the destination i means directly before the row now at
            // i.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
            if (rows.at(i) != m_rows.at(i)) {
                m_rows[i] = rows.at(i);
                emit dataChanged(index(int(i)), index(int(i)));
            }
            continue;
        }
        // Neighbouring new rows are inserted together: from a, d to a, b, c, d, rows 1 to 2 go in
        // at once and the loop goes on with d at 3.
        qsizetype last = i;
        while (last + 1 < rows.size() && !present.contains(rows.at(last + 1).value(kKey).toString()))
            ++last;
        beginInsertRows({}, int(i), int(last));
        for (qsizetype j = i; j <= last; ++j)
            m_rows.insert(j, rows.at(j));
        endInsertRows();
        i = last;
    }
    if (oldCount != m_rows.size())
        emit countChanged();
}
