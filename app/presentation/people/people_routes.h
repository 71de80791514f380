#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The pages the narrow people screens push: the hidden people (the family id, none for the personal
// store), a person's detail ({person, familyId}), the merge (the selected people) and a person's
// cover picker ({person, familyId}). QML reads the names as PeopleRoutes.hidden and so on.
class PeopleRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString hidden MEMBER m_hidden CONSTANT)
    Q_PROPERTY(QString personDetail MEMBER m_personDetail CONSTANT)
    Q_PROPERTY(QString personMerge MEMBER m_personMerge CONSTANT)
    Q_PROPERTY(QString personCover MEMBER m_personCover CONSTANT)
public:
    static inline const QString kHidden = QStringLiteral("/people-hidden");
    static inline const QString kPersonDetail = QStringLiteral("/person-detail");
    static inline const QString kPersonMerge = QStringLiteral("/person-merge");
    static inline const QString kPersonCover = QStringLiteral("/person-cover");

    using QObject::QObject;

private:
    QString m_hidden = kHidden;
    QString m_personDetail = kPersonDetail;
    QString m_personMerge = kPersonMerge;
    QString m_personCover = kPersonCover;
};
