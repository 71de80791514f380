/*
 * Ties the player page to its slideshow and its clip. open() makes both cubits, announces them to
 * QML and starts them; the destructor closes them. Changes of the clip are compared with the last
 * seen status and stale signal and turned into a snackbar or an alert request. edit() pauses the
 * slideshow while the memory editor is open, then asks the page to close or resumes.
 */
#include "presentation/memories_player/memories_player_host.h"

#include "core/di/service_locator.h"
#include "core/services/share_service.h"
#include "core/services/snackbar_service.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/memory_editor/memory_editor_page.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
// An invalid, null or zero id, or text that is no number, all mean no family.
std::optional<qint64> familyOf(const QVariant& familyId) {
    if (familyId.isValid() && !familyId.isNull() && familyId.toLongLong() != 0)
        return familyId.toLongLong();
    return std::nullopt;
}
} // namespace

MemoriesPlayerHost::~MemoriesPlayerHost() {
    // Disconnected first, so a change signalled by close() cannot call onVideoChanged() while the
    // host is being destroyed.
    if (m_video) {
        disconnect(m_video.get(), nullptr, this, nullptr);
        m_video->close();
    }
    if (m_player)
        m_player->close();
}

void MemoriesPlayerHost::open(const QVariant& memory, const QVariant& familyId) {
    if (m_player || !memory.canConvert<MemoryEntity>())
        return;
    const MemoryEntity entity = memory.value<MemoryEntity>();
    m_player = sl().getWith<MemoriesPlayerCubit>(entity);
    // The shared pointer owns the object; the QML engine must not take it over and delete it as
    // well.
    QQmlEngine::setObjectOwnership(m_player.get(), QQmlEngine::CppOwnership);
    m_video = sl().getWith<MemoryVideoCubit>(MemoryVideoArgs{entity.id, familyOf(familyId)});
    QQmlEngine::setObjectOwnership(m_video.get(), QQmlEngine::CppOwnership);
    // Connected before init(), so the clip's first change is already noticed.
    connect(m_video.get(), &MemoryVideoCubit::stateChanged, this, &MemoriesPlayerHost::onVideoChanged);
    emit playerChanged();
    m_player->start();
    m_video->init();
}

void MemoriesPlayerHost::onVideoChanged() {
    const MemoryVideoState& state = m_video->state();
    // Needs the previous values beside the new state, so the two fields are updated after this
    // call. Updated earlier, old and new would look the same.
    const MemoryVideoNotice notice = memoryVideoNoticeFor(m_lastVideoStatus, m_lastStaleSignal, state);
    m_lastVideoStatus = state.status;
    m_lastStaleSignal = state.staleSignal;
    const auto texts = currentLocalizationsOrEnglish();
    const auto show = [](const QString& text) { sl().get<ISnackbarService>()->showSnackbar(text); };
    switch (notice) {
    case MemoryVideoNotice::staleAlert:
        emit staleAlertRequested();
        break;
    case MemoryVideoNotice::generationStarted:
        show(texts->memoryVideoGenerationStarted());
        break;
    case MemoryVideoNotice::saved:
        show(texts->memoryVideoSaved());
        break;
    case MemoryVideoNotice::downloadError:
        show(texts->memoryVideoDownloadError());
        break;
    case MemoryVideoNotice::none:
        break;
    }
}

void MemoriesPlayerHost::edit(const QVariant& familyId) {
    if (!m_player || m_editing)
        return;
    QCoro::connect(runEdit(familyOf(familyId)), this, [] {});
}

QCoro::Task<void> MemoriesPlayerHost::runEdit(std::optional<qint64> familyId) {
    QPointer<MemoriesPlayerHost> self(this);
    // Its own reference keeps the slideshow alive during the wait, even if the host goes away.
    std::shared_ptr<MemoriesPlayerCubit> player = m_player;
    // Blocks a second editor until this one has answered.
    m_editing = true;
    player->pause();
    auto editing = MemoryEditorPage::open(sl().get<INavigationService>(), familyId, player->memory().id,
                                          player->memory().isUserCreated);
    const bool changed = co_await std::move(editing);
    // The page may have closed while the editor was open; then there is no host left to update or
    // signal.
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
