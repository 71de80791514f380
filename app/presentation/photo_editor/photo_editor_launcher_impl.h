#pragma once

#include "presentation/photo_editor/photo_editor_launcher.h"

class PhotoEditorBloc;
class QQuickItem;

// Opens PhotoEditorScreen as a full-window page over the context's window and answers the bytes of
// the finished image, or nothing when the editor is left without finishing. Bytes that decode as no
// supported image show the load notice and open nothing.
class PhotoEditorLauncherImpl : public PhotoEditorLauncher {
public:
    QCoro::Task<std::optional<QByteArray>> edit(QObject* context, QByteArray bytes) override;

    // The page's address, for the navigation that will host it.
    static QUrl screenUrl();
    // Puts the screen over the window of `context`: the one place that opens the page.
    static QQuickItem* openScreen(QObject* context, PhotoEditorBloc* bloc);
};
