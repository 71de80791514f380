#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>

#include <optional>

// Opens the image editor full screen over the given context with the image bytes and yields the
// edited bytes, or nothing when the user leaves without saving. The editor registers its one
// implementation in the service locator.
class PhotoEditorLauncher {
public:
    virtual ~PhotoEditorLauncher() = default;
    virtual QCoro::Task<std::optional<QByteArray>> edit(QObject* context, QByteArray bytes) = 0;
};
