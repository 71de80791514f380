#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <memory>

// One file's requests to the server go out in the order the user made them: an answer given again
// right after an undo waits until that undo has been sent and answered, or the server could see the
// new answer first and end with the file undone. A turn is held by the coroutine that sends; it ends
// when that coroutine is done, even after the screen has closed, so nothing waits forever.
class CleanupRequestTurn : public QObject {
    Q_OBJECT
public:
    bool isOver() const { return m_over; }
    // Ends the turn on the next pass of the event loop (never inside the ending coroutine's frame).
    static void end(const std::shared_ptr<CleanupRequestTurn>& turn) {
        if (!turn)
            return;
        QTimer::singleShot(0, turn.get(), [turn] {
            turn->m_over = true;
            emit turn->over();
        });
    }
    // Waits for the turn before, when there is one still running.
    static QCoro::Task<void> after(std::shared_ptr<CleanupRequestTurn> before) {
        if (before && !before->isOver())
            co_await qCoro(before.get(), &CleanupRequestTurn::over);
    }

signals:
    void over();

private:
    bool m_over = false;
};

// Ends the held turn however the sending coroutine leaves.
struct CleanupTurnHolder {
    std::shared_ptr<CleanupRequestTurn> turn;
    ~CleanupTurnHolder() { CleanupRequestTurn::end(turn); }
};
