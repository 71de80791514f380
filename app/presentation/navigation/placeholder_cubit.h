#pragma once

#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "presentation/navigation/navigation_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The placeholder page's one action. The appearance onboarding has no screen yet, so its placeholder
// offers a way on: it marks the onboarding complete and opens the start page.
class PlaceholderCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    // Whether the page for routeName offers the continue action.
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY routeNameChanged)
    // The home shell draws the window chrome on top; its placeholder does too.
    Q_PROPERTY(bool showsWindowChrome READ showsWindowChrome NOTIFY routeNameChanged)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<INavigationService> navigation;
        std::shared_ptr<IAppLogger> logger; // optional
    };

    // QML builds it from the locator.
    explicit PlaceholderCubit(QObject* parent = nullptr);
    PlaceholderCubit(Dependencies dependencies, QObject* parent = nullptr);

    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    bool canContinue() const;
    bool showsWindowChrome() const { return m_routeName == AppNavigationImpl::kHome; }

    // Ends the appearance onboarding and opens "/"; does nothing on any other route.
    Q_INVOKABLE void continueOn();

signals:
    void routeNameChanged();

private:
    Dependencies m_deps;
    QString m_routeName;
};
