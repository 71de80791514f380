/*
 * Creates the screen's bloc once its QML properties are set; after that setFamilyId ignores new
 * values.
 */
#include "presentation/search/search_bloc_provider.h"

#include "core/di/service_locator.h"
#include "presentation/workspace/family_id_value.h"

#include <QQmlEngine>

SearchBlocProvider::~SearchBlocProvider() = default;

void SearchBlocProvider::setFamilyId(const QVariant& value) {
    if (m_bloc || value == m_familyId)
        return;
    m_familyId = value;
    emit familyIdChanged();
}

void SearchBlocProvider::componentComplete() {
    m_bloc = sl().getWith<SearchBloc>(familyIdFromValue(m_familyId));
    // The shared pointer owns the bloc, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(m_bloc.get(), QQmlEngine::CppOwnership);
    emit blocChanged();
}
