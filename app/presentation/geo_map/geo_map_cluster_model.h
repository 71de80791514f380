#pragma once

#include "domain/geo/geo_entities.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The markers of the map of places, one row per cluster. A new answer keeps the rows of the clusters
// it still holds (their markers and thumbnails stay), removes the others and appends the new ones.
class GeoMapClusterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the map's state holder owns it")
public:
    enum Role {
        LatitudeRole = Qt::UserRole + 1,
        LongitudeRole,
        UnitXRole, // web Mercator, 0…1 across the world
        UnitYRole,
        CountRole,
        LabelRole,
        CircleSizeRole,
        LabelSizeRole,
        SinglePhotoRole,
        ThumbUrlRole,
    };

    explicit GeoMapClusterModel(QUrl serverBase = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setClusters(const QList<GeoClusterEntity>& clusters);
    const GeoClusterEntity* at(int row) const;

private:
    struct Row {
        GeoClusterEntity cluster;
        double unitX = 0;
        double unitY = 0;
    };
    Row rowOf(const GeoClusterEntity& cluster) const;

    QUrl m_base;
    QList<Row> m_rows;
};
