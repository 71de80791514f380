/*
 * Connects the viewer's actions to the application's own sheets, dialogs and flows. Move, copy and
 * edit history pass through small coroutines here that fit the viewer's arguments to those
 * interfaces, while sharing, location and photo editing are plugged in directly. The coroutines
 * take their lists and names by value, so these stay alive in the frame while a sheet is open.
 */
#include "presentation/media_viewer/media_viewer_flows.h"

#include "core/design/qml_popup.h"
#include "presentation/location_editor/location_editor_page.h"
#include "presentation/media_viewer/media_viewer_edit_flow.h"
#include "presentation/move_media/media_transfer_flow.h"
#include "presentation/move_media/media_transfer_qml.h"
#include "presentation/shares/file_share_flow.h"

#include <QQuickItem>
#include <QUrl>

namespace {

// The move media sheet of the window, its loader and its notice.
MediaTransferDeps windowTransferDeps() {
    // Each call makes its own presenter, so a move and a copy do not share one.
    return MediaTransferDeps::fromLocator(std::make_shared<QmlMediaTransferPresenter>());
}

QCoro::Task<std::optional<MediaMoveBetweenResultEntity>>
moveThroughSheet(QObject* context, MediaFileList files, std::optional<qint64> sourceAlbumId,
                 std::optional<QString> sourceAlbumName) {
    // The options stay in the coroutine frame until the awaited flow has finished.
    const MediaTransferOptions options{sourceAlbumId, sourceAlbumName};
    auto moving = MoveMediaFlow::run(context, MediaTransferFile::of(files), options, windowTransferDeps());
    const std::optional<MediaMoveBetweenResultEntity> result = co_await std::move(moving);
    co_return result;
}

QCoro::Task<std::optional<MediaCopyBetweenResultEntity>>
copyThroughSheet(QObject* context, MediaFileList files, std::optional<qint64> sourceAlbumId,
                 std::optional<QString> sourceAlbumName) {
    const MediaTransferOptions options{sourceAlbumId, sourceAlbumName};
    // Same order as the move; an empty result is passed on to the caller unchanged.
    auto copying = CopyMediaFlow::run(context, MediaTransferFile::of(files), options, windowTransferDeps());
    const std::optional<MediaCopyBetweenResultEntity> result = co_await std::move(copying);
    co_return result;
}

// The photo's edit history over the viewer page; true when a version was activated or deleted.
QCoro::Task<bool> editVersionsInDialog(QObject* context, bool editable, qint64 mediaId, QString fileName) {
    static const QUrl dialog(QStringLiteral("qrc:/Quillane/presentation/edit_versions/EditVersionsDialogWidget.qml"));
    // The id travels as a double, the number type of QML.
    const QVariantMap properties{{QStringLiteral("mediaId"), double(mediaId)},
                                 {QStringLiteral("fileName"), fileName},
                                 {QStringLiteral("canEdit"), editable},
                                 {QStringLiteral("destroyOnClose"), false}};
    // A sheet that ends without a value gives an invalid QVariant, which toBool() reads as false,
    // so it counts as no change.
    const QVariant changed = co_await showQmlSheet(qobject_cast<QQuickItem*>(context), dialog, properties);
    co_return changed.toBool();
}

} // namespace

MediaViewerFlows MediaViewerFlows::application() {
    MediaViewerFlows flows;
    flows.moveMedia = moveThroughSheet;
    flows.copyMedia = copyThroughSheet;
    flows.editVersions = editVersionsInDialog;
    // From here on the functions fit the hooks as they are and need no adapter.
    flows.shareFile = FileShareFlow::start;
    flows.editLocation = LocationEditorPage::show;
    flows.editPhoto = MediaViewerEditFlow::start;
    return flows;
}
