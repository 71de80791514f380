#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The pages the families screens push: the join-by-invitation page (an optional token) and a
// family's detail (its id). QML reads the names as FamiliesRoutes.acceptInvite and so on.
class FamiliesRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString acceptInvite MEMBER m_acceptInvite CONSTANT)
    Q_PROPERTY(QString familyDetail MEMBER m_familyDetail CONSTANT)
public:
    static inline const QString kAcceptInvite = QStringLiteral("/accept-invite");
    static inline const QString kFamilyDetail = QStringLiteral("/family-detail");

    using QObject::QObject;

private:
    QString m_acceptInvite = kAcceptInvite;
    QString m_familyDetail = kFamilyDetail;
};
