#pragma once

#include "core/platform/dialogs_service.h"

#include <QUrl>
#include <QVariantMap>

#include <functional>

class QWindow;

// The folder and file dialogs of QtQuick Dialogs (the desktop portal or the Qt dialog, as Qt decides).
// A dialog is shown only over a window: a context that is neither an item in a window nor a window
// (a state holder, say) is refused at once, with an error in the log and a notice, instead of a
// dialog that never appears and an answer that never comes.
class QuickDialogsService : public IDialogsService {
public:
    // Shows the refusal's notice; by default through the application's notice host.
    using RefusalNotice = std::function<void(const QString& text)>;
    explicit QuickDialogsService(RefusalNotice refusalNotice = {});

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
    QCoro::Task<Answer> run(QObject* context, QByteArray qml, QVariantMap properties, QByteArray answer);
    // The window a dialog for `context` belongs to: its own, or the item's; none for anything else.
    static QWindow* windowOf(QObject* context);
    void refuse(QObject* context, const QByteArray& qml) const;

    RefusalNotice m_refusalNotice;
};
