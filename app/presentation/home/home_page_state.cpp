/*
 * Runs the start-up steps of the home page and turns sync errors into snackbars. build may be
 * called repeatedly: the auto-start request is repeated, while the subscription and builtChanged
 * happen once.
 */
#include "presentation/home/home_page_state.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/home/home_bloc.h"

HomePageState::HomePageState(QObject* parent)
    : HomePageState(sl().get<HomeBloc>(), sl().get<ISyncAutoStart>(), sl().get<ISnackbarService>(), parent) {}

HomePageState::HomePageState(std::shared_ptr<HomeBloc> home, std::shared_ptr<ISyncAutoStart> sync,
                             std::shared_ptr<ISnackbarService> snackbar, QObject* parent)
    : QObject(parent)
    , m_home(std::move(home))
    , m_sync(std::move(sync))
    , m_snackbar(std::move(snackbar)) {}

HomePageState::~HomePageState() {
    disconnect(m_syncConnection);
}

void HomePageState::build() {
    if (m_home)
        m_home->start();
    if (m_sync) {
        m_sync->requestAutoStart();
        if (!m_syncConnection) {
            // The snapshot is taken before subscribing, so an error already recorded by then is
            // the baseline and is not shown as new.
            m_previous = m_sync->errorSnapshot();
            m_syncConnection = m_sync->onSyncStateChanged(
                this, [this](const SyncErrorSnapshot& next) { onSyncState(next); });
        }
    }
    if (!m_built) {
        m_built = true;
        emit builtChanged();
    }
}

void HomePageState::onSyncState(const SyncErrorSnapshot& next) {
    const bool fresh =
        next.lastError && !next.lastError->isEmpty() && next.errorSequence > m_previous.errorSequence;
    // Stored even when nothing is shown, so the next comparison is with the latest state: going
    // from 3 to 4 shows the error, and a further change still at 4 does not.
    m_previous = next;
    if (fresh && m_snackbar)
        m_snackbar->showSnackbar(*next.lastError);
}
