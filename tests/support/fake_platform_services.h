#pragma once

// In-memory stand-ins for the platform facades this desktop serves, for suites that must not
// open a browser, a dialog or the user's folders.
#include "core/platform/audio_player.h"
#include "core/platform/clipboard.h"
#include "core/platform/dialogs_service.h"
#include "core/platform/local_notifications.h"
#include "core/platform/photo_library.h"
#include "core/platform/push_messaging.h"
#include "core/platform/share_sheet.h"
#include "core/platform/url_opener.h"
#include "core/platform/wake_lock.h"
#include "core/platform/window_manager.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <memory>

// Records the window operations asked of it (the title bar's buttons and drag area).
class RecordingWindowManager : public IWindowManager {
public:
    bool maximized = false;
    QStringList calls;
    QCoro::Task<void> ensureInitialized() override { co_return; }
    void waitUntilReadyToShow(std::function<QCoro::Task<void>()>) override {}
    void attachWindow(QWindow*) override {}
    QWindow* window() const override { return nullptr; }
    QCoro::Task<void> show() override { co_return; }
    QCoro::Task<void> focus() override { co_return; }
    void minimize() override { calls << QStringLiteral("minimize"); }
    void maximize() override { calls << QStringLiteral("maximize"); }
    void restore() override { calls << QStringLiteral("restore"); }
    bool isMaximized() const override { return maximized; }
    void close() override { calls << QStringLiteral("close"); }
    void startDrag() override { calls << QStringLiteral("drag"); }
    void startResize(int edges) override { calls << QStringLiteral("resize%1").arg(edges); }
};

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
    // What the last call was given to show the dialog over.
    QObject* lastContext = nullptr;
    QStringList lastFilters;
    QString lastSuggestedName;
    QString lastFolder;
    QCoro::Task<std::optional<QString>> pickFolder(QObject* context) override {
        ++asked;
        lastContext = context;
        co_return std::optional<QString>(folder);
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QObject* context, QStringList nameFilters) override {
        ++asked;
        lastContext = context;
        lastFilters = nameFilters;
        co_return std::optional<QString>(openFile);
    }
    QCoro::Task<std::optional<SaveFileChoice>> pickSaveFile(QObject* context, QString suggestedName, QString folder,
                                                            QStringList nameFilters) override {
        ++asked;
        lastContext = context;
        lastSuggestedName = suggestedName;
        lastFolder = folder;
        lastFilters = nameFilters;
        co_return std::optional<SaveFileChoice>(saveFile);
    }
};

class FakeNotifications : public ILocalNotifications {
public:
    QList<QPair<QString, QString>> shown;
    struct Identified {
        int id;
        QString title, body, payload;
    };
    QList<Identified> identified;
    void show(const QString& title, const QString& body) override { shown.append({title, body}); }
    void show(int id, const QString& title, const QString& body, const QString& payload) override {
        identified.append({id, title, body, payload});
    }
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

// A push-messaging service that answers with the token a test chose and lets it deliver each kind of
// message. Every call is counted by name.
class FakePushMessaging : public IPushMessaging {
public:
    QString currentToken = QStringLiteral("push-token-1");
    QString permissionStatus = QStringLiteral("authorized");
    std::optional<PushMessage> launching;
    QStringList calls;
    QList<TokenListener> tokenListeners;
    QList<MessageListener> foregroundListeners;
    QList<MessageListener> openedListeners;

    QCoro::Task<void> initialize() override {
        calls << QStringLiteral("initialize");
        co_return;
    }
    bool isAvailable() const override { return true; }
    QCoro::Task<QString> requestPermission() override {
        calls << QStringLiteral("permission");
        co_return QString(permissionStatus);
    }
    QCoro::Task<void> presentInForeground() override {
        calls << QStringLiteral("foreground options");
        co_return;
    }
    QCoro::Task<QString> token() override {
        calls << QStringLiteral("token");
        co_return QString(currentToken);
    }
    void onTokenRefresh(TokenListener listener) override { tokenListeners << std::move(listener); }
    void onForegroundMessage(MessageListener listener) override { foregroundListeners << std::move(listener); }
    void onMessageOpened(MessageListener listener) override { openedListeners << std::move(listener); }
    QCoro::Task<std::optional<PushMessage>> launchingMessage() override {
        calls << QStringLiteral("launching message");
        co_return std::optional<PushMessage>(launching);
    }

    void refreshToken(const QString& token) {
        currentToken = token;
        for (const auto& listener : tokenListeners)
            listener(token);
    }
    void deliverForeground(const PushMessage& message) {
        for (const auto& listener : foregroundListeners)
            listener(message);
    }
    void deliverOpened(const PushMessage& message) {
        for (const auto& listener : openedListeners)
            listener(message);
    }
};

// An audio player that plays nothing: it records what it was asked, answers play and pause at once
// with the state they lead to, and lets a test report what a real player would (its length, where
// it is, the end of a track).
class FakeAudioPlayer : public IAudioPlayer {
public:
    QUrl url;
    Headers headers;
    AudioLoopMode loopMode = AudioLoopMode::off;
    double volume = 1.0;
    QStringList calls;
    bool disposed = false;
    std::optional<QString> failOpen; // setUrl fails with this message

    QCoro::Task<Result<void>> setUrl(QUrl source, Headers requestHeaders) override {
        calls << QStringLiteral("setUrl");
        url = source;
        headers = requestHeaders;
        if (failOpen)
            co_return Result<void>(Failure::withMessage(*failOpen));
        co_return Result<void>();
    }
    void setLoopMode(AudioLoopMode mode) override { loopMode = mode; }
    void setVolume(double v) override { volume = std::clamp(v, 0.0, 1.0); }
    void play() override {
        calls << QStringLiteral("play");
        report({true, false});
    }
    void pause() override {
        calls << QStringLiteral("pause");
        report({false, m_state.completed});
    }
    // Away from the end, as a real player is after a seek.
    void seek(qint64 positionMs) override {
        calls << QStringLiteral("seek %1").arg(positionMs);
        m_state.completed = false;
        reportPosition(positionMs);
    }
    qint64 positionMs() const override { return m_position; }
    qint64 durationMs() const override { return m_duration; }
    AudioPlayerState state() const override { return m_state; }
    void dispose() override {
        calls << QStringLiteral("dispose");
        disposed = true;
    }

    void report(AudioPlayerState state) {
        m_state = state;
        if (!disposed)
            emit stateChanged(state);
    }
    void reportPosition(qint64 ms) {
        m_position = ms;
        if (!disposed)
            emit positionChanged(ms);
    }
    void reportDuration(qint64 ms) {
        m_duration = ms;
        if (!disposed)
            emit durationChanged(ms);
    }

private:
    qint64 m_position = 0;
    qint64 m_duration = 0;
    AudioPlayerState m_state;
};

// Hands out fake players and keeps them, newest last.
class FakeAudioPlayerFactory : public IAudioPlayerFactory {
public:
    QList<std::shared_ptr<FakeAudioPlayer>> made;
    std::optional<QString> failOpen; // given to every new player
    std::shared_ptr<IAudioPlayer> create() override {
        auto player = std::make_shared<FakeAudioPlayer>();
        player->failOpen = failOpen;
        made << player;
        return player;
    }
};
