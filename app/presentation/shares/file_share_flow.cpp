/*
 * Carries one media file from a create-link sheet to the share service. It builds a share target
 * from the file, a title and the current workspace's family, opens the sheet with it and waits for
 * the sheet's answer. Only a ShareEntity answer, with the page still alive, leads on to sharing.
 */
#include "presentation/shares/file_share_flow.h"

#include "core/design/qml_popup.h"
#include "core/di/service_locator.h"
#include "core/services/share_service.h"
#include "domain/shares/share_entities.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QPointer>
#include <QQuickItem>

// The day is the local one, so a shot taken late in the evening UTC may carry the next day's date.
QString FileShareFlow::titleFor(const MediaFileEntity& file, const QLocale& locale, const QString& undated) {
    if (!file.shotAt || !file.shotAt->isValid())
        return undated;
    return locale.toString(file.shotAt->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

QCoro::Task<void> FileShareFlow::start(QObject* context, MediaFilePtr file) {
    if (!file)
        co_return;
    QPointer<QObject> page(context);
    const std::shared_ptr<AppLocalizations> l10n = currentLocalizationsOrEnglish();
    const QString title = titleFor(*file, QLocale(l10n->localeName()), l10n->shareTypeFile());
    const std::optional<qint64> familyId = sl().get<WorkspaceCubit>()->scope().familyId;
    const ShareTarget target = ShareTarget::file(*file, title, familyId);

    const QVariantMap properties{{QStringLiteral("target"), QVariant::fromValue(target)}};
    auto sheet = showQmlSheet(qobject_cast<QQuickItem*>(context), sheetUrl(), properties);
    const QVariant answer = co_await std::move(sheet);
    // The page may have been destroyed while the sheet was open. An answer of any other type means
    // there is no link to share.
    if (!page || answer.metaType() != QMetaType::fromType<ShareEntity>())
        co_return;
    const QString url = answer.value<ShareEntity>().shareUrl;
    // The localizations are fetched again, since the language may have changed during the wait.
    sl().get<ShareService>()->share(url, url, currentLocalizationsOrEnglish()->shareLinkCopied());
}
