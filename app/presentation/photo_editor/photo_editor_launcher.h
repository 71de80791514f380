#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>

#include <optional>

// Opens the image editor on the image bytes as a full-window page above the calling view (the
// context, which also gives the theme) and yields the edited bytes, or nothing when the user leaves
// without saving. The editor registers its one implementation in the service locator.
class PhotoEditorLauncher {
public:
    virtual ~PhotoEditorLauncher() = default;
    virtual QCoro::Task<std::optional<QByteArray>> edit(QObject* context, QByteArray bytes) = 0;
};
