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
    // The user is signing out: answers refused during the next 3 s end nothing more.
    virtual void suppress() = 0;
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

private:
    std::shared_ptr<IClock> m_clock;
    std::optional<qint64> m_suppressedUntil;
};
