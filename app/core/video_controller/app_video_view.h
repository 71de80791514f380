#pragma once

#include "core/video_controller/app_video_controller.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

class MpvCore;

// The video surface of a controller, drawn by libmpv's OpenGL render interface into the scene graph.
// Needs the OpenGL scene graph (QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL)).
class AppVideoView : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppVideoController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit AppVideoView(QQuickItem* parent = nullptr);
    ~AppVideoView() override;

    AppVideoController* controller() const { return m_controller; }
    void setController(AppVideoController* controller);

    Renderer* createRenderer() const override;
    // The player to draw, read by the renderer while the scene graph synchronises.
    std::shared_ptr<MpvCore> core() const;

signals:
    void controllerChanged();

private:
    QPointer<AppVideoController> m_controller;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_values;
};
