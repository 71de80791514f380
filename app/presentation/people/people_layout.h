#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The measures of the people grids. QML reads them as PeopleLayout.desktopInset(width) and so on.
class PeopleLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr double kDesktopContentWidth = 1112;
    static constexpr double kDesktopMinInset = 24;

    using QObject::QObject;

    // The desktop grid's side inset: the content is at most 1112 px wide and centred, with at least
    // 24 px on either side.
    Q_INVOKABLE static double desktopInset(double width);
    // Cells per row of a grid `width` wide so that no tile is wider than maxTileWidth (each cell is
    // a tile and `spacing`); at least one.
    Q_INVOKABLE static int columns(double width, double maxTileWidth, double spacing);
};
