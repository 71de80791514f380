#include "presentation/people/person_action.h"

QList<PersonAction> personActionsInMenuOrder() {
    return {PersonAction::Rename, PersonAction::Cover, PersonAction::Merge, PersonAction::Hide,
            PersonAction::Delete};
}

bool isDestructive(PersonAction action) {
    return action == PersonAction::Delete;
}
