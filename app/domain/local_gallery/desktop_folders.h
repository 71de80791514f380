/*
 * Describes the sidebar's folders and the calls that read and extend them. The use cases are
 * callable objects that share a repository and hand its task back as it is; the repository wraps
 * its answers in Result, while the service interface deals in plain values.
 */
#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

enum class DesktopFolderKind { system, recent };

// A folder of the desktop gallery's sidebar.
struct DesktopFolderEntity {
    QString path;
    QString name;
    DesktopFolderKind kind = DesktopFolderKind::system;
    qint64 mediaCount = 0;
    // Compares all four fields, so a changed mediaCount alone makes two entries for the same path
    // unequal.
    bool operator==(const DesktopFolderEntity&) const = default;
};

// The user's standard folders and the folders picked recently (kept in the preferences).
class IDesktopFolderService {
public:
    static constexpr int kRecentLimit = 5;
    virtual ~IDesktopFolderService() = default;
    // Answers directly, unlike the two coroutine calls below, which must be awaited.
    virtual QList<DesktopFolderEntity> systemFolders() const = 0;
    virtual QCoro::Task<QStringList> recentFolderPaths() = 0;
    virtual QCoro::Task<void> pushRecentFolder(QString path) = 0;
};

class IDesktopFolderRepository {
public:
    virtual ~IDesktopFolderRepository() = default;
    virtual QCoro::Task<Result<QList<DesktopFolderEntity>>> getFolders() = 0;
    // The path is taken by value so that a coroutine owns it across suspensions, even after the
    // caller's string is gone.
    virtual QCoro::Task<Result<void>> addRecentFolder(QString path) = 0;
};

class GetDesktopFoldersUsecase {
public:
    explicit GetDesktopFoldersUsecase(std::shared_ptr<IDesktopFolderRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<QList<DesktopFolderEntity>>> operator()() { return m_repository->getFolders(); }

private:
    std::shared_ptr<IDesktopFolderRepository> m_repository;
};

class AddRecentFolderUsecase {
public:
    explicit AddRecentFolderUsecase(std::shared_ptr<IDesktopFolderRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(QString path) {
        return m_repository->addRecentFolder(std::move(path));
    }

private:
    std::shared_ptr<IDesktopFolderRepository> m_repository;
};
