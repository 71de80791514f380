#pragma once

#include "presentation/navigation/app_navigation.h"

#include <QCoroTask>
#include <QHash>
#include <coroutine>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>
#include <memory>

// The moves between top-level pages that code outside a view needs. The root view's one navigator
// (the page stack) attaches itself; before that, and after it is gone, every move is dropped.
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

    // The navigator: an object with the methods openReplacingAll(url, name, pageId) and openOnTop(url, name,
    // argument, pageId). It reports each closed page through pageClosed(pageId).
    Q_INVOKABLE void attachNavigator(QObject* navigator);
    Q_INVOKABLE void pageClosed(int pageId);
    // The page of a route by name (with its argument), for the navigator's first page.
    Q_INVOKABLE QUrl pageFor(const QString& name, const QVariant& argument = {}) const;

    // Opens a route that takes an argument on top of the current page (the viewers, the detail pages).
    void push(const QString& name, const QVariant& argument);

    // The page to show for the archive export; set by that screen when it lands.
    void setArchiveExportPage(const QUrl& page) { m_archiveExportPage = page; }

signals:
    void closed(int pageId);

private:
    QCoro::Task<void> open(const QString& name, const QUrl& page, bool clearStack, QVariant argument);

    std::shared_ptr<IAppNavigation> m_routes;
    QPointer<QObject> m_navigator;
    QUrl m_archiveExportPage;
    int m_nextPageId = 1;
    // The moves waiting for their page to close, resumed once each (several pages may close at once).
    QHash<int, std::coroutine_handle<>> m_waitingForClose;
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
