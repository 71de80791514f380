#pragma once

#include <QList>
#include <QSet>
#include <QtGlobal>

// A set of file ids that remembers the order in which they were added: the server receives a
// selection in the order the user picked it. Implicitly shared like its two members.
class OrderedIdSet {
public:
    OrderedIdSet() = default;
    OrderedIdSet(std::initializer_list<qint64> ids) {
        for (qint64 id : ids)
            insert(id);
    }

    bool contains(qint64 id) const { return m_members.contains(id); }
    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    // True when the id was new.
    bool insert(qint64 id) {
        if (m_members.contains(id))
            return false;
        m_members.insert(id);
        m_order.append(id);
        return true;
    }
    // True when the id was there.
    bool remove(qint64 id) {
        if (!m_members.remove(id))
            return false;
        m_order.removeOne(id);
        return true;
    }
    // Keeps only the ids that `keep` holds, in their order.
    OrderedIdSet intersected(const QSet<qint64>& keep) const {
        OrderedIdSet out;
        for (qint64 id : m_order)
            if (keep.contains(id))
                out.insert(id);
        return out;
    }
    const QList<qint64>& inOrder() const { return m_order; }
    const QSet<qint64>& members() const { return m_members; }
    bool operator==(const OrderedIdSet& o) const { return m_order == o.m_order; }

private:
    QList<qint64> m_order;
    QSet<qint64> m_members;
};
