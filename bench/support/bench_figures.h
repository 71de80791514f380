#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// The q-quantile (0.5 the median) of the values; 0 without values.
double percentile(QList<double> values, double q);
// The first item of that object name in the tree below `root` (itself included), or null. Items made
// by loaders and views are not always QObject children, so the visual tree is searched.
QQuickItem* findItem(QQuickItem* root, const QString& name);
