#pragma once

#include "core/services/clock.h"

#include <QObject>
#include <memory>

// Turns many simultaneous 401 answers into one notice: one event per 3 s.
class ISessionExpiryNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void notifyExpired() = 0;
    // The user is signing out: answers refused from now until release() and for 3 s after it end
    // nothing more, however long the sign-out's own requests take. Calls nest.
    virtual void suppress() = 0;
    virtual void release() = 0;
signals:
    void expired();
};

class SessionExpiryNotifierImpl : public ISessionExpiryNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kSuppressMs = 3000;
    explicit SessionExpiryNotifierImpl(std::shared_ptr<IClock> clock = SystemClock::shared(), QObject* parent = nullptr);
    void notifyExpired() override;
    void suppress() override;
    void release() override;

private:
    std::shared_ptr<IClock> m_clock;
    int m_holds = 0;
    std::optional<qint64> m_suppressedUntil;
};
