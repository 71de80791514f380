#pragma once

#include "domain/people/people_entities.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

enum class PersonDetailTab { photos, faces };
enum class PersonFacesStatus { initial, loading, loaded, failure };

// The screen of one person, compared over every field. The message has no counter: each rename,
// hide and delete clears it before setting its outcome, so the same text twice is still a change.
struct PersonDetailState {
    PersonEntity person;
    PersonDetailTab tab = PersonDetailTab::photos;
    PersonFacesStatus facesStatus = PersonFacesStatus::initial;
    QList<FaceEntity> faces; // in server order
    qint64 facesPage = 0;    // the server's page number of the last page received
    bool facesHasMore = false;
    bool facesLoadingMore = false;
    bool processing = false; // a rename, hide or delete is in flight
    QString message;         // one-shot notice; empty means none
    bool changed = false;    // changed on the server since the screen opened
    bool shouldClose = false; // hidden or deleted: the screen must close

    bool operator==(const PersonDetailState&) const = default;
};

// What the narrow detail page hands back when it closes: whether the person changed, or that the
// user wants to merge this person into another (personId is set only then).
struct PersonDetailResult {
    Q_GADGET
    QML_VALUE_TYPE(personDetailResult)
    Q_PROPERTY(bool changed MEMBER changed CONSTANT)
    Q_PROPERTY(bool openMerge MEMBER openMerge CONSTANT)
    // A number, or null without openMerge.
    Q_PROPERTY(QVariant personId READ personIdValue CONSTANT)
public:
    bool changed = false;
    bool openMerge = false;
    std::optional<qint64> personId;

    QVariant personIdValue() const { return personId ? QVariant(double(*personId)) : QVariant(); }
    bool operator==(const PersonDetailResult&) const = default;
};

Q_DECLARE_METATYPE(PersonDetailResult)

QString personDetailTabName(PersonDetailTab tab);
QString personFacesStatusName(PersonFacesStatus status);
