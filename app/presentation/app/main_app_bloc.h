#pragma once

#include "core/services/appearance_config_service.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/snackbar_service.h"
#include "presentation/navigation/navigation_service.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <functional>
#include <memory>

// The root view's state: the stored theme and language, the first route, and the return to sign-in
// when the session expires.
class MainAppBloc : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString themeId READ themeId NOTIFY stateChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY stateChanged)
    Q_PROPERTY(QString initialRoute READ initialRoute NOTIFY stateChanged)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<ISessionExpiryNotifier> expiry;
        std::shared_ptr<INavigationService> navigation;
        std::shared_ptr<ISnackbarService> snackbar;
        // The session-expired text of the current catalogue; empty while no catalogue is registered.
        std::function<QString()> sessionExpiredText;
        // Hands the root view's notice presenter (an object with show(text)) to the notice service.
        std::function<void(QObject*)> attachNoticePresenter;
    };

    explicit MainAppBloc(Dependencies dependencies, QObject* parent = nullptr);

    bool loaded() const { return m_loaded; }
    QString themeId() const { return m_themeId; }
    QString languageCode() const { return m_languageCode; }
    QString initialRoute() const { return m_initialRoute; }

    // MainAppStartEvent
    Q_INVOKABLE void start();
    // The root view's notice host; notices asked for before it exists are dropped.
    Q_INVOKABLE void attachNoticePresenter(QObject* presenter);
    // Ends both subscriptions.
    void close();

signals:
    void stateChanged();

private:
    void onAppearanceChanged();
    void onSessionExpired();

    Dependencies m_deps;
    bool m_loaded = false;
    bool m_closed = false;
    QString m_themeId;
    QString m_languageCode;
    QString m_initialRoute;
    QMetaObject::Connection m_appearanceConnection;
    QMetaObject::Connection m_expiryConnection;
};

// QML's view of the locator's MainAppBloc: the singleton "MainAppState".
struct MainAppBlocForeign {
    Q_GADGET
    QML_FOREIGN(MainAppBloc)
    QML_NAMED_ELEMENT(MainAppState)
    QML_SINGLETON
public:
    static MainAppBloc* create(QQmlEngine*, QJSEngine*);
};
