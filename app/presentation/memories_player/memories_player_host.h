#pragma once

#include "presentation/memories_player/memories_player_cubit.h"
#include "presentation/memories_player/memory_video_cubit.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Holds the player page's slideshow and clip: made through the service locator with the page's
// memory (the clip with the current space too) and started at once, closed when the page goes away.
// It runs the edit flow, hands a share's link on and tells the clip's changes as notices.
class MemoriesPlayerHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MemoriesPlayerCubit* player READ player NOTIFY playerChanged)
    Q_PROPERTY(MemoryVideoCubit* video READ video NOTIFY playerChanged)
public:
    using QObject::QObject;
    ~MemoriesPlayerHost() override;

    // Once, with the MemoryEntity and the current space's family id (null: the personal store);
    // later calls change nothing.
    Q_INVOKABLE void open(const QVariant& memory, const QVariant& familyId);
    MemoriesPlayerCubit* player() const { return m_player.get(); }
    MemoryVideoCubit* video() const { return m_video.get(); }

    // Pauses, opens the memory editor in the current space; a save or a delete refreshes every
    // memories feed and asks the page to close with true, anything else resumes.
    Q_INVOKABLE void edit(const QVariant& familyId);
    // The system share sheet, else the clipboard with "Link copied".
    Q_INVOKABLE void shareLink(const QString& url) const;

signals:
    void playerChanged();
    void closeRequested(bool changed);
    // The server reported the memory as stale: the page explains it in an alert.
    void staleAlertRequested();

private:
    QCoro::Task<void> runEdit(std::optional<qint64> familyId);
    void onVideoChanged();

    std::shared_ptr<MemoriesPlayerCubit> m_player;
    std::shared_ptr<MemoryVideoCubit> m_video;
    std::optional<MemoryVideoUiStatus> m_lastVideoStatus;
    int m_lastStaleSignal = 0;
    bool m_editing = false;
};
