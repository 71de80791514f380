#pragma once

#include "presentation/navigation/app_navigation.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the placeholder page of a route not built yet shows besides the route's name.
class PlaceholderCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    // The home shell draws the window chrome on top; its placeholder does too.
    Q_PROPERTY(bool showsWindowChrome READ showsWindowChrome NOTIFY routeNameChanged)
public:
    explicit PlaceholderCubit(QObject* parent = nullptr) : QObject(parent) {}

    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    bool showsWindowChrome() const { return m_routeName == AppNavigationImpl::kHome; }

signals:
    void routeNameChanged();

private:
    QString m_routeName;
};
