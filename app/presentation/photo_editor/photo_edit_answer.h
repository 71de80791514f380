#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The answer of a QML question, for C++ to wait on.
class PhotoEditAnswer : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void answer(bool yes) { emit answered(yes); }
signals:
    void answered(bool yes);
};
