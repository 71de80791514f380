#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The floating notice for the family screens: FamilyNotices.show(message). An empty message shows
// nothing.
class FamilyNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void show(const QString& message) const;
};
