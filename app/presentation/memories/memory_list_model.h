#pragma once

#include "domain/timeline/memory_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The memories of the strip as its list shows them, in feed order.
class MemoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the memories state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        MemoryRole = Qt::UserRole + 1,
        MemoryIdRole,
        TitleRole,
        CoverUrlRole,
        CaptionRole, // 0 none, 1 the title, 2 on this day with the years ago
        YearsAgoRole,
        HasFilesRole,
    };

    explicit MemoryListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_memories.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_memories.size()); }
    const QList<MemoryEntity>& memories() const { return m_memories; }
    // The same memories in the same order are updated in place (the strip keeps its place); any other
    // list replaces the rows.
    void setMemories(QList<MemoryEntity> memories);

signals:
    void countChanged();

private:
    QList<MemoryEntity> m_memories;
};
