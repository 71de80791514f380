/*
 * Builds the shared, constant record behind a person and turns optional face boxes into values for
 * QML.
 */
#include "domain/people/people_entities.h"

#include <QVariant>

// Allocates an empty record so the accessors can dereference it without a null check.
PersonEntity::PersonEntity()
    : m_data(std::make_shared<const Data>()) {}

PersonEntity::PersonEntity(qint64 id, QString name, qint64 facesCount, std::optional<QString> thumbUrl,
                           std::optional<FaceBboxEntity> thumbBbox)
    : m_data(std::make_shared<const Data>(
          Data{id, std::move(name), facesCount, std::move(thumbUrl), std::move(thumbBbox)})) {}

// An empty QVariant keeps "no box" apart from a box of zero size.
QVariant PersonEntity::thumbBboxValue() const {
    return m_data->thumbBbox ? QVariant::fromValue(*m_data->thumbBbox) : QVariant();
}

QVariant FaceEntity::bboxValue() const {
    return bbox ? QVariant::fromValue(*bbox) : QVariant();
}
