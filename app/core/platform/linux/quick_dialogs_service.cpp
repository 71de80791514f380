/*
 * Shows the desktop's folder and file dialogs from C++ and hands the chosen local path back to a
 * waiting coroutine. The three pick methods each prepare the properties and pass them to run(),
 * which finds the window and engine, builds the dialog from a line of QML, opens it and waits for
 * its answer. An empty path covers a cancelled dialog, a refused context and a dialog that could
 * not be made, so callers cannot tell these apart; the last two also log an error and show a
 * notice.
 */
#include "core/platform/linux/quick_dialogs_service.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDialogs, "quillane.platform.dialogs")

namespace {
// Turns the dialog's untyped accepted/rejected signals into one typed signal to await.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    // The slots take no arguments, so they match the dialog's signals by signature text; the bool
    // tells the two endings apart.
    void onAccepted() { emit finished(true); }
    void onRejected() { emit finished(false); }
signals:
    void finished(bool accepted);
};

// FileDialog.OpenFile and FileDialog.SaveFile.
constexpr int kOpenFile = 0;
constexpr int kSaveFile = 2;
} // namespace

QuickDialogsService::QuickDialogsService(RefusalNotice refusalNotice)
    : m_refusalNotice(std::move(refusalNotice)) {
    // The service locator is asked when a notice is shown, not here, so the snackbar service need
    // not be registered yet.
    if (!m_refusalNotice)
        m_refusalNotice = [](const QString& text) { sl().get<ISnackbarService>()->showSnackbar(text); };
}

// Gives null for a null context, for any other kind of object, and for an item that is not in a
// window at the moment.
QWindow* QuickDialogsService::windowOf(QObject* context) {
    if (auto* item = qobject_cast<QQuickItem*>(context))
        return item->window();
    return qobject_cast<QWindow*>(context);
}

void QuickDialogsService::refuse(QObject* context, const QByteArray& qml) const {
    // The class name in the log shows which kind of object was passed by mistake.
    const char* kind = context ? context->metaObject()->className() : "nothing";
    qCCritical(lcDialogs).noquote() << QStringLiteral("%1 not shown: its context (%2) is neither an item in a "
                                                      "window nor a window")
                                           .arg(QString::fromLatin1(qml), QString::fromLatin1(kind));
    m_refusalNotice(currentLocalizationsOrEnglish()->errorGeneric());
}

QCoro::Task<QuickDialogsService::Answer> QuickDialogsService::run(QObject* context, QByteArray qml,
                                                                  QVariantMap properties, QByteArray answer) {
    // The dialog shows only over a window it knows; its parent object alone does not tell it, and
    // without one it waits, unseen, for an answer that never comes.
    QWindow* window = windowOf(context);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    // A context that has no QML engine of its own can still use the engine its window was made
    // with.
    if (!engine && window)
        engine = qmlEngine(window);
    if (!window || !engine) {
        refuse(context, qml);
        co_return Answer{};
    }
    QQmlComponent component(engine);
    // For "FolderDialog" the source becomes an import line followed by "FolderDialog {}";
    // everything else is set through properties.
    component.setData("import QtQuick.Dialogs\n" + qml + " {}\n", QUrl());
    // Given as an initial property, so the dialog knows its window before it is opened.
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
    QPointer<QObject> dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        qCCritical(lcDialogs).noquote() << qml << "could not be made:" << component.errorString();
        m_refusalNotice(currentLocalizationsOrEnglish()->errorGeneric());
        co_return Answer{};
    }
    // Ties the dialog to the context, so it does not outlive the item or window it was opened for.
    dialog->setParent(context);
    // Owned by the dialog and deleted with it.
    auto* outcome = new DialogOutcome(dialog);
    // Text-based connections are needed because the dialog's C++ type is not known here; it exists
    // only as a QObject made from QML.
    QObject::connect(dialog, SIGNAL(accepted()), outcome, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), outcome, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    Answer result;
    result.confirmsOverwrite = true;
    // Qt's own dialog is recognised by the class name of a child object. If Qt renames that class,
    // the flag stays true and pickSaveFile would allow replacing a file nobody was asked about.
    for (QObject* child : dialog->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickPlatformFileDialog") == 0)
            result.confirmsOverwrite = false;
    const auto accepted = co_await qCoro(outcome, &DialogOutcome::finished);
    // The QPointer is tested again because the context, and the dialog with it, may have been
    // destroyed during the wait.
    if (dialog && accepted) {
        const QUrl chosen = dialog->property(answer.constData()).toUrl();
        // A choice that is not a local file, such as a remote URL, leaves the path empty, just
        // like a cancelled dialog.
        if (chosen.isLocalFile())
            result.path = chosen.toLocalFile();
    }
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

QCoro::Task<std::optional<QString>> QuickDialogsService::pickFolder(QObject* context) {
    // Named first: GCC 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<Answer> showing = run(context, "FolderDialog", {}, "selectedFolder");
    const Answer answer = co_await std::move(showing);
    co_return answer.path;
}

QCoro::Task<std::optional<QString>> QuickDialogsService::pickOpenFile(QObject* context,
                                                                      QStringList nameFilters) {
    // Starts in the user's Pictures folder, not wherever the process happens to run.
    QVariantMap properties{
        {QStringLiteral("fileMode"), kOpenFile},
        {QStringLiteral("currentFolder"),
         QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))}};
    // Without filters the property is left out, so the dialog keeps its own default.
    if (!nameFilters.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), nameFilters);
    QCoro::Task<Answer> showing = run(context, "FileDialog", properties, "selectedFile");
    std::optional<QString> path = (co_await std::move(showing)).path;
    // A path that does not name an existing regular file, such as a folder or a file deleted
    // meanwhile, counts as no choice.
    if (path && !QFileInfo(*path).isFile())
        path.reset();
    co_return path;
}

QCoro::Task<std::optional<SaveFileChoice>> QuickDialogsService::pickSaveFile(QObject* context,
                                                                             QString suggestedName,
                                                                             QString folder,
                                                                             QStringList nameFilters) {
    // With no folder given and the name "a.jpg", the dialog starts in the downloads folder with
    // a.jpg there already selected.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The desktop's dialog keeps its own overwrite confirmation (DontConfirmOverwrite stays off).
    QVariantMap properties{
        {QStringLiteral("fileMode"), kSaveFile},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(suggestedName))}};
    if (!nameFilters.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), nameFilters);
    QCoro::Task<Answer> showing = run(context, "FileDialog", properties, "selectedFile");
    const Answer answer = co_await std::move(showing);
    if (!answer.path)
        co_return std::optional<SaveFileChoice>();
    // A file already there was confirmed by a dialog that asks; Qt's own dialog did not ask, so the
    // file is kept (the save then fails rather than replace it unasked). One that appears later is
    // kept too.
    const bool replaces = answer.confirmsOverwrite && QFileInfo::exists(*answer.path);
    co_return std::optional<SaveFileChoice>(SaveFileChoice{*answer.path, replaces});
}

#include "quick_dialogs_service.moc"
