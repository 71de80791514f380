#include "core/platform/linux/quick_dialogs_service.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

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

// FileDialog.OpenFile and FileDialog.SaveFile.
constexpr int kOpenFile = 0;
constexpr int kSaveFile = 2;
} // namespace

QCoro::Task<std::optional<QString>> QuickDialogsService::run(QObject* context, QByteArray qml,
                                                             QVariantMap properties, QByteArray answer) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        co_return std::optional<QString>();
    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\n" + qml + " {}\n", QUrl());
    // The dialog shows only over a window it knows; its parent object alone does not tell it.
    QWindow* window = qobject_cast<QWindow*>(context);
    if (auto* item = qobject_cast<QQuickItem*>(context))
        window = item->window();
    if (window)
        properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
    QPointer<QObject> dialog = component.createWithInitialProperties(properties);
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
        const QUrl chosen = dialog->property(answer.constData()).toUrl();
        if (chosen.isLocalFile())
            path = chosen.toLocalFile();
    }
    if (dialog)
        dialog->deleteLater();
    co_return path;
}

QCoro::Task<std::optional<QString>> QuickDialogsService::pickFolder(QObject* context) {
    return run(context, "FolderDialog", {}, "selectedFolder");
}

QCoro::Task<std::optional<QString>> QuickDialogsService::pickOpenFile(QObject* context,
                                                                      QStringList nameFilters) {
    QVariantMap properties{{QStringLiteral("fileMode"), kOpenFile}};
    if (!nameFilters.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), nameFilters);
    // Named first: GCC 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<std::optional<QString>> showing = run(context, "FileDialog", properties, "selectedFile");
    std::optional<QString> path = co_await std::move(showing);
    if (path && !QFileInfo(*path).isFile())
        path.reset();
    co_return path;
}

QCoro::Task<std::optional<SaveFileChoice>> QuickDialogsService::pickSaveFile(QObject* context,
                                                                             QString suggestedName,
                                                                             QString folder,
                                                                             QStringList nameFilters) {
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The dialog keeps its own overwrite confirmation (DontConfirmOverwrite stays off).
    QVariantMap properties{
        {QStringLiteral("fileMode"), kSaveFile},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(suggestedName))}};
    if (!nameFilters.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), nameFilters);
    QCoro::Task<std::optional<QString>> showing = run(context, "FileDialog", properties, "selectedFile");
    const std::optional<QString> path = co_await std::move(showing);
    if (!path)
        co_return std::optional<SaveFileChoice>();
    // A file already there was confirmed in the dialog; one that appears later is still kept.
    co_return std::optional<SaveFileChoice>(SaveFileChoice{*path, QFileInfo::exists(*path)});
}

#include "quick_dialogs_service.moc"
