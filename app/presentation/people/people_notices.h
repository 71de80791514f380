#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The floating notice of the person screens: PeopleNotices.show(text) in QML; an empty text shows
// nothing.
class PeopleNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void show(const QString& text) const;
};
