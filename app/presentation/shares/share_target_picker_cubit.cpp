/*
 * Fills two independent lists for a picker, one of albums and one of memories. A first call to
 * start raises both loading flags, announces them and launches two coroutines. Each waits for its
 * use case, replaces its own list, lowers its own flag and emits its own signal, so either list
 * can arrive first.
 */
#include "presentation/shares/share_target_picker_cubit.h"

#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/timeline/timeline_usecases.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

ShareTargetPickerDeps ShareTargetPickerDeps::fromLocator() {
    auto& s = sl();
    return {s.get<FetchAlbumsUsecase>(), s.get<GetMemoriesUsecase>()};
}

ShareTargetPickerCubit::ShareTargetPickerCubit(QObject* parent)
    : ShareTargetPickerCubit(ShareTargetPickerDeps::fromLocator(), parent) {}

ShareTargetPickerCubit::ShareTargetPickerCubit(ShareTargetPickerDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

ShareTargetPickerCubit::~ShareTargetPickerCubit() = default;

void ShareTargetPickerCubit::start(const QVariant& familyId) {
    if (m_started)
        return;
    // Set before anything is emitted, so a slot that calls start again returns at once.
    m_started = true;
    m_albumsLoading = true;
    m_memoriesLoading = true;
    emit albumsChanged();
    emit memoriesChanged();
    QCoro::connect(loadAlbums(), this, [] {});
    QCoro::connect(loadMemories(familyIdFromValue(familyId)), this, [] {});
}

QCoro::Task<void> ShareTargetPickerCubit::loadAlbums() {
    // The cubit may be destroyed while the request is pending; the QPointer then turns null and no
    // member is touched after the wait.
    QPointer<ShareTargetPickerCubit> self(this);
    // This local shared pointer keeps the use case alive through the wait, even if the cubit and
    // its m_deps are gone.
    auto fetch = m_deps.fetchAlbums;
    auto answer = (*fetch)();
    const Result<QList<AlbumEntity>> result = co_await std::move(answer);
    if (!self)
        co_return;
    m_albums.clear();
    if (result.ok())
        for (const AlbumEntity& album : result.value())
            m_albums.append(QVariant::fromValue(album));
    // Lowered after a failure too, so a failed load ends as an empty list that is no longer
    // loading.
    m_albumsLoading = false;
    emit albumsChanged();
}

QCoro::Task<void> ShareTargetPickerCubit::loadMemories(std::optional<qint64> familyId) {
    QPointer<ShareTargetPickerCubit> self(this);
    auto getMemories = m_deps.getMemories;
    const GetMemoriesParams params{0, familyId};
    auto answer = (*getMemories)(params);
    const Result<MemoriesFeedEntity> result = co_await std::move(answer);
    if (!self)
        co_return;
    // The list is complete and the flag lowered before the single signal, so readers never see a
    // half-filled list.
    m_memories.clear();
    if (result.ok())
        for (const MemoryEntity& memory : result.value().memories)
            m_memories.append(QVariant::fromValue(memory));
    m_memoriesLoading = false;
    emit memoriesChanged();
}
