/*
 * Opens the location editor as a modal sheet for one photo or one album and hands back the
 * location the server saved. Each entry point builds a LocationEditorBloc around a save operation
 * bound to one id, then awaits openEditor, which shows the dialog and turns its answer into an
 * optional entity. The save itself runs later, when the bloc calls that operation from the open
 * dialog. For QML, the result goes on to a JavaScript callback as a plain map.
 */
#include "presentation/location_editor/location_editor_page.h"

#include "core/design/qml_popup.h"
#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/media/media_usecases.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

namespace {
const QUrl kDialog(QStringLiteral("qrc:/Quillane/presentation/location_editor/LocationEditorDesktopDialog.qml"));

// Takes its arguments by value, so they live in the coroutine frame while the request runs. A
// success always yields a filled optional here, whereas a failure passes through unchanged.
QCoro::Task<Result<std::optional<MediaLocationEntity>>> saveMediaLocation(qint64 mediaId, LocationSaveRequest r) {
    auto usecase = sl().get<SetMediaLocationUsecase>();
    SetMediaLocationParams params{mediaId, r.lat, r.lon, r.geoPlaceId};
    auto task = (*usecase)(std::move(params));
    const Result<MediaLocationEntity> result = co_await std::move(task);
    if (!result.ok())
        co_return result.failure();
    co_return std::optional<MediaLocationEntity>(result.value());
}

// Returns the use case's own result as it is, so a successful save may still carry no location.
QCoro::Task<Result<std::optional<MediaLocationEntity>>> saveAlbumLocation(qint64 albumId, LocationSaveRequest r) {
    auto usecase = sl().get<SetAlbumLocationUsecase>();
    SetAlbumLocationParams params{albumId, r.lat, r.lon, r.geoPlaceId};
    auto task = (*usecase)(std::move(params));
    co_return co_await std::move(task);
}

// The dialog owns its state holder: both go when it closes, or with the view it was opened over.
QCoro::Task<std::optional<MediaLocationEntity>> openEditor(QObject* context, LocationEditorBloc* made,
                                                           QString displayName) {
    // Nulls itself when the dialog destroys the bloc, which can happen before this coroutine
    // resumes.
    QPointer<LocationEditorBloc> bloc(made);
    // The page below takes no input while the editor is open: the map's gestures are pointer handlers,
    // which the modal barrier does not stop, and the page's own (the viewer's swipe) would see the
    // same drag.
    QPointer<QQuickItem> below(qobject_cast<QQuickItem*>(context));
    // Remembered so that closing restores only what was changed here: an item that was already
    // disabled stays disabled afterwards.
    const bool belowEnabled = below && below->isEnabled();
    if (belowEnabled)
        below->setEnabled(false);
    const QVariantMap properties{{QStringLiteral("bloc"), QVariant::fromValue(made)},
                                 {QStringLiteral("displayName"), displayName}};
    // Tells who must delete the bloc. It turns true only once the dialog has become the parent.
    // The callback below writes it by reference, which works because the local stays in the
    // coroutine frame during the await.
    bool adopted = false;
    auto shown = showQmlSheet(qobject_cast<QQuickItem*>(context), kDialog, properties, [&](QObject* dialog) {
        bloc->setParent(dialog);
        adopted = true;
        // Started comes after the parent is set, so the dialog already owns the bloc when its
        // loading begins.
        bloc->add(LocationEditorStarted{});
    });
    const QVariant answer = co_await std::move(shown);
    // The view may have been destroyed while the dialog was open, hence the second look at the
    // pointer.
    if (below && belowEnabled)
        below->setEnabled(true);
    // The callback never ran, so no dialog owns the bloc and it would leak without this.
    if (!adopted)
        delete bloc.data();
    // Only an exact MediaLocationEntity counts as saved; an invalid variant, for one, becomes
    // nullopt.
    if (answer.metaType() != QMetaType::fromType<MediaLocationEntity>())
        co_return std::nullopt;
    co_return std::optional<MediaLocationEntity>(answer.value<MediaLocationEntity>());
}
} // namespace

namespace LocationEditorPage {

// The lambda is no coroutine itself: it copies the id into the one it starts, so a running save
// does not depend on the closure staying alive.
LocationSaveOperation mediaSaveOperation(qint64 mediaId) {
    return [mediaId](LocationSaveRequest request) { return saveMediaLocation(mediaId, std::move(request)); };
}

LocationSaveOperation albumSaveOperation(qint64 albumId) {
    return [albumId](LocationSaveRequest request) { return saveAlbumLocation(albumId, std::move(request)); };
}

QCoro::Task<std::optional<MediaLocationEntity>> show(QObject* context, LocationEditorRequest request) {
    const LocationEditorInitial initial{request.countryCode, request.latitude, request.longitude};
    auto* bloc = new LocationEditorBloc(LocationEditorBlocDeps::fromLocator(mediaSaveOperation(request.mediaId)),
                                        initial);
    auto opened = openEditor(context, bloc, request.fileName);
    const std::optional<MediaLocationEntity> saved = co_await std::move(opened);
    co_return saved;
}

QCoro::Task<std::optional<MediaLocationEntity>> showForAlbum(QObject* context, qint64 albumId, QString albumName) {
    auto* bloc = new LocationEditorBloc(LocationEditorBlocDeps::fromLocator(albumSaveOperation(albumId)),
                                        LocationEditorInitial{});
    auto opened = openEditor(context, bloc, albumName);
    const std::optional<MediaLocationEntity> saved = co_await std::move(opened);
    co_return saved;
}

// lat and lon are always present, while a QML reader finds undefined for a text that was left out.
QVariantMap toVariant(const MediaLocationEntity& location) {
    QVariantMap map{{QStringLiteral("lat"), location.lat}, {QStringLiteral("lon"), location.lon}};
    if (location.city)
        map.insert(QStringLiteral("city"), *location.city);
    if (location.country)
        map.insert(QStringLiteral("country"), *location.country);
    if (location.countryCode)
        map.insert(QStringLiteral("countryCode"), *location.countryCode);
    return map;
}

} // namespace LocationEditorPage

void LocationEditorPageQml::showForAlbum(QQuickItem* context, double albumId, const QString& albumName,
                                         const QJSValue& done) {
    // Captures nothing on purpose: the closure is a temporary that dies while the coroutine is
    // suspended, but parameters are copied into the frame and survive. The view travels as a
    // QPointer for the same reason.
    auto run = [](QPointer<QQuickItem> view, qint64 id, QString name, QJSValue done) -> QCoro::Task<void> {
        auto opened = LocationEditorPage::showForAlbum(view.data(), id, std::move(name));
        const std::optional<MediaLocationEntity> saved = co_await std::move(opened);
        // Looked up after the await, since the view and its engine may have gone while the dialog
        // was open.
        QJSEngine* engine = view ? qjsEngine(view.data()) : nullptr;
        if (!engine || !done.isCallable())
            co_return;
        QJSValue value(QJSValue::UndefinedValue);
        if (saved)
            value = engine->toScriptValue(LocationEditorPage::toVariant(*saved));
        done.call({value});
    };
    QCoro::connect(run(QPointer<QQuickItem>(context), qint64(albumId), albumName, done), context, [] {});
}
