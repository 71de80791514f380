#pragma once

#include "core/design/app_themes.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IAppearanceConfigService;
class QQmlEngine;
class QJSEngine;

// The stored theme id for QML, from the appearance configuration in the service locator (or one of its
// own in memory when none is registered, as in control tests). Follows the system's light/dark too.
class ThemeSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The stored id as it is ("system" when none is stored).
    Q_PROPERTY(QString storedId READ storedId NOTIFY changed)
    // The id of the variant the stored id means (unknown ids mean "system").
    Q_PROPERTY(QString themeId READ themeId NOTIFY changed)
    // "light", "dark" or "quillane": the palette on screen.
    Q_PROPERTY(QString effectiveTheme READ effectiveTheme NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY changed)
    // The variants in picker order: {id, label, icon, labelKey, hintKey} (the keys of the catalogue).
    Q_PROPERTY(QVariantList variants READ variants CONSTANT)
public:
    // Not default-constructible on purpose: QML makes it through create().
    explicit ThemeSettings(std::shared_ptr<IAppearanceConfigService> service, QObject* parent = nullptr);
    ~ThemeSettings() override;

    static ThemeSettings* create(QQmlEngine*, QJSEngine*);
    // Tests and the gallery point the singleton at a service of their own before QML first uses it.
    static void setServiceForNextInstance(std::shared_ptr<IAppearanceConfigService> service);

    QString storedId() const;
    QString themeId() const;
    QString effectiveTheme() const;
    bool dark() const;
    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark);
    QVariantList variants() const;

    // The label of a variant (English until the catalogue is wired in).
    Q_INVOKABLE QString labelOf(const QString& id) const;
    // Stores the id when it differs from the stored one; returns whether it stored anything.
    Q_INVOKABLE bool choose(const QString& id);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSystemAppearance();

    std::shared_ptr<IAppearanceConfigService> m_service;
    bool m_systemDark = false;
};
