#pragma once

#include "presentation/search/search_bloc.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Gives a search screen its own SearchBloc: made through the service locator, with the family id
// set here, once the declaration is complete; it lives as long as this provider. The family id is
// read once: a screen of another space declares a provider of its own.
class SearchBlocProvider : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant familyId READ familyId WRITE setFamilyId NOTIFY familyIdChanged)
    Q_PROPERTY(SearchBloc* bloc READ bloc NOTIFY blocChanged)
public:
    using QObject::QObject;
    ~SearchBlocProvider() override;

    QVariant familyId() const { return m_familyId; }
    void setFamilyId(const QVariant& value);
    SearchBloc* bloc() const { return m_bloc.get(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void familyIdChanged();
    void blocChanged();

private:
    QVariant m_familyId;
    std::shared_ptr<SearchBloc> m_bloc;
};
