#pragma once

#include "presentation/language_settings/language_settings_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IAppearanceConfigService;
class PushServerLanguageUsecase;
class VariantRowsModel;

// The language picker: marks the application language, filters the nine by the search text and makes
// a choice the application language (and the server profile's, without waiting for the server).
class LanguageSettingsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LanguageSettingsState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query NOTIFY stateChanged)
    // Rows: key (the code), badge, title, secondary, selected.
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<PushServerLanguageUsecase> pushLanguage;
        static Dependencies fromLocator();
    };

    // QML: dependencies from the service locator.
    explicit LanguageSettingsBloc(QObject* parent = nullptr);
    explicit LanguageSettingsBloc(Dependencies deps, QObject* parent = nullptr);
    ~LanguageSettingsBloc() override;

    const LanguageSettingsState& state() const { return m_state; }
    QString selectedCode() const { return m_state.selectedCode; }
    QString query() const { return m_state.query; }
    QObject* rows() const;
    VariantRowsModel* rowsModel() const { return m_rows; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString& code);
    Q_INVOKABLE void search(const QString& text);

signals:
    void stateChanged();

private:
    void emitState(LanguageSettingsState next);
    void rebuildRows();

    Dependencies m_deps;
    LanguageSettingsState m_state;
    VariantRowsModel* m_rows;
};
