#include "core/video_controller/app_video_view.h"

#include "core/video_controller/video_player_app_video_controller.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>

namespace {
void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

void frameReady(void* context) {
    QMetaObject::invokeMethod(static_cast<MpvCore*>(context), "frameReady", Qt::QueuedConnection);
}

// Lives on the scene graph's render thread with its OpenGL context current.
class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    ~MpvRenderer() override { release(); }

    void synchronize(QQuickFramebufferObject* item) override {
        auto next = static_cast<AppVideoView*>(item)->core();
        if (next != m_core)
            release();
        m_core = std::move(next);
    }

    void render() override {
        if (!m_core)
            return;
        if (!m_context && !createContext())
            return;
        QOpenGLFramebufferObject* fbo = framebufferObject();
        mpv_opengl_fbo target{static_cast<int>(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_context, params);
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    bool createContext() {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_context, m_core->handle(), params) < 0) {
            m_context = nullptr;
            m_core.reset();
            return false;
        }
        mpv_render_context_set_update_callback(m_context, &frameReady, m_core.get());
        // The player started without a video output; now there is a surface for it.
        if (m_core->drawnByView) {
            const char* vo = "libmpv";
            mpv_set_property_async(m_core->handle(), 0, "vo", MPV_FORMAT_STRING, &vo);
        }
        return true;
    }

    void release() {
        if (m_context) {
            mpv_render_context_free(m_context);
            m_context = nullptr;
        }
        m_core.reset();
    }

    std::shared_ptr<MpvCore> m_core;
    mpv_render_context* m_context = nullptr;
};
} // namespace

AppVideoView::AppVideoView(QQuickItem* parent)
    : QQuickFramebufferObject(parent) {
    // libmpv draws into the framebuffer object in OpenGL's orientation (flip off), which the scene
    // graph already shows the right way up: no mirroring here.
}

AppVideoView::~AppVideoView() {
    // Back to a player without a window, so the player keeps running when the surface goes.
    if (auto c = core(); c && c->drawnByView) {
        const char* vo = "null";
        mpv_set_property_async(c->handle(), 0, "vo", MPV_FORMAT_STRING, &vo);
    }
}

std::shared_ptr<MpvCore> AppVideoView::core() const {
    if (auto* player = qobject_cast<VideoPlayerAppVideoController*>(m_controller.data()))
        return player->core();
    return {};
}

void AppVideoView::setController(AppVideoController* controller) {
    if (controller == m_controller)
        return;
    disconnect(m_frames);
    disconnect(m_values);
    m_controller = controller;
    if (controller) {
        // The player exists after initialize; follow its value to pick it up.
        m_values = connect(controller, &AppVideoController::valueChanged, this, [this] {
            disconnect(m_frames);
            if (auto c = core())
                m_frames = connect(c.get(), &MpvCore::frameReady, this, &QQuickItem::update);
            update();
        });
        if (auto c = core())
            m_frames = connect(c.get(), &MpvCore::frameReady, this, &QQuickItem::update);
    }
    emit controllerChanged();
    update();
}

QQuickFramebufferObject::Renderer* AppVideoView::createRenderer() const {
    return new MpvRenderer();
}
