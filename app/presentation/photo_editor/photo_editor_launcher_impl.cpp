/*
 * Runs one editing session as a coroutine, from encoded bytes to edited bytes. The edit call
 * decodes on a worker thread, builds the state holder with the theme's darkness, lays the QML page
 * over the window of the calling view and sleeps until the state holder reports that it closed.
 * The page then owns the state holder, so the result is read before the page is released. A failed
 * decode, a page that cannot be made and an exit without a result all yield nullopt.
 */
#include "presentation/photo_editor/photo_editor_launcher_impl.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcPhotoEditor, "quillane.photoeditor")

namespace {
// The editor is dark when the application's theme is (Theme.dark in QML).
bool themeIsDark(QObject* context) {
    // An object without a QML engine, or an engine without the theme singleton, counts as light.
    QQmlEngine* engine = qmlEngine(context);
    if (!engine)
        return false;
    auto* theme = engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    return theme && theme->dark();
}
} // namespace

QUrl PhotoEditorLauncherImpl::screenUrl() {
    return QUrl(QStringLiteral("qrc:/Quillane/presentation/photo_editor/PhotoEditorScreen.qml"));
}

QQuickItem* PhotoEditorLauncherImpl::openScreen(QObject* context, PhotoEditorBloc* bloc) {
    auto* item = qobject_cast<QQuickItem*>(context);
    QQmlEngine* engine = qmlEngine(context);
    if (!item || !item->window() || !engine) {
        qCWarning(lcPhotoEditor) << "the editor needs a view of a window to open over";
        return nullptr;
    }
    // Until the navigation service hosts pages with results: a full-window page over the window.
    QQmlComponent component(engine, screenUrl());
    if (!component.isReady()) {
        qCWarning(lcPhotoEditor) << "editor screen not loaded:" << component.errorString();
        return nullptr;
    }
    // The bloc goes in as an initial property, so the page's bindings already see it when they are
    // first evaluated.
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("bloc"), QVariant::fromValue(bloc)}}, qmlContext(context));
    auto* page = qobject_cast<QQuickItem*>(made);
    if (!page) {
        qCWarning(lcPhotoEditor) << "editor screen not made:" << component.errorString();
        // The root may exist without being an item; deleting null is harmless when nothing was
        // made.
        delete made;
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the page while C++ still holds it.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    QQuickItem* windowContent = item->window()->contentItem();
    page->setParentItem(windowContent);
    page->setParent(windowContent); // gone with the window
    page->setSize(windowContent->size());
    // The page follows the window's size.
    QObject::connect(windowContent, &QQuickItem::widthChanged, page,
                     [page, windowContent] { page->setWidth(windowContent->width()); });
    QObject::connect(windowContent, &QQuickItem::heightChanged, page,
                     [page, windowContent] { page->setHeight(windowContent->height()); });
    page->setZ(1000);
    // Nothing below the page reacts while it is open: the pointer handlers of items beneath still see
    // a click that an item of the page took (the viewer's filmstrip would change the photo). The
    // overlay above (the page's own dialogs) stays.
    QList<QPointer<QQuickItem>> shielded;
    // Only enabled siblings are recorded, so one that was already disabled stays so after closing.
    // With the page at z 1000, a sibling at z 0 is shielded and one at z 2000 is left alone.
    for (QQuickItem* below : windowContent->childItems())
        if (below != page && below->z() < page->z() && below->isEnabled()) {
            below->setEnabled(false);
            shielded.append(below);
        }
    // Tied to the page's destruction, so input returns however the page goes; the QPointers skip
    // siblings deleted meanwhile.
    QObject::connect(page, &QObject::destroyed, windowContent, [shielded] {
        for (const QPointer<QQuickItem>& item : shielded)
            if (item)
                item->setEnabled(true);
    });
    page->forceActiveFocus();
    return page;
}

QCoro::Task<std::optional<QByteArray>> PhotoEditorLauncherImpl::edit(QObject* context, QByteArray bytes) {
    // The view can be destroyed while the worker decodes, so it is checked again before use.
    QPointer<QObject> guard(context);
    auto decoding = QtConcurrent::run([bytes] { return PhotoImageCodec::decode(bytes); });
    const QImage upright = co_await decoding;
    if (!guard)
        co_return std::nullopt;
    if (upright.isNull()) {
        sl().get<ISnackbarService>()->showSnackbar(
            currentLocalizationsOrEnglish()->photoEditorLoadSourceError());
        co_return std::nullopt;
    }
    const bool dark = themeIsDark(context);
    auto* bloc = new PhotoEditorBloc(upright, bytes, dark);
    QPointer<QQuickItem> page = openScreen(context, bloc);
    if (!page) {
        delete bloc;
        co_return std::nullopt;
    }
    // Until here the bloc has no parent, hence the manual delete above; from now on it dies with
    // the page.
    bloc->setParent(page);
    co_await qCoro(bloc, &PhotoEditorBloc::closed);
    const QByteArray finished = bloc->finishedBytes();
    if (page)
        page->deleteLater();
    if (finished.isEmpty())
        co_return std::nullopt;
    co_return std::optional<QByteArray>(finished);
}
