#pragma once

#include "domain/auth/is_logged_in_usecase.h"
#include "presentation/navigation/navigation_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

// Checks the stored session on the start page and moves on to home or sign-in.
class StartupBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
public:
    enum class State { StartupInitial, StartupLoading, Authenticated, UnAuthenticated };
    Q_ENUM(State)

    struct Dependencies {
        std::shared_ptr<IsLoggedInUsecase> isLoggedIn;
        std::shared_ptr<INavigationService> navigation;
        // Started without waiting once a session exists: the server language, the roles catalog and
        // the personal AI flag.
        std::vector<std::function<void()>> preloads;
        // Selects the personal space before home opens.
        std::function<void()> selectPersonalSpace;
    };

    // QML builds it from the locator.
    explicit StartupBloc(QObject* parent = nullptr);
    StartupBloc(Dependencies dependencies, QObject* parent = nullptr);

    State state() const { return m_state; }
    // The one event of the page: CheckAuthenticaledEvent.
    Q_INVOKABLE void checkAuthenticated();

signals:
    void stateChanged();

private:
    QCoro::Task<void> runCheck();
    void setState(State state);

    Dependencies m_deps;
    State m_state = State::StartupInitial;
};

// How the locator builds the start page's dependencies; each feature that adds a preload adds it here.
StartupBloc::Dependencies startupDependenciesFromLocator();
