#pragma once

#include "domain/sync/sync_auto_start.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class HomeBloc;
class ISnackbarService;

// What the home page does each time it is built: starts its HomeBloc, asks the sync holder to start
// on its own (every build, not only the first), and shows each new sync error as a notice. An error
// counts as new when its sequence number grows, so the same text reported twice is shown twice.
class HomePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool built READ built NOTIFY builtChanged)
public:
    // For QML: the holders and services come from the service locator.
    explicit HomePageState(QObject* parent = nullptr);
    HomePageState(std::shared_ptr<HomeBloc> home, std::shared_ptr<ISyncAutoStart> sync,
                  std::shared_ptr<ISnackbarService> snackbar, QObject* parent = nullptr);
    ~HomePageState() override;

    bool built() const { return m_built; }
    HomeBloc* homeBloc() const { return m_home.get(); }

    // Called once per build of the page.
    Q_INVOKABLE void build();

signals:
    void builtChanged();

private:
    void onSyncState(const SyncErrorSnapshot& snapshot);

    std::shared_ptr<HomeBloc> m_home;
    std::shared_ptr<ISyncAutoStart> m_sync;
    std::shared_ptr<ISnackbarService> m_snackbar;
    SyncErrorSnapshot m_previous;
    QMetaObject::Connection m_syncConnection;
    bool m_built = false;
};
