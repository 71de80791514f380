#pragma once

#include "domain/local_gallery/desktop_folders.h"

#include <memory>

class IPreferencesStore;
class IAppLogger;

// Standard folders under HOME and the recent-folder list in the preferences.
class DesktopFolderServiceImpl : public IDesktopFolderService {
public:
    static inline const QString kRecentKey = QStringLiteral("desktop_recent_folder_paths");

    explicit DesktopFolderServiceImpl(std::shared_ptr<IPreferencesStore> preferences);

    QList<DesktopFolderEntity> systemFolders() const override;
    QCoro::Task<QStringList> recentFolderPaths() override;
    QCoro::Task<void> pushRecentFolder(QString path) override;

private:
    QStringList readRecent() const;
    std::shared_ptr<IPreferencesStore> m_preferences;
};

// Joins the standard and the recent folders and counts the media directly in each.
class DesktopFolderRepositoryImpl : public IDesktopFolderRepository {
public:
    DesktopFolderRepositoryImpl(std::shared_ptr<IDesktopFolderService> service,
                                std::shared_ptr<IAppLogger> logger);

    QCoro::Task<Result<QList<DesktopFolderEntity>>> getFolders() override;
    QCoro::Task<Result<void>> addRecentFolder(QString path) override;

    // The media files directly in a folder, without any cap; 0 when it cannot be listed.
    static qint64 countMedia(const QString& folderPath);

private:
    std::shared_ptr<IDesktopFolderService> m_service;
    std::shared_ptr<IAppLogger> m_logger;
};
