#include "presentation/media_viewer/media_viewer_flows.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/media_viewer/media_viewer_edit_flow.h"

namespace {

void showComingSoon() {
    sl().get<ISnackbarService>()->showSnackbar(currentLocalizationsOrEnglish()->comingSoon());
}

QCoro::Task<std::optional<MediaMoveBetweenResultEntity>>
moveComingSoon(QObject*, MediaFileList, std::optional<qint64>, std::optional<QString>) {
    showComingSoon();
    co_return std::nullopt;
}

QCoro::Task<std::optional<MediaCopyBetweenResultEntity>>
copyComingSoon(QObject*, MediaFileList, std::optional<qint64>, std::optional<QString>) {
    showComingSoon();
    co_return std::nullopt;
}

QCoro::Task<bool> editVersionsComingSoon(QObject*, bool, qint64, QString) {
    showComingSoon();
    co_return false;
}

QCoro::Task<void> shareComingSoon(QObject*, MediaFilePtr) {
    showComingSoon();
    co_return;
}

QCoro::Task<std::optional<MediaLocationEntity>> locationComingSoon(QObject*, LocationEditorRequest) {
    showComingSoon();
    co_return std::nullopt;
}

} // namespace

MediaViewerFlows MediaViewerFlows::application() {
    MediaViewerFlows flows;
    flows.moveMedia = moveComingSoon;            // MoveMediaFlow::start
    flows.copyMedia = copyComingSoon;            // CopyMediaFlow::start
    flows.editVersions = editVersionsComingSoon; // EditVersionsPage::show
    flows.shareFile = shareComingSoon;           // FileShareFlow::start
    flows.editLocation = locationComingSoon;     // LocationEditorPage::show
    flows.editPhoto = MediaViewerEditFlow::start;
    return flows;
}
