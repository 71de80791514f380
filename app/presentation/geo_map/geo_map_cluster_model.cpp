/*
 * Serves the map's markers to the view as a flat list, holding each cluster together with its
 * projected position. data() reads the position roles straight from the row and works out labels,
 * sizes and thumbnail addresses when asked. Rows change only in setClusters(), which compares the
 * new answer with the held rows and announces just the differences. Rows that stay keep their
 * relative order and new ones go to the end, so row order can differ from the order of the answer.
 */
#include "presentation/geo_map/geo_map_cluster_model.h"

#include "core/map/web_mercator.h"
#include "presentation/geo_map/geo_map_format.h"

GeoMapClusterModel::GeoMapClusterModel(QUrl serverBase, QObject* parent)
    : QAbstractListModel(parent)
    , m_base(std::move(serverBase)) {}

// A flat list has no children, so a valid parent gets 0 rows.
int GeoMapClusterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GeoMapClusterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    const GeoClusterEntity& c = row.cluster;
    switch (role) {
    case LatitudeRole:
        return c.latitude;
    case LongitudeRole:
        return c.longitude;
    case UnitXRole:
        return row.unitX;
    case UnitYRole:
        return row.unitY;
    case CountRole:
        return double(c.count);
    case LabelRole:
        return GeoMapMarkers::countLabel(c.count);
    case CircleSizeRole:
        return GeoMapMarkers::circleSize(c.count);
    case LabelSizeRole:
        return GeoMapMarkers::labelPixelSize(c.count);
    case SinglePhotoRole:
        return GeoMapMarkers::kindOf(c) == GeoMapMarkers::Kind::singlePhoto;
    case ThumbUrlRole:
        // canOpenSample() is asked before the optional hash is dereferenced; without an openable
        // sample the address is empty.
        return c.canOpenSample() ? GeoMapMarkers::thumbUrl(m_base, *c.sampleFileHash) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> GeoMapClusterModel::roleNames() const {
    return {{LatitudeRole, "latitude"},     {LongitudeRole, "longitude"},   {UnitXRole, "unitX"},
            {UnitYRole, "unitY"},           {CountRole, "count"},           {LabelRole, "label"},
            {CircleSizeRole, "circleSize"}, {LabelSizeRole, "labelSize"},   {SinglePhotoRole, "singlePhoto"},
            {ThumbUrlRole, "thumbUrl"}};
}

// The projection is done once, when the row is made, so the position roles cost no trigonometry
// while the map is drawn.
GeoMapClusterModel::Row GeoMapClusterModel::rowOf(const GeoClusterEntity& cluster) const {
    const QPointF unit = WebMercator::toUnit(cluster.latitude, cluster.longitude);
    return Row{cluster, unit.x(), unit.y()};
}

// The pointer leads into m_rows, so it must not be kept across a setClusters() call; a row out of
// range gives null.
const GeoClusterEntity* GeoMapClusterModel::at(int row) const {
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row).cluster : nullptr;
}

void GeoMapClusterModel::setClusters(const QList<GeoClusterEntity>& clusters) {
    // Which of the new clusters each current row still matches (each new one matched once).
    QList<bool> taken(clusters.size(), false);
    QList<bool> keep(m_rows.size(), false);
    for (qsizetype r = 0; r < m_rows.size(); ++r)
        for (qsizetype n = 0; n < clusters.size(); ++n)
            if (!taken[n] && clusters.at(n) == m_rows.at(r).cluster) {
                // Marking the match lets duplicates pair off one to one: two equal clusters in the
                // answer need two equal rows.
                taken[n] = true;
                keep[r] = true;
                break;
            }
    // Rows that went, as ranges from the end.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (keep[last]) {
            --last;
            continue;
        }
        // Neighbouring rows that go are widened into one range. With keep = 1,0,0,1,0 the loop
        // removes row 4, then rows 1 to 2; going from the end keeps the lower indexes in step with
        // keep.
        qsizetype first = last;
        while (first > 0 && !keep[first - 1])
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    QList<Row> added;
    for (qsizetype n = 0; n < clusters.size(); ++n)
        if (!taken[n])
            added.append(rowOf(clusters.at(n)));
    // An empty insertion must not be announced: its last row would lie before its first.
    if (added.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size() - 1));
    m_rows.append(added);
    endInsertRows();
}
