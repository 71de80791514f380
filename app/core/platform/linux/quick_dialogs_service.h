#pragma once

#include "core/platform/dialogs_service.h"

#include <QUrl>
#include <QVariantMap>

// The folder and file dialogs of QtQuick Dialogs (the desktop portal or the Qt dialog, as Qt decides).
class QuickDialogsService : public IDialogsService {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QObject* context) override;
    QCoro::Task<std::optional<QString>> pickOpenFile(QObject* context, QStringList nameFilters) override;
    QCoro::Task<std::optional<SaveFileChoice>> pickSaveFile(QObject* context, QString suggestedName,
                                                            QString folder, QStringList nameFilters) override;

private:
    struct Answer {
        std::optional<QString> path;
        // Qt's own Quick dialog (used where the desktop offers none) never asks before overwriting;
        // the desktop's dialogs do.
        bool confirmsOverwrite = false;
    };
    // Shows one dialog made from `qml` with `properties` set; the local file of `answer` once accepted.
    static QCoro::Task<Answer> run(QObject* context, QByteArray qml, QVariantMap properties,
                                   QByteArray answer);
};
