#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

// Stands between the notice service and a window's notice host, counting what is shown.
class NoticeRecorder : public QObject {
    Q_OBJECT
public:
    QPointer<QObject> host;
    QStringList shown;
    Q_INVOKABLE void show(const QVariant& text) {
        shown << text.toString();
        if (host)
            QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, text));
    }
};
