#include "presentation/photo_editor/photo_editor_launcher_impl.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcPhotoEditor, "quillane.photoeditor")

namespace {
// The editor is dark when the application's theme is (Theme.dark in QML).
bool themeIsDark(QObject* context) {
    QQmlEngine* engine = qmlEngine(context);
    if (!engine)
        return false;
    auto* theme = engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    return theme && theme->dark();
}

// The page may still be on its way out when the editor answers: the state holder goes after it.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
} // namespace

PhotoEditorLauncherImpl::PhotoEditorLauncherImpl(std::shared_ptr<INavigationService> navigation)
    : m_navigation(std::move(navigation)) {}

QCoro::Task<std::optional<QByteArray>> PhotoEditorLauncherImpl::edit(QObject* context, QByteArray bytes) {
    QPointer<QObject> guard(context);
    const std::shared_ptr<INavigationService> navigation = m_navigation;
    auto decoding = QtConcurrent::run([bytes] { return PhotoImageCodec::decode(bytes); });
    const QImage upright = co_await decoding;
    if (!guard)
        co_return std::nullopt;
    if (upright.isNull()) {
        sl().get<ISnackbarService>()->showSnackbar(
            currentLocalizationsOrEnglish()->photoEditorLoadSourceError());
        co_return std::nullopt;
    }
    if (!navigation->hasNavigator()) {
        qCWarning(lcPhotoEditor) << "no navigator to open the editor on";
        co_return std::nullopt;
    }
    std::unique_ptr<PhotoEditorBloc, DeleteLater> bloc(new PhotoEditorBloc(upright, bytes, themeIsDark(context)));
    QQmlEngine::setObjectOwnership(bloc.get(), QQmlEngine::CppOwnership);
    auto opened = navigation->openOnTop(kRoute, QVariant::fromValue(bloc.get()));
    // Invalid when the page went without the editor closing it (cleared by a sign-out, window closed).
    const QVariant closedWith = co_await std::move(opened);
    const QByteArray finished = closedWith.isValid() ? bloc->finishedBytes() : QByteArray();
    if (finished.isEmpty())
        co_return std::nullopt;
    co_return std::optional<QByteArray>(finished);
}
