#pragma once

#include "core/services/timer_scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LocationEditorBloc;

// The city picker's search field as the state holder hears it: each change of the text waits 300 ms
// for the next one, and only the last text, trimmed, becomes a search. Cancelled when the picker
// closes (and when it goes), so a closed picker never searches.
class LocationEditorPlaceSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LocationEditorBloc* bloc READ bloc WRITE setBloc NOTIFY blocChanged)
public:
    static constexpr int kDebounceMs = 300;

    // For QML: the timers come from the locator.
    explicit LocationEditorPlaceSearch(QObject* parent = nullptr);
    LocationEditorPlaceSearch(LocationEditorBloc* bloc, std::shared_ptr<ITimerScheduler> timers,
                              QObject* parent = nullptr);
    ~LocationEditorPlaceSearch() override;

    LocationEditorBloc* bloc() const { return m_bloc; }
    void setBloc(LocationEditorBloc* bloc);

    Q_INVOKABLE void textEdited(const QString& text);
    Q_INVOKABLE void cancel();
    bool isPending() const;

signals:
    void blocChanged();

private:
    QPointer<LocationEditorBloc> m_bloc;
    std::shared_ptr<ITimerScheduler> m_timers;
    ITimerScheduler::Handle m_pending = 0;
};
