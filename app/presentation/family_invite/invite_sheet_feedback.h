#pragma once

#include "core/services/timer_scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The feedback text over the invite sheet: show(text) shows it for 3 s, a new text restarts the
// time, an empty one does nothing. Its timer ends with it (the sheet closing).
class InviteSheetFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
public:
    static constexpr qint64 kShownMs = 3000;

    explicit InviteSheetFeedback(QObject* parent = nullptr);
    InviteSheetFeedback(std::shared_ptr<ITimerScheduler> timers, QObject* parent = nullptr);
    ~InviteSheetFeedback() override;

    QString text() const { return m_text; }
    bool showing() const { return m_showing; }
    Q_INVOKABLE void show(const QString& text);
    // Hides the text and stops the timer.
    Q_INVOKABLE void stop();

signals:
    void changed();

private:
    std::shared_ptr<ITimerScheduler> m_timers;
    ITimerScheduler::Handle m_timer = 0;
    QString m_text;
    bool m_showing = false;
};
