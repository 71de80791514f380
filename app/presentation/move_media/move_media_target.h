#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The album the chosen media go to, as the move media sheet answers it.
struct MoveMediaTarget {
    Q_GADGET
    QML_VALUE_TYPE(moveMediaTarget)
    Q_PROPERTY(qint64 albumId MEMBER albumId CONSTANT)
    Q_PROPERTY(QString albumName MEMBER albumName CONSTANT)
public:
    qint64 albumId = 0;
    QString albumName;
    bool operator==(const MoveMediaTarget&) const = default;
};
