#include "presentation/navigation/navigation_service.h"

#include <QJSValue>

#include "core/di/service_locator.h"

#include <QJSEngine>
#include <QQmlEngine>

NavigationServiceImpl::NavigationServiceImpl(std::shared_ptr<IAppNavigation> routes, QObject* parent)
    : QObject(parent), m_routes(std::move(routes)) {}

void NavigationServiceImpl::attachNavigator(QObject* navigator) {
    if (navigator == m_navigator)
        return;
    disconnect(m_navigatorGone);
    m_navigator = navigator;
    if (navigator)
        m_navigatorGone = connect(navigator, &QObject::destroyed, this, &NavigationServiceImpl::onNavigatorGone);
}

void NavigationServiceImpl::onNavigatorGone() {
    // The window closed: its pages are gone without telling, so their openers complete without a value.
    const QList<int> open = m_waitingForClose.keys();
    for (int pageId : open) {
        m_closedWith.remove(pageId);
        pageClosed(pageId);
    }
}

void NavigationServiceImpl::pageClosed(int pageId) {
    const std::coroutine_handle<> waiting = m_waitingForClose.take(pageId);
    if (waiting)
        QMetaObject::invokeMethod(this, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    else
        m_closedWith.remove(pageId);
    emit closed(pageId);
}

void NavigationServiceImpl::closeWith(int pageId, const QVariant& value) {
    if (!m_waitingForClose.contains(pageId) || m_closedWith.contains(pageId))
        return;
    m_closedWith.insert(pageId, value);
    if (m_navigator)
        QMetaObject::invokeMethod(m_navigator, "closePage", Qt::QueuedConnection, Q_ARG(QVariant, pageId));
}

void NavigationServiceImpl::back() {
    if (m_navigator)
        QMetaObject::invokeMethod(m_navigator, "closeTop", Qt::QueuedConnection);
}

// Suspends the move until its page is closed; yields the value it closed with.
struct NavigationServiceImpl::PageResult {
    NavigationServiceImpl* service;
    int pageId;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { service->m_waitingForClose.insert(pageId, handle); }
    QVariant await_resume() const { return service->m_closedWith.take(pageId); }
};

QUrl NavigationServiceImpl::pageFor(const QString& name, const QVariant& argument) const {
    return m_routes->resolve(name, argument);
}

QCoro::Task<QVariant> NavigationServiceImpl::present(QString name, QUrl page, Move move, QVariant argument) {
    if (!m_navigator)
        co_return QVariant();
    const int pageId = m_nextPageId++;
    // Queued, so that a move asked for while a page is being built never runs inside another move.
    switch (move) {
    case Move::ReplaceAll:
        QMetaObject::invokeMethod(m_navigator, "openReplacingAll", Qt::QueuedConnection, Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, name), Q_ARG(QVariant, pageId));
        break;
    case Move::Push:
        QMetaObject::invokeMethod(m_navigator, "openOnTop", Qt::QueuedConnection, Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, name), Q_ARG(QVariant, argument), Q_ARG(QVariant, pageId));
        break;
    case Move::ReplaceTop:
        QMetaObject::invokeMethod(m_navigator, "replaceTop", Qt::QueuedConnection, Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, name), Q_ARG(QVariant, argument), Q_ARG(QVariant, pageId));
        break;
    }
    // Completes when the page it opened is closed again. Not a wait on the closed signal: several
    // pages close at once when the stack is replaced, and a signal wait may not be woken twice.
    PageResult closedAgain{this, pageId};
    const QVariant value = co_await closedAgain;
    co_return value;
}

QCoro::Task<QVariant> NavigationServiceImpl::openTarget(QString target, QVariant argument, Move move) {
    // A page address opens as an unnamed page; anything else is a route name.
    const QUrl address(target);
    const bool isAddress = !address.scheme().isEmpty() && address.path().endsWith(QLatin1String(".qml"));
    const QString name = isAddress ? QString() : target;
    const QUrl page = isAddress ? address : m_routes->resolve(target, argument);
    const QVariant value = co_await present(name, page, move, argument);
    co_return value;
}

QCoro::Task<QVariant> NavigationServiceImpl::openOnTop(QString target, QVariant argument) {
    const QVariant value = co_await openTarget(target, argument, Move::Push);
    co_return value;
}

QCoro::Task<QVariant> NavigationServiceImpl::replaceTop(QString target, QVariant argument) {
    const QVariant value = co_await openTarget(target, argument, Move::ReplaceTop);
    co_return value;
}

void NavigationServiceImpl::callBack(QJSValue done, const QVariant& value) {
    // After its engine is gone (the window closed) a callback has nobody left to tell.
    if (!m_engine || !done.isCallable())
        return;
    done.call({value.isValid() ? m_engine->toScriptValue(value) : QJSValue(QJSValue::UndefinedValue)});
}

namespace {
// A JavaScript object handed in from QML arrives wrapped; routes check the plain type (QVariantMap).
QVariant plainArgument(const QVariant& argument) {
    if (argument.metaType() == QMetaType::fromType<QJSValue>())
        return argument.value<QJSValue>().toVariant();
    return argument;
}
} // namespace

void NavigationServiceImpl::open(const QString& target, const QVariant& argument, const QJSValue& done) {
    auto run = [](QPointer<NavigationServiceImpl> self, QString target, QVariant argument,
                  QJSValue done) -> QCoro::Task<void> {
        const QVariant value = co_await self->openOnTop(target, argument);
        if (self)
            self->callBack(done, value);
    };
    auto task = run(this, target, plainArgument(argument), done);
    Q_UNUSED(task);
}

void NavigationServiceImpl::replace(const QString& target, const QVariant& argument, const QJSValue& done) {
    auto run = [](QPointer<NavigationServiceImpl> self, QString target, QVariant argument,
                  QJSValue done) -> QCoro::Task<void> {
        const QVariant value = co_await self->replaceTop(target, argument);
        if (self)
            self->callBack(done, value);
    };
    auto task = run(this, target, plainArgument(argument), done);
    Q_UNUSED(task);
}

QCoro::Task<void> NavigationServiceImpl::navigateToStartupView() {
    co_await present(AppNavigationImpl::kStartup, pageFor(AppNavigationImpl::kStartup), Move::ReplaceAll, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToHomeView() {
    co_await present(AppNavigationImpl::kHome, pageFor(AppNavigationImpl::kHome), Move::ReplaceAll, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSigninView() {
    co_await present(AppNavigationImpl::kSignin, pageFor(AppNavigationImpl::kSignin), Move::ReplaceAll, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSignupView() {
    co_await present(AppNavigationImpl::kSignup, pageFor(AppNavigationImpl::kSignup), Move::Push, {});
}

QCoro::Task<void> NavigationServiceImpl::navigateToSocialPassword(QVariant args) {
    co_await present(AppNavigationImpl::kSocialPassword, pageFor(AppNavigationImpl::kSocialPassword, args), Move::Push,
                  args);
}

QCoro::Task<void> NavigationServiceImpl::navigateToArchiveExport() {
    // An unnamed page, as the archive export has no route of its own to show.
    co_await present(QString(), pageFor(AppNavigationImpl::kArchiveExport), Move::Push, {});
}

NavigationServiceImpl* NavigationForeign::create(QQmlEngine* engine, QJSEngine*) {
    auto service = sl().get<NavigationServiceImpl>();
    QQmlEngine::setObjectOwnership(service.get(), QQmlEngine::CppOwnership);
    service->setScriptEngine(engine);
    return service.get();
}
