#pragma once

#include "domain/local_gallery/desktop_folders.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

struct LocalFoldersState {
    QList<DesktopFolderEntity> folders;
    std::optional<QString> selectedPath;
    bool loading = true;

    // Replaces the given fields only; the selected path cannot be cleared.
    LocalFoldersState copyWith(std::optional<QList<DesktopFolderEntity>> folders = std::nullopt,
                               std::optional<QString> selectedPath = std::nullopt,
                               std::optional<bool> loading = std::nullopt) const;
    bool operator==(const LocalFoldersState&) const = default;
};

// The folder sidebar of the desktop gallery: the folder list and the selected folder.
class LocalFoldersCubit : public QObject {
    Q_OBJECT
public:
    LocalFoldersCubit(std::shared_ptr<GetDesktopFoldersUsecase> getFolders,
                      std::shared_ptr<AddRecentFolderUsecase> addRecent, QObject* parent = nullptr);

    const LocalFoldersState& state() const { return m_state; }

    QCoro::Task<void> load();
    QCoro::Task<void> addPickedFolder(QString path);
    void selectFolder(const QString& path);
    // Later answers are dropped once closed.
    void close() { m_closed = true; }

    static std::optional<QString> defaultPath(const QList<DesktopFolderEntity>& folders);

signals:
    void stateChanged();

private:
    void emitState(LocalFoldersState next);

    std::shared_ptr<GetDesktopFoldersUsecase> m_getFolders;
    std::shared_ptr<AddRecentFolderUsecase> m_addRecent;
    LocalFoldersState m_state;
    bool m_closed = false;
    quint64 m_choices = 0; // folders the user picked or selected so far
};
