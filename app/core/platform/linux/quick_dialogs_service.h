#pragma once

#include "core/platform/dialogs_service.h"

// The folder picker of QtQuick Dialogs (the desktop portal or the Qt dialog, as Qt decides).
class QuickDialogsService : public IDialogsService {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QObject* context) override;
};
