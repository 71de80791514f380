#include "presentation/geo_map/geo_map_bloc_holder.h"

#include "core/di/service_locator.h"
#include "presentation/workspace/family_id_value.h"

#include <QQmlEngine>

void GeoMapBlocHolder::setFamilyIdValue(const QVariant& value) {
    if (value == m_familyId)
        return;
    m_familyId = value;
    emit familyIdChanged();
}

void GeoMapBlocHolder::componentComplete() {
    // One state holder per space: the screen is made anew when the family changes.
    m_bloc = sl().getWith<GeoMapBloc>(familyIdFromValue(m_familyId));
    QQmlEngine::setObjectOwnership(m_bloc.get(), QQmlEngine::CppOwnership);
    emit blocChanged();
}
