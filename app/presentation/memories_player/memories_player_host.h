#pragma once

#include "presentation/memories_player/memories_player_cubit.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Holds the player page's slideshow: made through the service locator with the page's memory and
// started at once, closed when the page goes away. It runs the edit flow and hands a share's link on.
class MemoriesPlayerHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MemoriesPlayerCubit* player READ player NOTIFY playerChanged)
public:
    using QObject::QObject;
    ~MemoriesPlayerHost() override;

    // Once, with the MemoryEntity; later calls change nothing.
    Q_INVOKABLE void open(const QVariant& memory);
    MemoriesPlayerCubit* player() const { return m_player.get(); }

    // Pauses, opens the memory editor in the current space; a save or a delete refreshes every
    // memories feed and asks the page to close with true, anything else resumes.
    Q_INVOKABLE void edit(const QVariant& familyId);
    // The system share sheet, else the clipboard with "Link copied".
    Q_INVOKABLE void shareLink(const QString& url) const;

signals:
    void playerChanged();
    void closeRequested(bool changed);

private:
    QCoro::Task<void> runEdit(std::optional<qint64> familyId);

    std::shared_ptr<MemoriesPlayerCubit> m_player;
    bool m_editing = false;
};
