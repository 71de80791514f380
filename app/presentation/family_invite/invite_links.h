#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Copying and sharing an invite link from the invite sheet, which shows its own feedback.
// InviteLinks.copy(url); InviteLinks.share(message, url) is true when the system share sheet took the
// message and false when the link was copied instead (this desktop has no share sheet).
class InviteLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString productName READ productName CONSTANT)
public:
    using QObject::QObject;
    QString productName() const { return QStringLiteral("Quillane"); }
    // An empty link is never copied.
    Q_INVOKABLE bool copy(const QString& link) const;
    Q_INVOKABLE bool share(const QString& message, const QString& link) const;
};
