#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class IAppearanceConfigService;
class QJSEngine;
class QQmlEngine;
class ServiceLocator;

// The catalogue of the current language for QML: `L10n.current.someKey`, `L10n.current.someMethod(n)`.
// Follows the stored language code of the appearance configuration; when it changes, `current` is
// replaced by the new language's catalogue (so every binding re-evaluates) and the new catalogue is
// registered in the service locator for code without a view.
class L10nState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(AppLocalizations* current READ current NOTIFY currentChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY currentChanged)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)

public:
    // Without an appearance service the catalogue stays English. `locator` receives the registration.
    L10nState(std::shared_ptr<IAppearanceConfigService> appearance, ServiceLocator& locator,
              QObject* parent = nullptr);
    ~L10nState() override;

    // The QML engine's instance: built from the appearance service registered in `sl()`.
    static L10nState* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    AppLocalizations* current() const { return m_current.get(); }
    std::shared_ptr<AppLocalizations> currentShared() const { return m_current; }
    // The stored code as it is (it may be none of the nine; the catalogue is then German).
    QString languageCode() const { return m_code; }
    QStringList supportedLanguages() const { return AppLocalizations::supportedLanguages(); }

signals:
    void currentChanged();

private:
    void update();

    std::shared_ptr<IAppearanceConfigService> m_appearance;
    ServiceLocator& m_locator;
    QString m_code;
    std::shared_ptr<AppLocalizations> m_current;
};
