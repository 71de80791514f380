#pragma once

#include "domain/people/people_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// People as a grid shows them.
class PersonListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the people state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        PersonRole = Qt::UserRole + 1,
        PersonIdRole,
        NameRole,
        FacesCountRole,
        ThumbUrlRole,
        ThumbBboxRole
    };

    explicit PersonListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_people.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_people.size()); }
    const QList<PersonEntity>& people() const { return m_people; }
    // Replaces the rows; nothing happens when the list is the same (the same person objects in the
    // same order).
    void setPeople(QList<PersonEntity> people);

signals:
    void countChanged();

private:
    QList<PersonEntity> m_people;
};
