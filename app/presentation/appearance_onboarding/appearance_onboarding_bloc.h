#pragma once

#include "presentation/appearance_onboarding/appearance_onboarding_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IAppearanceConfigService;
class IAppLogger;
class INavigationService;
class VariantRowsModel;

// The first-run appearance screen: a theme and a language take effect as they are chosen; continue
// marks the onboarding complete and opens the start page, once however often it is pressed.
class AppearanceOnboardingBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppearanceOnboardingState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString selectedThemeId READ selectedThemeId NOTIFY stateChanged)
    Q_PROPERTY(QString selectedLanguageCode READ selectedLanguageCode NOTIFY stateChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY stateChanged)
    // The nine languages in their declared order: key (the code), badge, title, secondary, selected.
    Q_PROPERTY(QObject* languages READ languages CONSTANT)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<INavigationService> navigation;
        std::shared_ptr<IAppLogger> logger;
        static Dependencies fromLocator();
    };

    // QML: dependencies from the service locator.
    explicit AppearanceOnboardingBloc(QObject* parent = nullptr);
    explicit AppearanceOnboardingBloc(Dependencies deps, QObject* parent = nullptr);
    ~AppearanceOnboardingBloc() override;

    const AppearanceOnboardingState& state() const { return m_state; }
    QString selectedThemeId() const { return m_state.selectedThemeId; }
    QString selectedLanguageCode() const { return m_state.selectedLanguageCode; }
    bool completed() const { return m_state.completed; }
    QObject* languages() const;
    VariantRowsModel* languagesModel() const { return m_languages; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void selectTheme(const QString& id);
    Q_INVOKABLE void selectLanguage(const QString& code);
    Q_INVOKABLE void continueOn();

signals:
    void stateChanged();

private:
    void emitState(AppearanceOnboardingState next);
    void rebuildLanguages();

    Dependencies m_deps;
    AppearanceOnboardingState m_state;
    VariantRowsModel* m_languages;
};
