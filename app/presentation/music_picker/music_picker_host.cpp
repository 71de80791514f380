/*
 * Ties one MusicPickerCubit to the life of its QML page.
 */
#include "presentation/music_picker/music_picker_host.h"

#include "core/di/service_locator.h"

#include <QQmlEngine>

MusicPickerHost::~MusicPickerHost() {
    if (m_cubit)
        m_cubit->close();
}

void MusicPickerHost::open(const QVariant& argument) {
    if (m_cubit)
        return;
    m_cubit = sl().getWith<MusicPickerCubit>(MusicPickerArgs::fromVariant(argument));
    // The shared_ptr owns the cubit, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(m_cubit.get(), QQmlEngine::CppOwnership);
    emit cubitChanged();
    m_cubit->start();
}
