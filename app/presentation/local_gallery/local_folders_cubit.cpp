/*
 * Holds the folder list and the selected folder, and keeps slow list reads from undoing what the
 * user chose meanwhile. Both coroutines check after waiting that the object still exists and is
 * not closed before they touch the state. m_choices counts user choices, and load() compares it
 * before and after its wait to see whether one was made.
 */
#include "presentation/local_gallery/local_folders_cubit.h"

#include <QPointer>

LocalFoldersState LocalFoldersState::copyWith(std::optional<QList<DesktopFolderEntity>> nextFolders,
                                              std::optional<QString> nextSelected,
                                              std::optional<bool> nextLoading) const {
    LocalFoldersState next = *this;
    if (nextFolders)
        next.folders = std::move(*nextFolders);
    if (nextSelected)
        next.selectedPath = std::move(nextSelected);
    if (nextLoading)
        next.loading = *nextLoading;
    return next;
}

LocalFoldersCubit::LocalFoldersCubit(std::shared_ptr<GetDesktopFoldersUsecase> getFolders,
                                     std::shared_ptr<AddRecentFolderUsecase> addRecent, QObject* parent)
    : QObject(parent)
    , m_getFolders(std::move(getFolders))
    , m_addRecent(std::move(addRecent)) {}

// The system folder named "Pictures" wins wherever it stands in the list; otherwise the first
// folder is taken, and an empty list gives no path.
std::optional<QString> LocalFoldersCubit::defaultPath(const QList<DesktopFolderEntity>& folders) {
    for (const auto& folder : folders)
        if (folder.kind == DesktopFolderKind::system && folder.name == QLatin1String("Pictures"))
            return folder.path;
    if (folders.isEmpty())
        return std::nullopt;
    return folders.first().path;
}

void LocalFoldersCubit::emitState(LocalFoldersState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> LocalFoldersCubit::load() {
    QPointer<LocalFoldersCubit> self(this);
    // A local shared pointer keeps the use case alive during the wait even if this object is
    // destroyed.
    auto usecase = m_getFolders;
    // A folder the user chose while the list was being read stays chosen.
    const quint64 choices = m_choices;
    const auto result = co_await (*usecase)();
    if (!self || m_closed)
        co_return;
    if (choices != m_choices) {
        // The list just read is used only if it succeeded and none is held yet. One that
        // addPickedFolder() has already stored may be newer, so it stays, and only the loading
        // flag is cleared.
        const bool haveList = !m_state.folders.isEmpty() || !result.ok();
        emitState(m_state.copyWith(haveList ? std::nullopt : std::optional(result.value()), std::nullopt, false));
        co_return;
    }
    if (result.ok()) {
        LocalFoldersState next;
        next.folders = result.value();
        next.selectedPath = defaultPath(next.folders);
        next.loading = false;
        emitState(std::move(next));
    } else {
        emitState(m_state.copyWith(std::nullopt, std::nullopt, false));
    }
}

// The path is taken by value because the coroutine uses it after its waits, when a caller's
// reference could be gone.
QCoro::Task<void> LocalFoldersCubit::addPickedFolder(QString path) {
    QPointer<LocalFoldersCubit> self(this);
    // Counted before the first wait, so a load() already running sees the choice.
    ++m_choices;
    auto add = m_addRecent;
    auto get = m_getFolders;
    (void)co_await (*add)(path);
    const auto result = co_await (*get)();
    if (!self || m_closed)
        co_return;
    // The picked path becomes selected whether or not adding it or reading the list again
    // succeeded; a failed read keeps the old list.
    if (result.ok())
        emitState(m_state.copyWith(result.value(), path));
    else
        emitState(m_state.copyWith(std::nullopt, path));
}

void LocalFoldersCubit::selectFolder(const QString& path) {
    if (m_state.selectedPath == path)
        return;
    ++m_choices;
    emitState(m_state.copyWith(std::nullopt, path));
}
