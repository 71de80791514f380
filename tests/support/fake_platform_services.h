#pragma once

// In-memory stand-ins for the platform facades this desktop serves, for suites that must not
// open a browser, a dialog or the user's folders.
#include "core/platform/clipboard.h"
#include "core/platform/dialogs_service.h"
#include "core/platform/local_notifications.h"
#include "core/platform/photo_library.h"
#include "core/platform/share_sheet.h"
#include "core/platform/url_opener.h"
#include "core/platform/wake_lock.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <memory>

// Applies the openers' rule and records what it would have handed on.
class FakeUrlOpener : public IUrlOpener {
public:
    QList<QUrl> opened;
    QList<QUrl> refused;
    bool open(const QUrl& url) override {
        (isOpenable(url) ? opened : refused).append(url);
        return isOpenable(url);
    }
};

class FakeClipboard : public IClipboard {
public:
    QString content;
    void setText(const QString& text) override { content = text; }
    QString text() const override { return content; }
};

// Like this desktop: no sheet, unless a test says there is one.
class FakeShareSheet : public IShareSheet {
public:
    bool available = false;
    QStringList shared;
    bool share(const QString& text, const QString&) override {
        if (available)
            shared << text;
        return available;
    }
};

// Answers each dialog with what the test put there (nothing: the user cancelled).
class FakeDialogs : public IDialogsService {
public:
    std::optional<QString> folder;
    std::optional<QString> openFile;
    std::optional<SaveFileChoice> saveFile;
    int asked = 0;
    QStringList lastFilters;
    QString lastSuggestedName;
    QCoro::Task<std::optional<QString>> pickFolder(QObject*) override {
        ++asked;
        co_return std::optional<QString>(folder);
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QObject*, QStringList nameFilters) override {
        ++asked;
        lastFilters = nameFilters;
        co_return std::optional<QString>(openFile);
    }
    QCoro::Task<std::optional<SaveFileChoice>> pickSaveFile(QObject*, QString suggestedName, QString,
                                                            QStringList nameFilters) override {
        ++asked;
        lastSuggestedName = suggestedName;
        lastFilters = nameFilters;
        co_return std::optional<SaveFileChoice>(saveFile);
    }
};

class FakeNotifications : public ILocalNotifications {
public:
    QList<QPair<QString, QString>> shown;
    void show(const QString& title, const QString& body) override { shown.append({title, body}); }
};

// Records saves instead of writing to the user's folders; permission as the test sets it.
class FakePhotoLibrary : public IPhotoLibrary {
public:
    PhotoLibraryPermission answer = PhotoLibraryPermission::granted;
    QList<QPair<PhotoLibraryKind, QString>> saved; // kind, file name
    PhotoLibraryPermission permission(PhotoLibraryKind) override { return answer; }
    QString folder(PhotoLibraryKind kind) const override {
        return kind == PhotoLibraryKind::video ? QStringLiteral("/fake/Videos")
                                               : QStringLiteral("/fake/Pictures");
    }
    QCoro::Task<Result<QString>> save(PhotoLibraryKind kind, QString, QString fileName, bool) override {
        if (answer == PhotoLibraryPermission::denied)
            co_return Result<QString>(Failure::withMessage(QStringLiteral("denied")));
        saved.append({kind, fileName});
        co_return Result<QString>(folder(kind) + QLatin1Char('/') + fileName);
    }
};

// Counts the holds alive, so a test sees every way out of the work release its lock.
class FakeWakeLock : public IWakeLock {
public:
    std::shared_ptr<int> held = std::make_shared<int>(0);
    QStringList reasons;
    std::unique_ptr<IWakeLockHold> acquire(const QString& reason) override {
        reasons << reason;
        return std::make_unique<Hold>(held);
    }

private:
    struct Hold : IWakeLockHold {
        explicit Hold(std::shared_ptr<int> count)
            : count(std::move(count)) {
            ++*this->count;
        }
        ~Hold() override { --*count; }
        std::shared_ptr<int> count;
    };
};
