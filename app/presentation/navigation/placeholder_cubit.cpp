/*
 * Stores the route's name and signals only a real change.
 */
#include "presentation/navigation/placeholder_cubit.h"

void PlaceholderCubit::setRouteName(const QString& name) {
    if (name == m_routeName)
        return;
    m_routeName = name;
    emit routeNameChanged();
}
