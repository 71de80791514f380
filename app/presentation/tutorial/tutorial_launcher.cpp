/*
 * Waits for the launcher to enter a window, then for a frame to be swapped, and only then decides
 * whether to open the tour. The seen flag is written before the page is pushed, and showingTour
 * stays true until the awaited page closes.
 */
#include "presentation/tutorial/tutorial_launcher.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>
#include <QQuickWindow>

TutorialLauncher::Dependencies TutorialLauncher::Dependencies::fromLocator() {
    return {sl().get<IAppearanceConfigService>(), sl().get<INavigationService>(), sl().get<IAppLogger>(),
            tutorialPage()};
}

TutorialLauncher::TutorialLauncher(QQuickItem* parent)
    : TutorialLauncher(Dependencies::fromLocator(), parent) {}

TutorialLauncher::TutorialLauncher(Dependencies deps, QQuickItem* parent)
    : QQuickItem(parent)
    , m_deps(std::move(deps)) {}

QUrl TutorialLauncher::tutorialPage() {
    return QUrl(QStringLiteral("qrc:/Quillane/presentation/tutorial/TutorialPage.qml"));
}

void TutorialLauncher::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // m_scheduled is never reset, so one launcher object schedules a single check even if it later
    // moves to another window.
    if (change != ItemSceneChange || !value.window || m_scheduled)
        return;
    // Once per placement on screen, just after the first frame that shows it.
    m_scheduled = true;
    // frameSwapped can be emitted on the render thread; the queued connection runs launch() on the
    // launcher's own thread.
    connect(
        value.window, &QQuickWindow::frameSwapped, this, [this] { launch(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // An idle window draws nothing, so a frame is requested to make sure the signal comes.
    value.window->update();
}

bool TutorialLauncher::onScreen() const {
    return window() && isVisible();
}

QCoro::Task<void> TutorialLauncher::launch() {
    // Local copies keep both services alive while the coroutine is suspended, even if the launcher
    // is destroyed.
    const auto appearance = m_deps.appearance;
    const auto navigation = m_deps.navigation;
    if (appearance->tutorialSeen() || !onScreen())
        co_return;
    // Stored before anything is shown: a tour skipped, closed or cut short by quitting never returns.
    const Result<void> stored = appearance->setTutorialSeen();
    // A failed store is only logged, and the tour still opens.
    if (!stored.ok() && m_deps.logger)
        m_deps.logger->warning(QStringLiteral("Tutorial flag not stored: ") + stored.failure().message);
    if (!onScreen())
        co_return;
    QPointer<TutorialLauncher> self(this);
    m_showingTour = true;
    emit showingTourChanged();
    auto closed = navigation->openOnTop(m_deps.tourPage.toString());
    co_await closed;
    // The launcher may have been destroyed while the tour was open, so its members are touched
    // only after this check.
    if (!self)
        co_return;
    m_showingTour = false;
    emit showingTourChanged();
}
