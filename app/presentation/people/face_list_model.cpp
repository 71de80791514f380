/*
 * Serves faces to a view by role, and chooses between inserting rows and resetting the model by
 * comparing a new list with the held one.
 */
#include "presentation/people/face_list_model.h"

#include <algorithm>

QVariant FaceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FaceEntity& face = m_faces.at(index.row());
    switch (role) {
    case FaceRole:
        return QVariant::fromValue(face);
    case FaceIdRole:
        return face.faceIdValue();
    }
    return {};
}

QHash<int, QByteArray> FaceListModel::roleNames() const {
    return {{FaceRole, "face"}, {FaceIdRole, "faceId"}};
}

void FaceListModel::setFaces(const QList<FaceEntity>& faces) {
    if (faces == m_faces)
        return;
    const qsizetype old = m_faces.size();
    // The size test comes first because std::equal reads as many items from the new list as the
    // old one has. An empty list counts as a matching start, so going from 0 to 3 faces inserts
    // rows 0 to 2.
    if (faces.size() > old && std::equal(m_faces.cbegin(), m_faces.cend(), faces.cbegin())) {
        beginInsertRows({}, int(old), int(faces.size() - 1));
        m_faces = faces;
        endInsertRows();
    } else {
        beginResetModel();
        m_faces = faces;
        endResetModel();
    }
    // A reset that swaps faces but keeps their number leaves count as it was.
    if (m_faces.size() != old)
        emit countChanged();
}
