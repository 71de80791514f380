#pragma once

#include "presentation/navigation/app_navigation.h"

#include <QCoroTask>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>
#include <coroutine>
#include <memory>


// The moves between pages that code outside a view needs. The root view's one navigator (the page
// stack) attaches itself; before that, and after it is gone, every move is dropped.
class INavigationService {
public:
    virtual ~INavigationService() = default;
    virtual bool hasNavigator() const = 0;
    virtual QCoro::Task<void> navigateToStartupView() = 0;
    virtual QCoro::Task<void> navigateToHomeView() = 0;
    virtual QCoro::Task<void> navigateToSigninView() = 0;
    virtual QCoro::Task<void> navigateToSignupView() = 0;
    virtual QCoro::Task<void> navigateToSocialPassword(QVariant args) = 0;
    virtual QCoro::Task<void> navigateToArchiveExport() = 0;

    // Opens a page on top of the current one. target is a route name ("/signup-view") or a page
    // address ("qrc:/…/Page.qml"); argument (invalid: none) is handed to the page. Completes with the
    // value the page closed with (closeWith), or an invalid QVariant when it was left by Back, replaced,
    // cleared away or its window closed; at once with an invalid QVariant when there is no navigator.
    virtual QCoro::Task<QVariant> openOnTop(QString target, QVariant argument = {}) = 0;
    // Replaces the top page (which completes without a value) and completes like openOnTop.
    virtual QCoro::Task<QVariant> replaceTop(QString target, QVariant argument = {}) = 0;
};

class NavigationServiceImpl : public QObject, public INavigationService {
    Q_OBJECT
public:
    explicit NavigationServiceImpl(std::shared_ptr<IAppNavigation> routes, QObject* parent = nullptr);

    bool hasNavigator() const override { return !m_navigator.isNull(); }
    QCoro::Task<void> navigateToStartupView() override;
    QCoro::Task<void> navigateToHomeView() override;
    QCoro::Task<void> navigateToSigninView() override;
    QCoro::Task<void> navigateToSignupView() override;
    QCoro::Task<void> navigateToSocialPassword(QVariant args) override;
    QCoro::Task<void> navigateToArchiveExport() override;
    QCoro::Task<QVariant> openOnTop(QString target, QVariant argument = {}) override;
    QCoro::Task<QVariant> replaceTop(QString target, QVariant argument = {}) override;

    // From QML: the same moves, with a callback done(value) (value undefined without a result).
    Q_INVOKABLE void open(const QString& target, const QVariant& argument = {}, const QJSValue& done = {});
    Q_INVOKABLE void replace(const QString& target, const QVariant& argument = {}, const QJSValue& done = {});
    // The page pageId closes and its opener receives value (the first value counts).
    Q_INVOKABLE void closeWith(int pageId, const QVariant& value);
    // Leaves the top page without a value (the Back button).
    Q_INVOKABLE void back();

    // The navigator: an object with the methods openReplacingAll(url, name, pageId), openOnTop(url, name,
    // argument, pageId), replaceTop(url, name, argument, pageId), closePage(pageId) and closeTop(). It
    // reports each closed page through pageClosed(pageId).
    Q_INVOKABLE void attachNavigator(QObject* navigator);
    Q_INVOKABLE void pageClosed(int pageId);
    // The page of a route by name (with its argument), for the navigator's first page.
    Q_INVOKABLE QUrl pageFor(const QString& name, const QVariant& argument = {}) const;

    // The engine whose values the QML callbacks receive.
    void setScriptEngine(QJSEngine* engine) { m_engine = engine; }

signals:
    void closed(int pageId);

private:
    enum class Move { ReplaceAll, Push, ReplaceTop };
    struct PageResult;
    QCoro::Task<QVariant> present(QString name, QUrl page, Move move, QVariant argument);
    QCoro::Task<QVariant> openTarget(QString target, QVariant argument, Move move);
    void callBack(QJSValue done, const QVariant& value);
    void onNavigatorGone();

    std::shared_ptr<IAppNavigation> m_routes;
    QPointer<QObject> m_navigator;
    QPointer<QJSEngine> m_engine;
    QMetaObject::Connection m_navigatorGone;
    int m_nextPageId = 1;
    // The moves waiting for their page to close, resumed once each (several pages may close at once).
    QHash<int, std::coroutine_handle<>> m_waitingForClose;
    // The values pages closed with, until their opener takes them.
    QHash<int, QVariant> m_closedWith;
};

// QML's view of the navigation service of the locator: the singleton "Navigation".
struct NavigationForeign {
    Q_GADGET
    QML_FOREIGN(NavigationServiceImpl)
    QML_NAMED_ELEMENT(Navigation)
    QML_SINGLETON
public:
    static NavigationServiceImpl* create(class QQmlEngine*, class QJSEngine*);
};
