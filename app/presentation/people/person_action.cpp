/*
 * Gives QML the menu's actions as plain numbers and wraps the outcome of a desktop action in a
 * PersonActionResult, where each builder sets at most one field.
 */
#include "presentation/people/person_action.h"

QList<PersonAction> personActionsInMenuOrder() {
    return {PersonAction::Rename, PersonAction::Cover, PersonAction::Merge, PersonAction::Hide,
            PersonAction::Delete};
}

bool isDestructive(PersonAction action) {
    return action == PersonAction::Delete;
}

QVariantList PersonActionValues::menuOrder() const {
    QVariantList order;
    for (const PersonAction action : personActionsInMenuOrder())
        order.append(int(action));
    return order;
}

// A value that holds no person leaves the field empty, and changesList() is then false.
QVariant PersonActionValues::updated(const QVariant& person) const {
    PersonActionResult result;
    if (person.canConvert<PersonEntity>())
        result.person = person.value<PersonEntity>();
    return QVariant::fromValue(result);
}

QVariant PersonActionValues::removed() const {
    return QVariant::fromValue(PersonActionResult{std::nullopt, true, false});
}

QVariant PersonActionValues::openMerge() const {
    return QVariant::fromValue(PersonActionResult{std::nullopt, false, true});
}
