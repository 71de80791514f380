#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QObject;

// Native file-system dialogs. `context` is a QML object of the window the dialog belongs to.
class IDialogsService {
public:
    virtual ~IDialogsService() = default;
    // One directory, no starting folder; nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QObject* context) = 0;
};
