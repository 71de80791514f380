#pragma once

#include "presentation/geo_map/geo_map_bloc.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The map screen's state holder as QML gets it: made by the locator's factory with the space's family
// id when the holder is complete, kept as long as the holder (the screen of that space) lives.
class GeoMapBlocHolder : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(GeoMapBloc* bloc READ bloc NOTIFY blocChanged)
public:
    explicit GeoMapBlocHolder(QObject* parent = nullptr)
        : QObject(parent) {}

    QVariant familyIdValue() const { return m_familyId; }
    void setFamilyIdValue(const QVariant& value);
    GeoMapBloc* bloc() const { return m_bloc.get(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void familyIdChanged();
    void blocChanged();

private:
    QVariant m_familyId;
    std::shared_ptr<GeoMapBloc> m_bloc;
};
