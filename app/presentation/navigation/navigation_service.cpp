#include "presentation/navigation/navigation_service.h"

#include "core/di/service_locator.h"

#include <QCoroSignal>
#include <QQmlEngine>

NavigationServiceImpl::NavigationServiceImpl(std::shared_ptr<IAppNavigation> routes, QObject* parent)
    : QObject(parent), m_routes(std::move(routes)) {}

void NavigationServiceImpl::attachNavigator(QObject* navigator) { m_navigator = navigator; }

void NavigationServiceImpl::pageClosed(int pageId) {
    const std::coroutine_handle<> waiting = m_waitingForClose.take(pageId);
    if (waiting)
        QMetaObject::invokeMethod(this, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    emit closed(pageId);
}

namespace {
// Suspends the move until its page is closed.
struct PageCloseAwaiter {
    QHash<int, std::coroutine_handle<>>& waiting;
    int pageId;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiting.insert(pageId, handle); }
    void await_resume() const noexcept {}
};
} // namespace

QUrl NavigationServiceImpl::pageFor(const QString& name, const QVariant& argument) const {
    const QUrl named = m_routes->pageFor(name);
    return named.isEmpty() ? m_routes->generatePage(name, argument) : named;
}

QCoro::Task<void> NavigationServiceImpl::open(const QString& name, const QUrl& page, bool clearStack, QVariant argument) {
    if (!m_navigator)
        co_return;
    const int pageId = m_nextPageId++;
    // Queued, so that a move asked for while a page is being built never runs inside another move.
    if (clearStack) {
        QMetaObject::invokeMethod(m_navigator, "openReplacingAll", Qt::QueuedConnection, Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, name), Q_ARG(QVariant, pageId));
    } else {
        QMetaObject::invokeMethod(m_navigator, "openOnTop", Qt::QueuedConnection, Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, name), Q_ARG(QVariant, argument), Q_ARG(QVariant, pageId));
    }
    // Completes when the page it opened is closed again. Not a wait on the closed signal: several
    // pages close at once when the stack is replaced, and a signal wait may not be woken twice.
    PageCloseAwaiter pageClosedAgain{m_waitingForClose, pageId};
    co_await pageClosedAgain;
}

QCoro::Task<void> NavigationServiceImpl::navigateToStartupView() {
    co_await open(AppNavigationImpl::kStartup, pageFor(AppNavigationImpl::kStartup), true, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToHomeView() {
    co_await open(AppNavigationImpl::kHome, pageFor(AppNavigationImpl::kHome), true, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSigninView() {
    co_await open(AppNavigationImpl::kSignin, pageFor(AppNavigationImpl::kSignin), true, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSignupView() {
    co_await open(AppNavigationImpl::kSignup, pageFor(AppNavigationImpl::kSignup), false, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSocialPassword(QVariant args) {
    co_await open(AppNavigationImpl::kSocialPassword, pageFor(AppNavigationImpl::kSocialPassword, args), false, args);
}

void NavigationServiceImpl::push(const QString& name, const QVariant& argument) {
    open(name, pageFor(name, argument), false, argument);
}

QCoro::Task<void> NavigationServiceImpl::navigateToArchiveExport() {
    const QUrl page = m_archiveExportPage.isEmpty() ? AppNavigationImpl::placeholderPage() : m_archiveExportPage;
    co_await open(QString(), page, false, {});
}

NavigationServiceImpl* NavigationForeign::create(QQmlEngine*, QJSEngine*) {
    auto service = sl().get<NavigationServiceImpl>();
    QQmlEngine::setObjectOwnership(service.get(), QQmlEngine::CppOwnership);
    return service.get();
}
