#pragma once

#include "presentation/music_picker/music_picker_cubit.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Holds the page's state holder: made through the service locator with the page's argument, started
// at once, and closed when the page goes away.
class MusicPickerHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicPickerCubit* cubit READ cubit NOTIFY cubitChanged)
public:
    using QObject::QObject;
    ~MusicPickerHost() override;

    // Once; later calls change nothing.
    Q_INVOKABLE void open(const QVariant& argument);
    MusicPickerCubit* cubit() const { return m_cubit.get(); }

signals:
    void cubitChanged();

private:
    std::shared_ptr<MusicPickerCubit> m_cubit;
};
