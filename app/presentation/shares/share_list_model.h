#pragma once

#include "domain/shares/share_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One row of the links list: the link with its title and cover, both copied from it.
struct ShareListItem {
    ShareEntity share;
    std::optional<QString> title;
    std::optional<QString> coverThumbUrl;

    static ShareListItem of(const ShareEntity& share) { return {share, share.title, share.coverThumbUrl}; }
    bool operator==(const ShareListItem&) const = default;
};

// The links of the list, in the state's order. A link put in front and links taken out move only
// their own rows; any other change replaces the rows.
class ShareListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the links state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ShareRole = Qt::UserRole + 1, ShareIdRole, TitleRole, CoverUrlRole };

    explicit ShareListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<ShareListItem>& items() const { return m_items; }
    void setItems(QList<ShareListItem> items);

signals:
    void countChanged();

private:
    bool isPrepended(const QList<ShareListItem>& next) const;
    // The rows of the current items missing from `next`, when `next` is the current list without them.
    std::optional<QList<int>> removedRows(const QList<ShareListItem>& next) const;

    QList<ShareListItem> m_items;
};
