#pragma once

#include "domain/services/app_update_event.h"
#include "presentation/app_update/app_update_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class IDesktopUpdateInstaller;
class IMediaProcessingService;

// The update offer of the home shell: listens to the server's announcements for this platform while
// started, remembers the last one, and downloads and installs it on request.
class AppUpdateCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "idle", "available", "downloading" or "error".
    Q_PROPERTY(QString phase READ phaseName NOTIFY stateChanged)
    Q_PROPERTY(QString version READ versionText NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool indeterminate READ isIndeterminate NOTIFY stateChanged)
public:
    struct Dependencies {
        std::shared_ptr<IMediaProcessingService> processing;
        std::shared_ptr<IDesktopUpdateInstaller> installer;
        static Dependencies fromLocator();
    };

    // QML: dependencies from the service locator.
    explicit AppUpdateCubit(QObject* parent = nullptr);
    explicit AppUpdateCubit(Dependencies deps, QObject* parent = nullptr);
    ~AppUpdateCubit() override;

    const AppUpdateState& state() const { return m_state; }
    QString phaseName() const;
    QString versionText() const { return m_state.version.value_or(QString()); }
    double progress() const { return m_state.progress; }
    bool isIndeterminate() const { return m_state.isIndeterminate(); }
    bool isClosed() const { return m_closed; }

    // Starts listening for offers; only the first call counts.
    Q_INVOKABLE void start();
    // Accepts the remembered offer; nothing while a download runs.
    Q_INVOKABLE void download();
    // Back from a failure to the offer.
    Q_INVOKABLE void retry();
    // Stops listening; a download under way goes on, but nothing more is emitted.
    Q_INVOKABLE void close();

signals:
    void stateChanged();

private:
    void onOffer(const AppUpdateEvent& offer);
    void emitState(AppUpdateState next);

    Dependencies m_deps;
    AppUpdateState m_state;
    std::optional<AppUpdateEvent> m_offer;
    QMetaObject::Connection m_listener;
    bool m_started = false;
    bool m_closed = false;
};
