#include "presentation/memories_player/memories_player_host.h"

#include "core/di/service_locator.h"
#include "core/services/share_service.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/memory_editor/memory_editor_page.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>
#include <QQmlEngine>

MemoriesPlayerHost::~MemoriesPlayerHost() {
    if (m_player)
        m_player->close();
}

void MemoriesPlayerHost::open(const QVariant& memory) {
    if (m_player || !memory.canConvert<MemoryEntity>())
        return;
    m_player = sl().getWith<MemoriesPlayerCubit>(memory.value<MemoryEntity>());
    QQmlEngine::setObjectOwnership(m_player.get(), QQmlEngine::CppOwnership);
    emit playerChanged();
    m_player->start();
}

void MemoriesPlayerHost::edit(const QVariant& familyId) {
    if (!m_player || m_editing)
        return;
    std::optional<qint64> family;
    if (familyId.isValid() && !familyId.isNull() && familyId.toLongLong() != 0)
        family = familyId.toLongLong();
    QCoro::connect(runEdit(family), this, [] {});
}

QCoro::Task<void> MemoriesPlayerHost::runEdit(std::optional<qint64> familyId) {
    QPointer<MemoriesPlayerHost> self(this);
    std::shared_ptr<MemoriesPlayerCubit> player = m_player;
    m_editing = true;
    player->pause();
    auto editing = MemoryEditorPage::open(sl().get<INavigationService>(), familyId, player->memory().id,
                                          player->memory().isUserCreated);
    const bool changed = co_await std::move(editing);
    if (!self)
        co_return;
    m_editing = false;
    if (changed) {
        // Every feed reloads, also when the strip that opened the player was rebuilt meanwhile.
        sl().get<MemoryFeedRefreshBus>()->requestRefresh();
        emit closeRequested(true);
    } else {
        player->resume();
    }
}

void MemoriesPlayerHost::shareLink(const QString& url) const {
    if (url.isEmpty())
        return;
    sl().get<ShareService>()->share(url, url, currentLocalizationsOrEnglish()->shareLinkCopied());
}
