#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Size shortcuts shared by every view: a window whose shorter side is below 800 is small.
class ViewShortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static constexpr qreal kTabletShortestSide = 800;

    Q_INVOKABLE static qreal shortestSide(const QSizeF& size) { return qMin(size.width(), size.height()); }
    Q_INVOKABLE static bool isTablet(const QSizeF& size) { return shortestSide(size) >= kTabletShortestSide; }
    Q_INVOKABLE static bool isMobile(const QSizeF& size) { return !isTablet(size); }
};
