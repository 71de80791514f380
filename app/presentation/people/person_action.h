#pragma once

#include "domain/people/people_entities.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What can be done with a person, in the order the actions menu lists them. QML reads the values as
// PersonAction.Rename and so on.
namespace PersonActions {
Q_NAMESPACE
QML_NAMED_ELEMENT(PersonAction)
enum class Action { Rename, Cover, Merge, Hide, Delete };
Q_ENUM_NS(Action)
} // namespace PersonActions
using PersonAction = PersonActions::Action;

QList<PersonAction> personActionsInMenuOrder();
// Delete is drawn as destructive.
bool isDestructive(PersonAction action);

// What a finished desktop action reports to the screen that started it. No result at all means the
// action was cancelled or failed.
struct PersonActionResult {
    Q_GADGET
    QML_VALUE_TYPE(personActionResult)
    // The updated person as the server returned it (rename, cover); null otherwise.
    Q_PROPERTY(QVariant person READ personValue CONSTANT)
    // The person left the visible list (hide, delete, after the server confirmed).
    Q_PROPERTY(bool removed MEMBER removed CONSTANT)
    // The caller should start a merge with this person.
    Q_PROPERTY(bool openMerge MEMBER openMerge CONSTANT)
public:
    std::optional<PersonEntity> person;
    bool removed = false;
    bool openMerge = false;

    QVariant personValue() const { return person ? QVariant::fromValue(*person) : QVariant(); }
    // Whether the list behind must be loaded again.
    bool changesList() const { return person.has_value() || removed; }
    bool operator==(const PersonActionResult&) const = default;
};

Q_DECLARE_METATYPE(PersonActionResult)

// QML's reading of the above: PersonActionValues.menuOrder() and isDestructive(action) for the sheet
// and the menu, and the results a desktop action reports (personActionResult values).
class PersonActionValues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList menuOrder() const;
    Q_INVOKABLE bool isDestructive(int action) const { return ::isDestructive(PersonAction(action)); }
    // A rename or cover change: the person as the server returned it (a personEntity value).
    Q_INVOKABLE QVariant updated(const QVariant& person) const;
    // A confirmed hide or delete.
    Q_INVOKABLE QVariant removed() const;
    // Merge chosen: the caller starts a merge with the person.
    Q_INVOKABLE QVariant openMerge() const;
};
