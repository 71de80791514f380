#pragma once

#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QString>

#include <memory>

class INavigationService;

// Opens the editor as a page on the navigator ("/photo-editor", whose argument is the editor's state
// holder) and answers the bytes of the finished image, or nothing when the editor is left without
// finishing or its page is cleared away (a sign-out). Bytes that decode as no supported image show
// the load notice and open nothing.
class PhotoEditorLauncherImpl : public PhotoEditorLauncher {
public:
    static inline const QString kRoute = QStringLiteral("/photo-editor");

    explicit PhotoEditorLauncherImpl(std::shared_ptr<INavigationService> navigation);
    QCoro::Task<std::optional<QByteArray>> edit(QObject* context, QByteArray bytes) override;

private:
    std::shared_ptr<INavigationService> m_navigation;
};
