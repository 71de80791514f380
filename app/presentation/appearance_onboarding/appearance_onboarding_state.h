#pragma once

#include <QObject>
#include <QString>

// The first-run screen's state: what is marked, and whether continue has been handled.
struct AppearanceOnboardingState {
    Q_GADGET
    Q_PROPERTY(QString selectedThemeId MEMBER selectedThemeId)
    Q_PROPERTY(QString selectedLanguageCode MEMBER selectedLanguageCode)
    Q_PROPERTY(bool completed MEMBER completed)
public:
    QString selectedThemeId;
    QString selectedLanguageCode;
    bool completed = false;

    bool operator==(const AppearanceOnboardingState&) const = default;
};
