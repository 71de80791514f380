#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

// One-shot and periodic timers behind an interface, so that timed behaviour is tested with a virtual
// clock instead of waiting.
class ITimerScheduler {
public:
    using Handle = quint64; // 0 is never a live timer
    virtual ~ITimerScheduler() = default;
    virtual Handle singleShot(qint64 delayMs, std::function<void()> callback) = 0;
    virtual Handle periodic(qint64 periodMs, std::function<void()> callback) = 0;
    virtual void cancel(Handle handle) = 0;
    virtual bool isActive(Handle handle) const = 0;
};

class QtTimerScheduler : public QObject, public ITimerScheduler {
    Q_OBJECT
public:
    using QObject::QObject;
    Handle singleShot(qint64 delayMs, std::function<void()> callback) override;
    Handle periodic(qint64 periodMs, std::function<void()> callback) override;
    void cancel(Handle handle) override;
    bool isActive(Handle handle) const override;

    static std::shared_ptr<ITimerScheduler> shared();

private:
    Handle start(qint64 ms, bool repeat, std::function<void()> callback);
    std::map<Handle, QTimer*> m_timers;
    Handle m_next = 1;
};
