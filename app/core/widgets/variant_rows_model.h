#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

// A list of rows for QML, each a map of role name to value with a "key" that identifies it. Setting new
// rows removes, inserts and moves rows by their keys and signals only the rows whose values changed;
// rows that share a key make it reset instead.
class VariantRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit VariantRowsModel(QStringList roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<QVariantMap>& rows() const { return m_rows; }
    Q_INVOKABLE QVariantMap get(int row) const { return m_rows.value(row); }
    void setRows(QList<QVariantMap> rows);

signals:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};
