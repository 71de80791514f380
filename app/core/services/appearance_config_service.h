#pragma once

#include "core/error/result.h"
#include "core/platform/preferences_store.h"

#include <QLocale>
#include <QObject>
#include <memory>

// The application's language and theme (user preferences, never the system's) and two one-time flags.
class IAppearanceConfigService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The stored language code ("en" when none); not compared with the catalogue's languages.
    virtual QString languageCode() const = 0;
    virtual Result<void> setLocale(const QLocale& locale) = 0;
    virtual Result<void> setLanguageCode(const QString& code) = 0;
    virtual QString themeId() const = 0;
    virtual Result<void> setThemeId(const QString& id) = 0;
    virtual bool onboardingComplete() const = 0;
    virtual Result<void> setOnboardingComplete() = 0;
    virtual bool tutorialSeen() const = 0;
    virtual Result<void> setTutorialSeen() = 0;
signals:
    // Language or theme changed; listeners read again what they need.
    void changed();
};

class AppearanceConfigServiceImpl : public IAppearanceConfigService {
    Q_OBJECT
public:
    static inline const QString kLocaleKey = QStringLiteral("appearance_locale");
    static inline const QString kThemeKey = QStringLiteral("appearance_theme_id");
    static inline const QString kOnboardingKey = QStringLiteral("appearance_onboarding_complete");
    static inline const QString kTutorialKey = QStringLiteral("tutorial_seen");

    explicit AppearanceConfigServiceImpl(std::shared_ptr<IPreferencesStore> prefs, QObject* parent = nullptr);

    QString languageCode() const override;
    Result<void> setLocale(const QLocale& locale) override;
    Result<void> setLanguageCode(const QString& code) override;
    QString themeId() const override;
    Result<void> setThemeId(const QString& id) override;
    bool onboardingComplete() const override;
    Result<void> setOnboardingComplete() override;
    bool tutorialSeen() const override;
    Result<void> setTutorialSeen() override;

private:
    std::shared_ptr<IPreferencesStore> m_prefs;
};
