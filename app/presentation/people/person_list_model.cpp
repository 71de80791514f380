/*
 * Serves people to a QML view, one row each, under the role names the delegates use. A different
 * list replaces all rows in one model reset.
 */
#include "presentation/people/person_list_model.h"

QVariant PersonListModel::data(const QModelIndex& index, int role) const {
    // Turns away an index that is invalid or has a parent, so at() is reached only with an
    // existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PersonEntity& person = m_people.at(index.row());
    switch (role) {
    case PersonRole:
        return QVariant::fromValue(person);
    case PersonIdRole:
        return person.idValue();
    case Qt::DisplayRole:
    case NameRole:
        return person.name();
    case FacesCountRole:
        return person.facesCountValue();
    case ThumbUrlRole:
        return person.thumbUrlText();
    case ThumbBboxRole:
        return person.thumbBboxValue();
    }
    return {};
}

QHash<int, QByteArray> PersonListModel::roleNames() const {
    return {{PersonRole, "person"},         {PersonIdRole, "personId"}, {NameRole, "name"},
            {FacesCountRole, "facesCount"}, {ThumbUrlRole, "thumbUrl"}, {ThumbBboxRole, "thumbBbox"}};
}

void PersonListModel::setPeople(QList<PersonEntity> people) {
    if (people == m_people)
        return;
    // Worked out before the move, while both sizes are known; a list of equal length resets the
    // rows without countChanged.
    const bool countChanges = people.size() != m_people.size();
    beginResetModel();
    m_people = std::move(people);
    endResetModel();
    if (countChanges)
        emit countChanged();
}
