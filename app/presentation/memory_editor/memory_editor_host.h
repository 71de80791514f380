#pragma once

#include "presentation/memory_editor/memory_editor_cubit.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Holds the page's state holder: made through the service locator with the page's argument, started
// at once, and closed (without waiting for what still runs) when the page goes away. It also opens
// the music picker for the editor's music bar.
class MemoryEditorHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MemoryEditorCubit* cubit READ cubit NOTIFY cubitChanged)
public:
    using QObject::QObject;
    ~MemoryEditorHost() override;

    // Once; later calls change nothing.
    Q_INVOKABLE void open(const QVariant& argument);
    MemoryEditorCubit* cubit() const { return m_cubit.get(); }

    // The music picker with the space and the chosen track; a result it closes with becomes the
    // editor's music (an empty one clears it), leaving it without one keeps the music.
    Q_INVOKABLE void chooseMusic();

signals:
    void cubitChanged();

private:
    QCoro::Task<void> pickMusic();

    std::shared_ptr<MemoryEditorCubit> m_cubit;
    bool m_picking = false;
};
