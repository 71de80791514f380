#include "core/platform/linux/quick_dialogs_service.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

namespace {
// Turns the dialog's untyped accepted/rejected signals into one typed signal to await.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void onAccepted() { emit finished(true); }
    void onRejected() { emit finished(false); }
signals:
    void finished(bool accepted);
};
} // namespace

QCoro::Task<std::optional<QString>> QuickDialogsService::pickFolder(QObject* context) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        co_return std::optional<QString>();
    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\nFolderDialog {}\n", QUrl());
    QPointer<QObject> dialog = component.create();
    if (!dialog)
        co_return std::optional<QString>();
    dialog->setParent(context);
    auto* outcome = new DialogOutcome(dialog);
    QObject::connect(dialog, SIGNAL(accepted()), outcome, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), outcome, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    const auto accepted = co_await qCoro(outcome, &DialogOutcome::finished);
    std::optional<QString> path;
    if (dialog && accepted) {
        const QUrl folder = dialog->property("selectedFolder").toUrl();
        if (folder.isLocalFile())
            path = folder.toLocalFile();
    }
    if (dialog)
        dialog->deleteLater();
    co_return path;
}

#include "quick_dialogs_service.moc"
