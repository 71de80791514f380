#pragma once

#include "domain/people/people_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// A person's faces as a grid shows them. A list that only grew at its end inserts the new rows, so
// a further page keeps the tiles already made and the grid's scroll position.
class FaceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { FaceRole = Qt::UserRole + 1, FaceIdRole };

    explicit FaceListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_faces.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_faces.size()); }
    const QList<FaceEntity>& faces() const { return m_faces; }
    void setFaces(const QList<FaceEntity>& faces);

signals:
    void countChanged();

private:
    QList<FaceEntity> m_faces;
};
