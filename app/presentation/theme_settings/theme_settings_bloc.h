#pragma once

#include "presentation/theme_settings/theme_settings_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IAppearanceConfigService;

// The theme picker: marks the stored theme id as it is (an unknown one marks no card) and stores a
// choice, even the one already marked, which announces the appearance change again.
class ThemeSettingsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeSettingsState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY stateChanged)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        static Dependencies fromLocator();
    };

    // QML: dependencies from the service locator.
    explicit ThemeSettingsBloc(QObject* parent = nullptr);
    explicit ThemeSettingsBloc(Dependencies deps, QObject* parent = nullptr);

    const ThemeSettingsState& state() const { return m_state; }
    QString selectedId() const { return m_state.selectedId; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString& id);

signals:
    void stateChanged();

private:
    void emitState(const QString& id);

    Dependencies m_deps;
    ThemeSettingsState m_state;
};
