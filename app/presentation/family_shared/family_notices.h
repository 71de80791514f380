#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The floating notice for the family screens: FamilyNotices.show(message). An empty message shows
// nothing; without a notice service (bare test harnesses) nothing is shown either.
class FamilyNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void show(const QString& message) const;
};
